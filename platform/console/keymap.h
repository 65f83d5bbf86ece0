// Host keys as the BIOS reports them: the one table from a key on a PC keyboard (with Shift,
// Ctrl or Alt held) to the two-code BIOS form, used by the window for host key presses and by
// the headless script for its key names.
#pragma once

#include <optional>
#include <string>

#include "platform/console/console.h"

namespace console::keymap {

enum class HostKey {
    kNone,
    kChar,  // a letter, digit or punctuation key; `ch` names it (lower case for letters)
    kEnter,
    kEsc,
    kBackspace,
    kTab,
    kF1,
    kF2,
    kF3,
    kF4,
    kF5,
    kF6,
    kF7,
    kF8,
    kF9,
    kF10,
    kF11,
    kF12,
    kUp,
    kDown,
    kLeft,
    kRight,
    kHome,
    kEnd,
    kPgUp,
    kPgDn,
    kIns,
    kDel,
};

struct HostPress {
    HostKey key = HostKey::kNone;
    char ch = 0;
    bool shift = false, ctrl = false, alt = false;
};

// The BIOS key of a press, or none when the BIOS gives no code for that combination.
std::optional<Key> biosKey(const HostPress& press);

// A key name of the headless script: F1..F12, Enter, Esc, Tab, Backspace, the cursor block
// (Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del), Space, optionally prefixed with
// Shift+, Ctrl+ or Alt+ (Alt+A, Alt+1, Ctrl+Left, Ctrl+Enter, ...; names are not case
// sensitive), or one printable character standing for itself.
std::optional<Key> keyByName(const std::string& name);

}  // namespace console::keymap
