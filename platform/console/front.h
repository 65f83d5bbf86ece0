// What the front keeps for both backends: the visible page and the text screen.
#pragma once

#include <string>

#include "platform/console/console.h"
#include "platform/console/textscreen.h"

namespace console::front {

struct Display {
    Screen page;            // the graphics page handed over by openScreen
    bool graphics = false;  // a graphics page is shown (else the text screen)
    TextScreen text;
};
Display& display();

// The page that is visible now: the graphics page, or the text screen drawn as a 640x200
// page (with its cursor when `cursor`). Valid until the next call.
Screen visiblePage(bool cursor);

// Writes the visible page to `path` as a snapshot and traces "snap NAME" (`name` as the user
// gave it). False, with a line on standard error, when it cannot be written.
bool snap(const std::string& path, const std::string& name);

}  // namespace console::front
