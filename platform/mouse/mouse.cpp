// The mouse driver keeps what the resident driver kept: the pointer position (moved by the
// motion, held inside the visible page) and the motion counters since the last function 11.
// Motion and buttons come from the console.
#include "platform/mouse/mouse.h"

#include <algorithm>

#include "platform/console/console.h"

namespace mouse {
namespace {

struct Driver {
    int x = 0, y = 0;            // position in pixels
    int countX = 0, countY = 0;  // mickeys since the last function 11
};
Driver g_driver;

// As the system had it (quirk mouse-driver-range).
int16_t clamp16(int value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

void placeInPage(int x, int y) {
    int w = 0, h = 0;
    console::screenSize(w, h);
    g_driver.x = std::clamp(x, 0, std::max(0, w - 1));
    g_driver.y = std::clamp(y, 0, std::max(0, h - 1));
}

// Takes the console's motion into the counters and the position.
void collectMotion() {
    int dx = 0, dy = 0;
    console::takeMotion(dx, dy);
    if (dx == 0 && dy == 0) return;
    g_driver.countX += dx;
    g_driver.countY += dy;
    placeInPage(g_driver.x + dx, g_driver.y + dy);
}

}  // namespace

void mouseCall(Regs& regs) {
    if (!console::mousePresent()) {
        // No driver: nothing moves and nothing is pressed.
        switch (regs.ax) {
            case 0:
                regs.ax = 0;
                regs.bx = 0;
                break;
            case 3:
                regs.bx = 0;
                break;
            case 11:
                regs.cx = regs.dx = 0;
                break;
            default:
                break;
        }
        return;
    }
    collectMotion();
    switch (regs.ax) {
        case 0: {
            int w = 0, h = 0;
            console::screenSize(w, h);
            g_driver = Driver{};
            placeInPage(w / 2, h / 2);
            regs.ax = -1;
            regs.bx = 2;
            break;
        }
        case 3:
            regs.bx = static_cast<int16_t>(console::mouseState().buttons & 3);
            regs.cx = static_cast<int16_t>(g_driver.x);
            regs.dx = static_cast<int16_t>(g_driver.y);
            break;
        case 4:
            placeInPage(regs.cx, regs.dx);
            break;
        case 11:
            regs.cx = clamp16(g_driver.countX);
            regs.dx = clamp16(g_driver.countY);
            g_driver.countX = g_driver.countY = 0;
            break;
        default:
            break;
    }
}

}  // namespace mouse
