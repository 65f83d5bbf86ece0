// Reads keys for the keyboard tests: prints each BIOS code as a number until it reads 'q', then
// one line of console input.
#include <string>

#include "platform/bios/bios.h"
#include "platform/dos/dos.h"

int main(int argc, char** argv) {
    dos::init(argc, argv, "KEYS");
    std::string out;
    for (char c; (c = bios::readKey()) != 'q';) out += std::to_string(static_cast<unsigned char>(c)) + " ";
    bios::writeLine(out);
    std::string line;
    bios::writeLine(bios::readLine(line, 5) ? "line=[" + line + "]" : "no line");
    dos::halt(0);
}
