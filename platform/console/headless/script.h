// The headless script: one command a line, `#` starts a comment line.
//   key NAME        one key (see keymap::keyByName)
//   type TEXT       each character of TEXT (the rest of the line) as a key
//   mouse DX DY     motion counters
//   down left|right, up left|right
//   wait MS         virtual time passes while the program polls
//   snap FILE.png   the visible page as an indexed PNG (relative to the script's folder)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console/console.h"

namespace console::script {

struct Command {
    enum class Kind { kKey, kMouse, kButton, kWait, kSnap } kind = Kind::kKey;
    Key key;             // kKey
    int dx = 0, dy = 0;  // kMouse
    int button = 0;      // kButton: 1 left, 2 right
    bool down = false;   // kButton
    int64_t ms = 0;      // kWait
    std::string file;    // kSnap, as written
    int line = 0;        // where it stands in the script (1-based)
};

// Parses a whole script. False with "line N: ..." in `error` at the first bad line.
bool parse(const std::string& text, std::vector<Command>& commands, std::string& error);

}  // namespace console::script
