// The wide logo the shell shows in the clock corner: a nameplate like the icon plates, with an
// emblem of four small icon tiles beside the product name in bold triplex (on VGA, a subtitle
// under it), and a drop shadow.
#include "disk/generator/canvas.h"
#include "disk/generator/pictures.h"
#include "platform/graphics/graph.h"

namespace disk {
namespace {

constexpr const char* kName = "ZENOBAR";
// Our choice (quirk wide-logo).
constexpr const char* kSubtitle = "icon menu 2.3";
constexpr int kGap = 6;        // between the emblem and the name
constexpr int kTileWidth = 9;  // a tile of the emblem
constexpr int kShadowX = 2, kShadowY = 1;

// Two by two tiles, the top right one in the accent colour, `tileRows` high.
void DrawEmblem(const DiskDisplay& d, int left, int top, int tileRows) {
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            const int l = left + col * (kTileWidth + 2), t = top + row * (tileRows + 2);
            Box(l, t, l + kTileWidth - 1, t + tileRows - 1,
                row == 0 && col == 1 ? d.accent : d.appFace);
            Frame(l, t, l + kTileWidth - 1, t + tileRows - 1, d.ink);
        }
}

// Bold: the strokes twice, one pixel apart.
void BoldText(int x, int y, const char* text) {
    graph::outTextXY(x, y, text);
    graph::outTextXY(x + 1, y, text);
}

}  // namespace

void DrawLogo(const DiskDisplay& d, int width, int height) {
    const int right = width - 1 - kShadowX, bottom = height - 1 - kShadowY;
    Background(d, 0, 0, width - 1, height - 1);
    Box(kShadowX, kShadowY, width - 1, height - 1, d.shadow);
    Box(0, 0, right, bottom, d.subFace);
    Frame(0, 0, right, bottom, d.ink);

    graph::setTextJustify(graph::kLeftText, graph::kTopText);
    graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
    const int subRows = d.logoSubtitle ? graph::textHeight(kSubtitle) + 2 : 0;
    graph::setTextStyle(graph::kTriplexFont, graph::kHorizDir, d.logoTextSize);
    const int nameWidth = graph::textWidth(kName) + 1, nameRows = graph::textHeight(kName);

    constexpr int emblemWidth = 2 * kTileWidth + 2;
    const int left = (right + 1 - (emblemWidth + kGap + nameWidth)) / 2;
    const int top = (bottom + 1 - (nameRows + subRows)) / 2;
    DrawEmblem(d, left, top + 1, (nameRows - 3) / 2);

    const int nameLeft = left + emblemWidth + kGap;
    graph::setColor(d.ink);
    BoldText(nameLeft, top, kName);
    if (!d.logoSubtitle) return;
    graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
    graph::setTextJustify(graph::kCenterText, graph::kTopText);
    graph::outTextXY(nameLeft + nameWidth / 2, top + nameRows + 2, kSubtitle);
}

}  // namespace disk
