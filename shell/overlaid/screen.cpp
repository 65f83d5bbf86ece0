// The screen frame around the grid: background, menu bar with its four titles, frame line and
// logo; the colour schemes of the frame; and the error signal.
#include <algorithm>

#include "platform/graphics/graph.h"
#include "platform/speaker/speaker.h"
#include "shell/builds/build.h"
#include "shell/grid.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {
namespace {

constexpr const char* kMenuTitles[kMenuColumns] = {"Setup", "Icons", "Modify", "Clock"};

// A colour scheme sets the palette registers of the colours the shell's own parts are drawn
// in: the menu bar (1, which an inverted pull-down face also shows, so the highlight is the
// bar's colour), the background (7), the shadows, frame line and dimmed items (8) and the faces
// of pull-downs and dialogs (14). Values are EGA colours (0..63). The other colours, black and
// white above all, show as they always do. Scheme 1 is the standard palette
// (quirk menu-bar-and-colour-schemes).
struct Scheme {
    int8_t bar, background, shadow, face;
};
constexpr int kBarColour = 1, kBackgroundColour = 7, kShadowColour = 8, kFaceColour = 14;
constexpr Scheme kSchemes[5] = {
    {1, 7, 56, 62},    // blue bar on grey, yellow pull-downs
    {17, 35, 24, 31},  // teal
    {16, 42, 48, 23},  // green
    {20, 14, 48, 55},  // sand and brown
    {40, 49, 8, 47},   // slate and plum
};

// Our choice (quirk error-signal).
constexpr int kErrorHz = 220;
constexpr int kErrorMs = 150;

void DrawMenuBar() {
    const BuildColours& c = kBuild.colours;
    graph::setFillStyle(graph::kSolidFill, c.menuBar);
    graph::bar(0, 0, S.MaxX, S.RowGap - 1);
    graph::setColor(c.frame);
    graph::setLineStyle(graph::kSolidLn, 0, graph::kNormWidth);
    graph::rectangle(0, S.RowGap, S.MaxX, S.MaxY);
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kLeftText, graph::kTopText);
    graph::setColor(c.menuTitle);
    for (int c = 0; c < kMenuColumns; ++c)
        graph::outTextXY(c * S.MenuWidth + 3 * S.CharWidth, (S.RowGap - 8) / 2, kMenuTitles[c]);
    graph::setColor(0);
}

// The logo stands at the bottom of the clock corner, centred under the clock and left of the
// fifth column; a logo wider than the corner starts at its left edge (the layout keeps the
// strip under the grid free for it). Its top stays below the bar that erases the bottom cell
// of column 4 on a page change (it reaches 3 pixels under the cell): on EGA the logo stands
// one pixel lower than it would, just inside the frame line (quirk logo-place)
// (quirk ega-logo-lower).
void DrawLogo() {
    if (S.LogoPicture.size() < 4) return;
    const int w = (S.LogoPicture[0] | S.LogoPicture[1] << 8) + 1;
    const int h = (S.LogoPicture[2] | S.LogoPicture[3] << 8) + 1;
    // The erased area of column 4's bottom cell: the cell and the three pixels around it.
    constexpr int kLogoColumn = 4;
    const int eraseLeft = CellX(kLogoColumn) - 3;
    const int eraseBottom = CellTop(kGridRows - 1) + S.IconHeight + 3;
    const int cornerRight = eraseLeft - 2;
    int x = std::max(2, std::min(S.ClockX - w / 2, cornerRight - w));
    int y = S.MaxY - 1 - h;
    if (x + w > eraseLeft && y <= eraseBottom && eraseBottom + h < S.MaxY) y = eraseBottom + 1;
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
    ApplyColourScheme();
    SetBackgroundFill();
    graph::bar(0, 0, S.MaxX, S.MaxY);
    DrawMenuBar();
    DrawLogo();
}

// The two-colour displays have no palette to set: their one scheme is black and white.
void ApplyColourScheme() {
    if (kBuild.colourSchemes < 2) return;
    const Scheme& scheme = kSchemes[std::clamp(S.ColourScheme, 1, kBuild.colourSchemes) - 1];
    graph::PaletteType palette = graph::getDefaultPalette();
    palette.colors[kBarColour] = scheme.bar;
    palette.colors[kBackgroundColour] = scheme.background;
    palette.colors[kShadowColour] = scheme.shadow;
    palette.colors[kFaceColour] = scheme.face;
    graph::setAllPalette(palette);
}

void SignalError() {
    speaker::sound(kErrorHz);
    speaker::delay(kErrorMs);
    speaker::noSound();
}

}  // namespace shell
