// What the console's front (clock.cpp, lifetime.cpp) asks of the backend in use.
#pragma once

#include <cstdint>

namespace console::backend {

// Closes the window or writes the headless state back; safe to call when nothing is open.
void shutdown();
// Virtual milliseconds that have passed since ZB_CLOCK's start in this session.
int64_t virtualElapsedMs();

}  // namespace console::backend
