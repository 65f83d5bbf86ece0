// The interrupt 33h mouse driver: functions 0 (reset), 3 (buttons), 4 (set position) and 11
// (motion counters), as one register-exchange routine. Its own cursor is never shown. Without
// a mouse the reset reports none and every other function reports no motion and no buttons.
#pragma once

#include <cstdint>

namespace mouse {

struct Regs {
    int16_t ax = 0, bx = 0, cx = 0, dx = 0;
};
// ax = function number on entry.
//   0: reset. Out: ax = -1 when a mouse is present, else 0; bx = number of buttons.
//   3: buttons. Out: bx = button bits (1 left, 2 right), cx = x, dx = y.
//   4: set position. In: cx = x, dx = y.
//  11: motion counters since the last call. Out: cx = horizontal, dx = vertical (mickeys).
void mouseCall(Regs& regs);

}  // namespace mouse
