// A program for the shell to start: it traces its argument text and current directory, so a
// test sees what a resident run handed it.
#include "platform/console/console.h"
#include "platform/dos/dos.h"

int main(int argc, char** argv) {
    dos::init(argc, argv, "PROBE");
    console::trace("probe " + dos::commandTail() + "|" + dos::currentDir());
    dos::halt(0);
}
