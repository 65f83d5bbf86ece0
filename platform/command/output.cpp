// Output sinks and input sources of the internal commands.
#include "platform/command/output.h"

#include <vector>

#include "platform/bios/bios.h"
#include "platform/command/host.h"
#include "platform/command/state.h"
#include "platform/console/console.h"

namespace command {
namespace {

std::vector<int> g_outputs;  // redirected standard output, innermost last
int g_inputs = 0;            // redirections of standard input in force

// A piped or redirected session: read it a byte at a time, as DOS read its standard input, so
// that a program started from it gets the following lines (quirk piped-session-input).
bool plainInput() {
    return g_inputs > 0 || (!console::capabilities().keyboard && !host::isTerminal(0));
}

bool readRawLine(std::string& line) {
    line.clear();
    char c = 0;
    bool any = false;
    while (host::readStdinByte(c)) {
        any = true;
        if (c == '\n') break;
        if (c != '\r') line += c;
    }
    return any;
}

}  // namespace

void out(const std::string& text) {
    if (g_outputs.empty())
        bios::write(text);
    else
        host::writeFd(g_outputs.back(), text);
}

void outLine(const std::string& text) {
    if (g_outputs.empty())
        bios::writeLine(text);
    else
        host::writeFd(g_outputs.back(), text + "\r\n");
}

void pushOutput(int fd) {
    g_outputs.push_back(fd);
}
void popOutput() {
    g_outputs.pop_back();
}
bool outputRedirected() {
    return !g_outputs.empty();
}
void pushInput() {
    ++g_inputs;
}
void popInput() {
    --g_inputs;
}

bool inLine(std::string& line) {
    if (!plainInput()) return bios::readLine(line, kLineBound);
    if (!readRawLine(line)) return false;
    if (line.size() > kLineBound) line.resize(kLineBound);
    outLine(line);
    return true;
}

bool inKey() {
    char c = 0;
    return inChar(c);
}

bool inChar(char& c) {
    if (!plainInput()) {
        c = bios::readKey();
        if (c == 0) bios::readKey();
        return true;
    }
    return host::readStdinByte(c);
}

}  // namespace command
