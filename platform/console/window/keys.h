// Host key presses as the keyboard table knows them. Key symbols are X11's, which xkbcommon's
// are too (the same numbers), so both backends name keys the same way.
#pragma once

#include <optional>
#include <string>

#include "platform/console/keymap.h"
#include "platform/console/window/presenter.h"

namespace console::window {

// The modifiers in effect at a press.
struct Modifiers {
    bool shift = false, ctrl = false, alt = false;
    bool altGr = false;  // the third level: it types characters and is no Alt
};

// The key of a press: `sym` the keysym as the layout gives it, `base` the keysym of the key
// without modifiers (the letter printed on it). None for keys the PC keyboard lacks and for
// plain characters, which come as the text the layout types (and for the number pad's digits
// while Num Lock is on).
std::optional<keymap::HostPress> hostPress(unsigned long sym, unsigned long base, Modifiers mods);
// A press as the host's event: Ctrl and Alt themselves (kModifier), the window's own keys,
// the PC key, or else `typed`, the text the layout gives it.
Event keyEvent(unsigned long sym, unsigned long base, Modifiers mods, const std::string& typed);

}  // namespace console::window
