// The editor's own pointer and the input poll: the mouse's motion counters and the keys move
// the pointer, the poll drives the menu bar and hands typed characters to the text tool.
#include "editor/editor.h"
#include "platform/bios/bios.h"
#include "platform/console/console.h"
#include "platform/graphics/graph.h"
#include "platform/mouse/mouse.h"

namespace editor {
namespace {

// A poll that found nothing sleeps until the next input event (the editor has nothing that
// runs by time); our choice (quirk editor-idle-poll).
constexpr int kIdleWaitMs = 500;

void pointerLines(int x, int y) {
    if (S.textMode) {  // corner
        graph::line(x, y - 4, x, y);
        graph::line(x, y, x + 4, y);
    } else if (S.browsing || !overGrid()) {  // cross (the library page has no grid)
        graph::line(x, y - 2, x + 4, y - 2);
        graph::line(x + 2, y - 4, x + 2, y);
    } else {  // brush outline
        graph::rectangle(x - 1, y - S.brushSize, x + S.brushSize, y + 1);
    }
}

void extendedKey(uint8_t scan, int& dx, int& dy) {
    namespace k = bios::scan;
    switch (scan) {
        case k::kHome:
        case k::kCtrlHome:
            dx = -3, dy = -3;
            break;
        case k::kUp:
            dy = -3;
            break;
        case k::kPgUp:
        case k::kCtrlPgUp:
            dx = 3, dy = -3;
            break;
        case k::kLeft:
        case k::kCtrlLeft:
            dx = -3;
            break;
        case k::kRight:
        case k::kCtrlRight:
            dx = 3;
            break;
        case k::kEnd:
        case k::kCtrlEnd:
            dx = -3, dy = 3;
            break;
        case k::kDown:
            dy = 3;
            break;
        case k::kPgDn:
        case k::kCtrlPgDn:
            dx = 3, dy = 3;
            break;
        case k::kDel:
            S.deleteRequest = true;
            break;
        case k::kF10:
            S.redrawRequested = true;
            S.quitRequested = true;
            break;
        default:
            break;
    }
    // Outside the grid the keys take long steps, through the menu entries one at a time.
    if (S.outsideGrid) {
        dx *= 6;
        if (2 * S.itemHeight < S.pointerY && !S.menuOpen)
            dy *= 5;
        else if (dy < 0)
            dy = -S.itemHeight;
        else if (dy > 0)
            dy = S.itemHeight;
    }
}

void readKey(int& dx, int& dy) {
    const uint8_t code = static_cast<uint8_t>(bios::readKey());
    if (code == 0) {
        extendedKey(static_cast<uint8_t>(bios::readKey()), dx, dy);
        return;
    }
    switch (code) {
        case 13:
            S.textActive = false;
            S.enterPressed = true;
            break;
        case 10:
            S.ctrlEnterPressed = true;
            break;
        case 27:
            S.textActive = false;
            break;
        default:
            S.charTyped = true;
            S.typedChar = code;
            break;
    }
}

// Whether a step takes the pointer to an allowed place, or brings a pointer that typing left
// beyond the screen's limits (it moves on without them) back towards them: a line typed past
// the right edge must not leave the pointer out of reach (quirk typing-pointer-limits).
bool stepAllowed(int at, int step, int low, int high) {
    const int to = at + step;
    if (low < to && to < high) return true;
    return (at >= high && step < 0 && low < to) || (at <= low && step > 0 && to < high);
}

void movePointer(int dx, int dy) {
    const int oldX = S.pointerX, oldY = S.pointerY;
    if (stepAllowed(S.pointerX + S.brushSize, dx, 5 + S.brushSize, S.maxX - 5)) S.pointerX += dx;
    if (stepAllowed(S.pointerY, dy, S.brushSize, S.maxY - 5)) S.pointerY += dy;
    if (S.pointerX == oldX && S.pointerY == oldY) return;
    const bool inBar = S.pointerY - S.brushSize < S.uy;
    S.onQuitField = inBar && S.pointerX > S.maxX - 9 * S.ux;
    if (inBar && S.pointerX + 1 < 4 * S.menuPitch && !S.browsing) {
        openMenu(S.pointerX / S.menuPitch);
    } else if (S.menuOpen) {
        trackMenu();
        // A drop-down closed by leaving it shows the pointer again at once
        // (quirk drop-down-pointer).
        if (!S.menuOpen) drawPointer();
    } else {
        erasePointer();
        drawPointer();
        // Our choice (quirk pointer-shape-follows-grid).
        // Renewed only while the pointer moves over the grid (quirk horiz-vert-numbers).
        if (!S.browsing && overGrid()) drawPositionNumbers(S.pointerX != oldX, S.pointerY != oldY);
    }
}

}  // namespace

void savePointerBackground() {
    S.pointerSavedX = S.pointerX - 1;
    S.pointerSavedY = S.pointerY - S.brushSize - 1;
    graph::getImage(S.pointerSavedX, S.pointerSavedY, S.pointerX + S.brushSize + 1, S.pointerY + 1,
                    S.pointerBackground);
}

void drawPointer() {
    if (S.pointerShown) erasePointer();
    savePointerBackground();
    if (S.menuOpen) return;
    const int x = S.pointerX, y = S.pointerY;
    graph::setWriteMode(graph::kCopyPut);
    graph::setLineStyle(graph::kSolidLn, 0, graph::kNormWidth);
    graph::setColor(graph::getPixel(x, y) == S.maxColour ? 0 : S.maxColour);
    pointerLines(x, y);
    S.pointerShown = true;
}

void erasePointer() {
    if (!S.pointerShown) return;
    graph::putImage(S.pointerSavedX, S.pointerSavedY, S.pointerBackground, graph::kCopyPut);
    S.pointerShown = false;
}

void pollInput() {
    S.poll.begin(kIdleWaitMs);
    S.enterPressed = S.ctrlEnterPressed = S.charTyped = S.deleteRequest = false;
    mouse::Regs regs;
    regs.ax = 11;
    mouse::mouseCall(regs);
    int dx = regs.cx, dy = regs.dx;
    if (S.menuOpen && (dy > 1 || dy < -1)) dy /= 2;
    const bool keyRead = bios::keyPressed();
    if (keyRead) readKey(dx, dy);
    if (S.textActive) {
        dx = dy = 0;
        if (S.charTyped) {
            if (S.typedChar == 8)
                eraseCharacter();
            else
                typeCharacter(S.typedChar);
        }
    }
    const bool moved = dx != 0 || dy != 0;
    if (moved) movePointer(dx, dy);
    graph::setColor(0);
    regs = {};
    regs.ax = 3;
    mouse::mouseCall(regs);
    S.buttons = regs.bx & 3;
    S.poll.end(keyRead, moved, S.buttons);
    if (S.enterPressed) S.buttons = 1;
    if (S.ctrlEnterPressed) S.buttons = 2;
}

}  // namespace editor
