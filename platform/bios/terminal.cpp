// Terminal input for text programs. Escape sequences of xterm-like terminals become BIOS
// two-code keys; a pipe or a file gives its characters, with a line end as Enter.
#include "platform/bios/terminal.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/bios/bios.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"

namespace bios::terminal {
namespace {

struct Sequence {
    const char* text;  // after ESC
    uint8_t scan;
};
constexpr Sequence kSequences[] = {
    {"[A", scan::kUp},           {"[B", scan::kDown},        {"[C", scan::kRight},
    {"[D", scan::kLeft},         {"[H", scan::kHome},        {"[F", scan::kEnd},
    {"OH", scan::kHome},         {"OF", scan::kEnd},         {"[1~", scan::kHome},
    {"[4~", scan::kEnd},         {"[7~", scan::kHome},       {"[8~", scan::kEnd},
    {"[2~", scan::kIns},         {"[3~", scan::kDel},        {"[5~", scan::kPgUp},
    {"[6~", scan::kPgDn},        {"OP", scan::kF1},          {"OQ", scan::kF2},
    {"OR", scan::kF3},           {"OS", scan::kF4},          {"[11~", scan::kF1},
    {"[12~", scan::kF2},         {"[13~", scan::kF3},        {"[14~", scan::kF4},
    {"[15~", scan::kF5},         {"[17~", scan::kF6},        {"[18~", scan::kF7},
    {"[19~", scan::kF8},         {"[20~", scan::kF9},        {"[21~", scan::kF10},
    {"[23~", scan::kF11},        {"[24~", scan::kF12},       {"[1;5D", scan::kCtrlLeft},
    {"[1;5C", scan::kCtrlRight}, {"[1;5H", scan::kCtrlHome}, {"[1;5F", scan::kCtrlEnd},
    {"[5;5~", scan::kCtrlPgUp},  {"[6;5~", scan::kCtrlPgDn},
};

bool g_raw = false;
bool g_saved = false;
bool g_hooked = false;
termios g_cooked{};
termios g_rawMode{};
std::string g_bytes;  // read but not yet decoded
bool g_ended = false;
bool g_skipLf = false;  // a line read ended at a CR whose LF has not come yet

void onSignal(int sig) {
    restore();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// Ctrl-Z: the shell gets its terminal back while the program is stopped, and the keys are raw
// again when it goes on.
void onStop(int sig) {
    const bool wasRaw = g_raw;
    restore();
    std::signal(sig, SIG_DFL);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, sig);
    ::sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    std::raise(sig);  // stopped here until SIGCONT
    std::signal(sig, onStop);
    if (wasRaw && ::tcsetattr(0, TCSANOW, &g_rawMode) == 0) g_raw = true;
}

// While a child program runs it has the terminal as it was; Ctrl-C and Ctrl-\ are its own
// then (the DOS layer keeps them from ending this program), so the restoring handler steps
// aside.
void onExec(bool starting) {
    static bool handled[2] = {};
    constexpr int kKeySignals[] = {SIGINT, SIGQUIT};
    for (int i = 0; i < 2; ++i) {
        if (starting) {
            struct sigaction now {};
            handled[i] =
                ::sigaction(kKeySignals[i], nullptr, &now) == 0 && now.sa_handler == onSignal;
            if (handled[i]) std::signal(kKeySignals[i], SIG_DFL);
        } else if (handled[i]) {
            std::signal(kKeySignals[i], onSignal);
        }
    }
    if (starting) restore();
}

void enterRaw() {
    if (g_raw || !::isatty(0)) return;
    if (!g_saved) {
        if (::tcgetattr(0, &g_cooked) != 0) return;
        g_saved = true;
    }
    if (!g_hooked) {
        g_hooked = true;
        console::atExit(restore);
        dos::addExecHook(onExec);
        // A program that handles a signal itself (the command processor's Ctrl-C) keeps its
        // handler; the others restore the terminal and end as the signal says.
        // Faults and a closed output pipe end the program too, and leave the terminal usable.
        // A mended fault (quirk terminal-restored).
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT, SIGSEGV, SIGBUS, SIGFPE,
                        SIGILL, SIGTSTP}) {
            struct sigaction old {};
            if (::sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
                std::signal(sig, sig == SIGTSTP ? onStop : onSignal);
        }
    }
    termios raw = g_cooked;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    g_rawMode = raw;
    if (::tcsetattr(0, TCSANOW, &raw) == 0) g_raw = true;
}

// Reads what the terminal has (waiting up to `timeoutMs`, -1 for ever). A pipe or a file is
// read one byte at a time, so that nothing beyond what this program takes is read away from
// the program that runs next.
bool readAvailable(int timeoutMs) {
    pollfd p{0, POLLIN, 0};
    int ready;
    while ((ready = ::poll(&p, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    if (ready <= 0) return false;
    char buf[256];
    ssize_t n;
    while ((n = ::read(0, buf, ::isatty(0) ? sizeof buf : 1)) < 0 && errno == EINTR) {
    }
    if (n <= 0) {
        g_ended = true;
        return false;
    }
    g_bytes.append(buf, static_cast<size_t>(n));
    return true;
}

void push(std::deque<uint8_t>& codes, uint8_t code, uint8_t scanCode = 0) {
    codes.push_back(code);
    if (code == 0) codes.push_back(scanCode);
}

// Decodes one key from g_bytes into codes (the rest stays for later keys or a line read); an
// ESC at the very end waits briefly for the rest of its sequence.
void decode(std::deque<uint8_t>& codes, bool tty) {
    const size_t before = codes.size();
    while (!g_bytes.empty() && codes.size() == before) {
        const unsigned char c = static_cast<unsigned char>(g_bytes[0]);
        if (!tty) {
            g_bytes.erase(0, 1);
            if (c == '\n')
                push(codes, 13);
            else if (c != '\r')
                push(codes, c);
            continue;
        }
        if (c != 27) {
            g_bytes.erase(0, 1);
            if (c == 127)
                push(codes, 8);
            else
                push(codes, c);
            continue;
        }
        if (g_bytes.size() == 1 && !readAvailable(30)) {
            g_bytes.clear();
            push(codes, 27);
            continue;
        }
        bool matched = false;
        for (const Sequence& s : kSequences) {
            const size_t len = std::strlen(s.text);
            if (g_bytes.compare(1, len, s.text) == 0) {
                g_bytes.erase(0, 1 + len);
                push(codes, 0, s.scan);
                matched = true;
                break;
            }
        }
        if (matched) continue;
        const char next = g_bytes[1];
        if (const uint8_t alt = scan::altLetter(next)) {
            g_bytes.erase(0, 2);
            push(codes, 0, alt);
        } else if (next >= '1' && next <= '9') {
            g_bytes.erase(0, 2);
            push(codes, 0, static_cast<uint8_t>(scan::kAlt1 + (next - '1')));
        } else if (next == '0') {
            g_bytes.erase(0, 2);
            push(codes, 0, static_cast<uint8_t>(scan::kAlt1 + 9));
        } else if (next == '[' || next == 'O') {
            // An unknown sequence: drop it up to its final character.
            size_t end = 2;
            while (end < g_bytes.size() && !(g_bytes[end] >= '@' && g_bytes[end] <= '~')) ++end;
            g_bytes.erase(0, std::min(end + 1, g_bytes.size()));
        } else {
            g_bytes.erase(0, 1);
            push(codes, 27);
        }
    }
}

}  // namespace

bool fill(std::deque<uint8_t>& codes, bool block) {
    const bool tty = ::isatty(0);
    if (tty) enterRaw();
    do {
        if (!g_ended) readAvailable(block && codes.empty() && g_bytes.empty() ? -1 : 0);
        decode(codes, tty);
    } while (block && codes.empty() && !g_ended);
    return !codes.empty();
}

void restore() {
    if (g_raw && g_saved) ::tcsetattr(0, TCSANOW, &g_cooked);
    g_raw = false;
}

bool readLine(std::string& line) {
    restore();
    line.clear();
    // Bytes already read ahead by a key poll come first.
    for (;;) {
        if (g_skipLf && !g_bytes.empty()) {
            if (g_bytes[0] == '\n') g_bytes.erase(0, 1);
            g_skipLf = false;
        }
        const size_t end = g_bytes.find_first_of("\r\n");
        if (end != std::string::npos) {
            line += g_bytes.substr(0, end);
            const bool cr = g_bytes[end] == '\r';
            const size_t skip = g_bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
            g_bytes.erase(0, end + skip);
            g_skipLf = cr && skip == 1 && g_bytes.empty();  // its LF may still be on its way
            return true;
        }
        if (g_ended || !readAvailable(-1)) {
            if (g_bytes.empty() && line.empty()) return false;
            line += g_bytes;
            g_bytes.clear();
            return true;
        }
    }
}

}  // namespace bios::terminal
