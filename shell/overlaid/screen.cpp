// The screen frame around the grid: background, menu bar with its four titles, frame line and
// logo; the colour schemes of the frame; and the error signal.
#include <algorithm>

#include "platform/graphics/graph.h"
#include "platform/speaker/speaker.h"
#include "shell/builds/build.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {
namespace {

constexpr const char* kMenuTitles[kMenuColumns] = {"Setup", "Icons", "Modify", "Clock"};

// Colour schemes colour the frame: the menu bar, its titles and the frame line.
struct Scheme {
    int bar, title, frame;
};
constexpr Scheme kSchemes[5] = {{1, 15, 8}, {4, 14, 4}, {2, 15, 2}, {0, 14, 0}, {5, 15, 5}};
constexpr Scheme kTwoColourScheme = {1, 0, 0};

constexpr int kErrorHz = 220;
constexpr int kErrorMs = 150;

const Scheme& SchemeInUse() {
    if (kBuild.colourSchemes < 5) return kTwoColourScheme;
    return kSchemes[std::clamp(S.ColourScheme, 1, 5) - 1];
}

void DrawMenuBar() {
    const Scheme& scheme = SchemeInUse();
    graph::setFillStyle(graph::kSolidFill, scheme.bar);
    graph::bar(0, 0, S.MaxX, S.RowGap - 1);
    graph::setColor(scheme.frame);
    graph::setLineStyle(graph::kSolidLn, 0, graph::kNormWidth);
    graph::rectangle(0, S.RowGap, S.MaxX, S.MaxY);
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kLeftText, graph::kTopText);
    graph::setColor(scheme.title);
    for (int c = 0; c < kMenuColumns; ++c)
        graph::outTextXY(c * S.MenuWidth + 3 * S.CharWidth, (S.RowGap - 8) / 2, kMenuTitles[c]);
    graph::setColor(0);
}

// The logo stands at the bottom of the clock corner, centred under the clock and left of the
// fifth column; a logo wider than the corner starts at its left edge (the layout keeps the
// strip under the grid free for it).
void DrawLogo() {
    if (S.LogoPicture.size() < 4) return;
    const int w = (S.LogoPicture[0] | S.LogoPicture[1] << 8) + 1;
    const int h = (S.LogoPicture[2] | S.LogoPicture[3] << 8) + 1;
    const int cornerRight = S.GridRight - 4 * S.ColumnPitch - 3 - 2;
    int x = std::max(2, std::min(S.ClockX - w / 2, cornerRight - w));
    const int y = S.MaxY - 1 - h;
    // On the dither the logo keeps the phase it was drawn in.
    if (kBuild.ditherShifts && (x + y) % 2) ++x;
    graph::putImage(x, y, S.LogoPicture, graph::kCopyPut);
}

}  // namespace

void DrawShellScreen() {
    S.SelectionMade = false;
    S.SelectedIcon = 0;
    S.TextModeRequest = false;
    // A fresh screen: no pull-down, no sprite, no highlight.
    S.HighlightShown = false;
    S.MenuOpen = false;
    S.MenuShown = {};
    S.MenuItem = 0;
    S.MenuHighlightY = 0;
    S.PointerShown = false;
    graph::setActivePage(0);
    graph::setVisualPage(0);
    graph::setViewPort(0, 0, S.MaxX, S.MaxY, true);
    graph::setBkColor(0);
    SetBackgroundFill();
    graph::bar(0, 0, S.MaxX, S.MaxY);
    DrawMenuBar();
    DrawLogo();
}

void ApplyColourScheme() {
    DrawMenuBar();
}

void SignalError() {
    speaker::sound(kErrorHz);
    speaker::delay(kErrorMs);
    speaker::noSound();
}

}  // namespace shell
