// The launcher's settings: the environment first, else the user's zenobar.conf, else the
// defaults. A bad line of the file stops the start (exit 2) with one line naming it.
#pragma once

#include <map>
#include <string>

namespace launcher {

struct Settings {
    std::map<char, std::string> drives;  // 'A'..'Z' -> host folder (C always set)
    char display = 'E';                  // of a first installation
    std::string video;                   // empty: a window when a display is there
    bool host_programs = true;
};

// Reads the settings and exports them into this process's environment (ZB_DRIVE_x, ZB_VIDEO)
// for the session's programs. Ends the program with 2 on a bad setting, 1 on a drive that is
// no folder (through `fail`).
Settings readSettings();

// The environment variable, or "" when unset.
std::string env(const char* name);
// ${XDG_..._HOME:-$HOME/<fallback>}
std::string xdgHome(const char* variable, const char* fallback);

}  // namespace launcher
