// BIOS keyboard and text screen: keys from the console when it owns the keyboard (a window or
// a script), else from the terminal; text to the console's text screen.
#include "platform/bios/bios.h"

#include <unistd.h>

#include <deque>

#include "platform/bios/terminal.h"
#include "platform/console/console.h"

namespace bios {
namespace {

std::deque<uint8_t> g_codes;  // second halves of extended keys, and terminal read-ahead

[[noreturn]] void inputEnded() {
    console::powerOff("keyboard input ended");
}

}  // namespace

bool keyPressed() {
    if (!g_codes.empty()) return true;
    if (console::capabilities().keyboard) return console::keyWaiting();
    return terminal::fill(g_codes, false);
}

char readKey() {
    if (g_codes.empty()) {
        if (console::capabilities().keyboard) {
            const console::Key k = console::readKey();
            if (k.code == 0) g_codes.push_back(k.scan);
            return static_cast<char>(k.code);
        }
        if (!terminal::fill(g_codes, true)) inputEnded();
    }
    const uint8_t c = g_codes.front();
    g_codes.pop_front();
    return static_cast<char>(c);
}

void write(const std::string& text) {
    console::writeText(text);
}

void writeLine(const std::string& text) {
    console::writeText(text + "\r\n");
}

void clearScreen() {
    console::clearText();
    if (!console::screenOpen() && ::isatty(1)) {
        static const char kClear[] = "\x1b[H\x1b[2J";
        if (::write(1, kClear, sizeof kClear - 1) < 0) {
        }
    }
}

bool readLine(std::string& line, size_t bound) {
    line.clear();
    if (console::capabilities().keyboard) {
        for (;;) {
            const char c = readKey();
            if (c == 0) {
                readKey();  // extended keys take no part in a typed line
            } else if (c == 13) {
                write("\r\n");
                return true;
            } else if (c == 8) {
                if (!line.empty()) {
                    line.pop_back();
                    write("\b \b");
                }
            } else if (static_cast<unsigned char>(c) >= 32 && line.size() < bound) {
                line += c;
                write(std::string(1, c));
            }
        }
    }
    g_codes.clear();
    if (!terminal::readLine(line)) return false;
    if (line.size() > bound) line.resize(bound);
    return true;
}

}  // namespace bios
