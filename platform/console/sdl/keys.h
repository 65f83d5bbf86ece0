// Host key presses as the keyboard table knows them.
#pragma once

#include <SDL.h>

#include <optional>

#include "platform/console/keymap.h"

namespace console::sdl {

// The key of an SDL key press, with its modifiers; none for keys the PC keyboard lacks (and
// for the number pad's digits while Num Lock is on: they come as typed text).
std::optional<keymap::HostPress> hostPress(const SDL_Keysym& keysym);

}  // namespace console::sdl
