// A small program for the exec tests: prints what it was given, ends with the code asked for.
//   CHILD code [words...]   prints "tail=[...]" and "dir=..." and ends with `code`
//   CHILD rt N              ends with the run-time error report N
#include <string>

#include "platform/bios/bios.h"
#include "platform/dos/dos.h"

int main(int argc, char** argv) {
    dos::init(argc, argv, "CHILD");
    if (dos::paramStr(1) == "rt") dos::runtimeError(std::stoi(dos::paramStr(2)));
    bios::writeLine("tail=[" + dos::commandTail() + "]");
    bios::writeLine("dir=" + dos::currentDir());
    bios::writeLine("path=" + dos::getEnv("PATH"));
    const std::string code = dos::paramStr(1);
    dos::halt(code.empty() ? 0 : std::stoi(code));
}
