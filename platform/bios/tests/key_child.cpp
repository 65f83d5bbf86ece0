// Reads keys for the keyboard tests: prints each BIOS code as a number until it reads 'q', then
// one line of console input. With "break": then runs a child that sends Ctrl-C to the terminal's
// programs, and reads one more key.
#include <string>

#include "platform/bios/bios.h"
#include "platform/dos/dos.h"

int main(int argc, char** argv) {
    dos::init(argc, argv, "KEYS");
    std::string out;
    for (char c; (c = bios::readKey()) != 'q';)
        out += std::to_string(static_cast<unsigned char>(c)) + " ";
    bios::writeLine(out);
    std::string line;
    bios::writeLine(bios::readLine(line, 5) ? "line=[" + line + "]" : "no line");
    if (dos::paramStr(1) == "break") {
        // A child that gets Ctrl-C (sent to the whole terminal group) ends; this one goes on.
        const dos::ExecResult run = dos::execHost("sh", "-c \"kill -INT 0; exit 3\"");
        bios::writeLine("child=" + std::to_string(dos::number(run.error)) + "/" +
                        std::to_string(run.exitCode));
        bios::writeLine(std::string("key=") + bios::readKey());
    }
    dos::halt(0);
}
