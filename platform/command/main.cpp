// zbcmd: the command processor (COMSPEC) of the suite.
#include "platform/command/command.h"
#include "platform/dos/dos.h"

int main(int argc, char** argv) {
    dos::init(argc, argv, "ZBCMD");
    dos::halt(command::runProcessor(dos::commandTail()));
}
