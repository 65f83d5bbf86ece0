// The terminal a terminal application runs in, found as desktops find it: the user's
// $TERMINAL, Debian's x-terminal-emulator, then the common terminals on PATH
// (quirk host-terminals).
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/desktop.h"

namespace desktop {
namespace {

// Each terminal's own way of being given a program with its arguments.
struct Terminal {
    const char* name;
    std::vector<const char*> before;  // what goes between the terminal and the program
};
const Terminal kTerminals[] = {
    {"x-terminal-emulator", {"-e"}},
    {"xdg-terminal-exec", {}},
    {"gnome-terminal", {"--"}},
    {"konsole", {"-e"}},
    {"xfce4-terminal", {"-x"}},
    {"foot", {}},
    {"alacritty", {"-e"}},
    {"kitty", {}},
    {"xterm", {"-e"}},
};

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void wrap(const std::string& terminal, const std::vector<const char*>& before,
          std::vector<std::string>& argv) {
    std::vector<std::string> out{terminal};
    out.insert(out.end(), before.begin(), before.end());
    out.insert(out.end(), argv.begin(), argv.end());
    argv = std::move(out);
}

}  // namespace

bool inTerminal(std::vector<std::string>& argv) {
    const char* chosen = std::getenv("TERMINAL");
    if (chosen != nullptr && *chosen != 0 && !findProgram(chosen).empty()) {
        // A terminal of the list keeps its own way; any other takes the program after -e,
        // as most do.
        std::vector<const char*> before{"-e"};
        for (const Terminal& t : kTerminals)
            if (baseName(chosen) == t.name) before = t.before;
        wrap(chosen, before, argv);
        return true;
    }
    for (const Terminal& t : kTerminals)
        if (!findProgram(t.name).empty()) {
            wrap(t.name, t.before, argv);
            return true;
        }
    return false;
}

}  // namespace desktop
