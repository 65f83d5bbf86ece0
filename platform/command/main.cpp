// zbcmd: the command processor (COMSPEC) of the suite.
#include <cstring>
#include <iostream>

#include "platform/command/command.h"
#include "platform/dos/dos.h"

namespace {

// A host user's --help and --version, asked alone; every other command line is the DOS one.
bool hostOption(int argc, char** argv) {
    if (argc != 2) return false;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::cout << "zbcmd (ZENOBAR) " ZB_VERSION "\n";
        return true;
    }
    if (std::strcmp(argv[1], "--help") != 0) return false;
    std::cout << "Usage: zbcmd [/C COMMAND-LINE | BATCH-FILE [ARGUMENT]...]\n"
                 "The command processor of the ZENOBAR suite (its COMSPEC): runs one command\n"
                 "line (/C), a batch file such as ZB.BAT, or, with no argument, a session at\n"
                 "the C:\\ZB> prompt that starts with C:\\AUTOEXEC.BAT. Commands that no DOS\n"
                 "drive holds are looked for on the host's PATH.\n"
                 "\n"
                 "      --help     show this help and exit\n"
                 "      --version  show the version and exit\n"
                 "\n"
                 "The exit status is the errorlevel of the last command, or the code given to\n"
                 "exit. See zbcmd(1).\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (hostOption(argc, argv)) return 0;
    dos::init(argc, argv, "ZBCMD");
    dos::halt(command::runProcessor(dos::commandTail()));
}
