// Host key presses (X key events) as the keyboard table knows them.
#pragma once

#include <optional>

#include "platform/console/keymap.h"

namespace console::window {

// The key of a press: `sym` the keysym as the layout gives it, `base` the keysym of the key
// without modifiers (the letter printed on it), `state` the X modifier state. None for keys the
// PC keyboard lacks and for plain characters, which come as the text the layout types (and for
// the number pad's digits while Num Lock is on).
std::optional<keymap::HostPress> hostPress(unsigned long sym, unsigned long base,
                                           unsigned int state);

}  // namespace console::window
