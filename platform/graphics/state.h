// The library's one state record and the helpers its parts share.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/console/palette.h"
#include "platform/graphics/graph.h"

namespace graph::detail {

// The display modes the drivers offer.
struct ModeInfo {
    int driver;
    int mode;
    int width;
    int height;
    int colours;  // 2 or 16
    int pages;
    int planes;  // plane rows per raster row of an image block
};
inline constexpr ModeInfo kModes[] = {
    {kCGA, kCGAHi, 640, 200, 2, 1, 1},
    {kEGA, kEGAHi, 640, 350, 16, 2, 4},
    {kHercMono, kHercMonoHi, 720, 348, 2, 2, 1},
    {kVGA, kVGAHi, 640, 480, 16, 1, 4},
};

// A rectangle of screen pixels, corners included; empty when right < left or bottom < top.
struct Rect {
    int64_t left, top, right, bottom;
    bool contains(int64_t x, int64_t y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
};

struct GraphStateRecord {
    const ModeInfo* mode = nullptr;  // from initGraph to closeGraph
    bool on = false;                 // graphics mode shown (until restoreCrtMode)
    bool presented = false;          // the visual page goes to the console
    std::vector<uint8_t> pages[2];
    int active = 0;
    int visual = 0;
    int result = grOk;

    int colour = 0;
    int bkColour = 0;
    int fillStyle = kSolidFill;
    int fillColour = 0;
    uint8_t userPattern[8] = {};
    int lineStyle = kSolidLn;
    uint16_t linePattern = 0xFFFF;
    int thickness = kNormWidth;
    int writeMode = kCopyPut;

    Rect view{0, 0, -1, -1};
    bool clip = true;

    int font = kDefaultFont;
    int charSize = 1;
    int hJust = kLeftText;
    int vJust = kTopText;

    PaletteType palette;                             // the palette registers
    console::Rgb shownPalette[kMaxColors + 1] = {};  // what they show, for the console
};
extern GraphStateRecord GraphState;
inline GraphStateRecord& S = GraphState;

inline int maxColour() {
    return S.mode ? S.mode->colours - 1 : 0;
}
inline int width() {
    return S.mode ? S.mode->width : 0;
}
inline int height() {
    return S.mode ? S.mode->height : 0;
}
// The active page; nullptr while there is none.
inline uint8_t* activePixels() {
    return S.pages[S.active].empty() ? nullptr : S.pages[S.active].data();
}
// The default palette of the mode in use, shown.
void resetPalette();
// Where drawing may go: the screen, within the viewport when clipping (empty with no pages).
Rect clipBox();
// Called after drawing on the active page: tells the console when that page is on view.
void changed();
// The 8x8 pattern of the current fill style.
const uint8_t* fillPattern();
// Fills the screen rectangle `r` (already clipped) in the current fill style.
void fillRect(const Rect& r);
// Plots a line in screen coordinates in `colour` with the write mode and line pattern given,
// clipped to `clip`; `plot` receives the pixels instead when it is not null.
using PlotSink = std::vector<int64_t>;
void strokeLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t pattern, int thickness,
                const Rect& clip, PlotSink* sink, int colour, int mode);

}  // namespace graph::detail
