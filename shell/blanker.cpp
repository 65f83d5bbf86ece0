// The screen blanker: after the set idle minutes the screen goes black with only a wandering
// clock on it; any key, movement or press brings the page back.
#include "platform/graphics/graph.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {

void BlankScreen() {
    if (S.MenuOpen) CloseMenu();
    S.SavedClockX = S.ClockX;
    S.SavedClockY = S.ClockY;
    S.ScreenShown = false;
    if (S.LabelOffset == 2 || S.OnePageScreen) S.OnePageBlank = true;
    S.IdleMinutes = S.IdleMinutes + 1;
    // Two pages: the blank page 1 is shown and page 0 keeps the icons behind it. One page:
    // the icons are gone, and the pointer and the highlight with them.
    if (!S.OnePageBlank) graph::setActivePage(1);
    graph::setBkColor(0);
    graph::clearViewPort();
    if (!S.OnePageBlank) {
        graph::setVisualPage(1);
    } else {
        S.PointerShown = false;
        S.HighlightShown = false;
    }
    S.SaverStepX = 1;
    S.SaverStepY = -1;
    if (S.AnalogClock)
        DrawAnalogFace();
    else
        DrawDigitalFace();
}

void WakeScreen() {
    S.IdleMinutes = -1;
    if (S.ScreenShown) return;
    S.ClockX = S.SavedClockX;
    S.ClockY = S.SavedClockY;
    S.ScreenShown = true;
    S.ClockSave = ImageBuffer{};
    if (S.OnePageBlank) {
        // The only page was cleared: it is drawn again at once, and the key, movement or press
        // that woke it then acts on it in the same poll, as on a two-page screen. (Ending the
        // poll's pass for the redraw would drop that input.) (quirk waking-input-acts)
        S.OnePageBlank = false;
        DrawShellScreen();
        DrawPageIcons(0);
        ShowPointer();
    } else {
        graph::setVisualPage(0);
        graph::setActivePage(0);
    }
    if (S.AnalogClock)
        DrawAnalogFace();
    else
        DrawDigitalFace();
}

}  // namespace shell
