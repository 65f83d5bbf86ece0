// The pointer: the mouse's motion counters and the keys move the shell's own sprite; the
// poll also hands movement to the pull-down menu, reads the time of day and starts the
// screen blanker.
#include <cctype>

#include "platform/bios/bios.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"
#include "platform/mouse/mouse.h"
#include "shell/builds/build.h"
#include "shell/editing.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {
namespace {

// A poll that found nothing sleeps until the next input event or the next second of the DOS
// clock, the finest time the shell reads (clock face, double press, blanker, saver clock): an
// idle shell wakes once a second instead of spinning (quirk idle-poll-sleep).
int IdleWaitMs() {
    return static_cast<int>(1000 - dos::nowMs() % 1000);
}

void ApplySpeed(int& delta) {
    if (S.MouseSpeed == 'F')
        delta *= 2;
    else if (S.MouseSpeed == 'S')
        delta /= 2;
}

void SelectByAltLetter(uint8_t scan) {
    const char letter = bios::scan::letterOfAlt(scan);
    if (letter == 0) return;
    for (int n = 1; n <= S.IconCount; ++n) {
        // An entry of 4 characters has no key: its key reads as a blank, never a letter.
        if (EntryOf(n).key == letter) {
            S.SelectedIcon = n;
            S.SelectionMade = true;
        }
    }
}

void ExtendedKey(uint8_t scan) {
    namespace k = bios::scan;
    const int left = -S.ColumnGap, right = S.ColumnGap, up = -S.LineHeight, down = S.LineHeight;
    switch (scan) {
        case k::kF1:
            ShowHelp();
            break;
        case k::kF9:
            S.TextModeRequest = true;
            S.SelectionMade = true;
            S.SelectedIcon = 0;
            break;
        case k::kF10:
            if (Occupied(1)) {
                S.SelectedIcon = 1;
                S.SelectionMade = true;
            }
            break;
        case k::kHome:
        case k::kCtrlHome:
            S.MouseDX = left, S.MouseDY = up;
            break;
        case k::kUp:
            S.MouseDY = up;
            break;
        case k::kPgUp:
        case k::kCtrlPgUp:
            S.MouseDX = right, S.MouseDY = up;
            break;
        case k::kLeft:
        case k::kCtrlLeft:
            S.MouseDX = left;
            break;
        case k::kRight:
        case k::kCtrlRight:
            S.MouseDX = right;
            break;
        case k::kEnd:
        case k::kCtrlEnd:
            S.MouseDX = left, S.MouseDY = down;
            break;
        case k::kDown:
            S.MouseDY = down;
            break;
        case k::kPgDn:
        case k::kCtrlPgDn:
            S.MouseDX = right, S.MouseDY = down;
            break;
        case k::kDel:
            // The Del key deletes as the menu item does (quirk del-key).
            DeleteIcon(true);
            break;
        default:
            if (scan >= 16 && scan <= 50) SelectByAltLetter(scan);
            break;
    }
    S.CtrlMoveKey = scan >= k::kCtrlLeft && scan <= k::kCtrlPgUp;
}

void OrdinaryKey(uint8_t key) {
    if (key >= '0' && key <= '7') {
        S.MouseDY = (key - '0') * S.RowPitch - S.PointerY;
    } else if (key >= 'A' && key <= 'G') {
        S.MouseDX = S.MaxX + S.ColumnGap - (72 - key) * S.ColumnPitch - S.PointerX;
    } else if (key == 13) {
        S.EnterPressed = true;
    }
}

void ReadKey() {
    S.LastKey = static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(bios::readKey())));
    WakeScreen();
    if (S.LastKey == 0) {
        S.LastKey = static_cast<uint8_t>(bios::readKey());
        ExtendedKey(S.LastKey);
    } else {
        OrdinaryKey(S.LastKey);
    }
}

void MovePointer() {
    if (kBuild.ditherShifts) {
        // Steps of two pixels keep the sprite in phase with the dither of the background.
        if (S.MouseDX & 1) ++S.MouseDX;
        if (S.MouseDY & 1) ++S.MouseDY;
    }
    WakeScreen();
    S.PrevPointerX = S.PointerX;
    if (S.PointerX + S.MouseDX > 5 && S.PointerX + S.MouseDX < S.PointerMaxX)
        S.PointerX += S.MouseDX;
    S.PrevPointerY = S.PointerY;
    if (S.PointerY + S.MouseDY < 4)
        S.PointerY = 4;
    else if (S.PointerY + S.MouseDY < S.PointerMaxY)
        S.PointerY += S.MouseDY;
    if (S.Dragging) {
        DragMove();
    } else if (S.PointerY < S.RowGap && S.PointerX + 1 < 4 * S.MenuWidth) {
        OpenMenuAtPointer();
    } else if (S.MenuOpen) {
        TrackMenu();
    } else {
        HidePointer();
        ShowPointer();
    }
}

}  // namespace

void MouseCall() {
    mouse::Regs regs;
    regs.ax = static_cast<int16_t>(S.MouseFunction);
    regs.bx = static_cast<int16_t>(S.MouseButtons);
    regs.cx = static_cast<int16_t>(S.MouseDX);
    regs.dx = static_cast<int16_t>(S.MouseDY);
    mouse::mouseCall(regs);
    S.MouseFunction = regs.ax;
    S.MouseButtons = regs.bx;
    S.MouseDX = regs.cx;
    S.MouseDY = regs.dx;
}

void ShowPointer() {
    // While an icon is dragged its picture stands for the pointer.
    // The sprite knows whether it is drawn (quirk pointer-sprite-idempotent).
    if (S.PointerShown || S.Dragging) return;
    graph::putImage(S.PointerX, S.PointerY, S.PointerImage, graph::kXorPut);
    S.PointerShown = true;
    S.PointerShownX = S.PointerX;
    S.PointerShownY = S.PointerY;
}

void HidePointer() {
    if (!S.PointerShown) return;
    graph::putImage(S.PointerShownX, S.PointerShownY, S.PointerImage, graph::kXorPut);
    S.PointerShown = false;
}

void ResetPointer() {
    // The reset's answer is not looked at: without a driver the keys drive the pointer
    // (quirk no-mouse-driver).
    S.MouseFunction = 0;
    MouseCall();
    S.PointerX = S.ClockX + S.IconWidth + S.CharWidth + 1;
    S.PointerY = S.ClockY - S.IconHeight - (kBuild.pointerStartAboveRowGap ? S.RowGap : 0);
    S.MouseFunction = 4;
    S.MouseButtons = 0;
    S.MouseDX = S.PointerX;
    S.MouseDY = S.PointerY;
    MouseCall();
    S.PrevPointerX = S.PointerX;
    S.PrevPointerY = S.PointerY;
    ShowPointer();
}

void ReadTime() {
    dos::Time time;
    dos::getTime(time);
    S.Hour = time.hour;
    S.Minute = time.minute;
    S.Second = time.second;
    S.Hundredths = time.hundredths;
}

void PollInput() {
    // The sleep of a poll that found nothing comes at the start of the next one, so that what
    // the last poll read (a new clock second above all) is acted on before the shell sleeps.
    S.Poll.begin(IdleWaitMs());
    S.EnterPressed = false;
    // A Ctrl+cursor key acts as the right button held down until the keyboard goes quiet: the
    // polls between two keys (or the repeats of a held key) keep it, a poll that had to wait
    // for input and found none lets go, and so does any other extended key (quirk keyboard-drag).
    if (S.Poll.idleBefore) S.CtrlMoveKey = false;
    S.MouseFunction = 11;
    S.MouseButtons = S.MouseDX = S.MouseDY = 0;
    MouseCall();
    ApplySpeed(S.MouseDX);
    ApplySpeed(S.MouseDY);
    if (S.MenuOpen && (S.MouseDY > 1 || S.MouseDY < -1)) S.MouseDY /= 2;

    const bool keyRead = bios::keyPressed();
    if (keyRead) ReadKey();
    const bool moved = S.MouseDX != 0 || S.MouseDY != 0;
    if (moved) {
        MovePointer();
    } else {
        // The time of day is read only in a poll without movement (quirk clock-waits-for-motion).
        ReadTime();
        if (S.IdleMinutes > S.BlankAfter && S.BlankAfter > 0 && S.ScreenShown) BlankScreen();
    }
    S.MouseFunction = 3;
    MouseCall();
    S.MouseButtons &= 3;
    S.Poll.end(keyRead, moved, S.MouseButtons);
    // A press is input too: it wakes a blanked screen before it acts on the page
    // (quirk press-wakes-blank).
    if (S.MouseButtons != 0) WakeScreen();
    if (S.EnterPressed) S.MouseButtons = 1;
    if (S.CtrlMoveKey) S.MouseButtons = 2;
}

}  // namespace shell
