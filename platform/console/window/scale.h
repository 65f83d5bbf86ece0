// The page drawn at the window's size, for every window backend. The page is colour numbers at
// its own size (640x200 ... 720x348, or the text screen as drawn); the output is 32-bit pixels
// with 8 bits a colour (any order of the colours: each byte is mixed on its own), the page shown
// at the display's 4:3 aspect, centred (quirk window-scaling).
//   sharp    the largest 4:3 rectangle that fits, each output pixel the mean of the page it
//            covers (the limit of blowing each page pixel up to a block of whole pixels and
//            stretching that picture linearly): a page pixel shows as a block of its own colour
//            with at most one mixed pixel at its edges, every page row as tall as the next
//            within a line, whole multiples exactly as integer, and a window smaller than the
//            page loses no row or column (quirk sharp-is-coverage).
//   integer  the largest whole multiple of the page width that fits, nearest pixel (fit.h).
// Only what changed is drawn again: the caller names the page rows that changed and gets the
// output lines they reach.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/console/window/fit.h"

namespace console::window {

enum class Scaling { kSharp, kInteger };

// Where a page of pageWidthPx x pageHeightPx shows in an output of outWidthPx x outHeightPx.
Rect placeOf(Scaling scaling, int pageWidthPx, int pageHeightPx, int outWidthPx, int outHeightPx);

// How many of the screen's pixels the desktop makes of one of its own: `desktop` (GDK_SCALE or
// QT_SCALE_FACTOR as the user set it, 0 when unset), else `dpi` / 96 (Xft.dpi, 0 when the
// display has none), else 1; never below 1 nor above 8.
double outputScale(double desktop, double dpi);

// The first window's size for a page `pageWidthPx` wide on a screen of screenWidthPx x
// screenHeightPx: the 4:3 page at the largest whole multiple that leaves a tenth of the screen for
// the desktop's panels, counted in the desktop's pixels (the screen divided by `outputScale`), then
// made `outputScale` times as large, so that it looks as large on a 4K screen as on 1080p. Sharp
// scaling takes the whole of that room where the whole multiple leaves much of it (a laptop's
// 1366x768: 921x690, not 640x480); integer scaling keeps the size a whole multiple of the page
// (quirk first-window-size).
Rect firstWindow(Scaling scaling, int pageWidthPx, double outputScale, int screenWidthPx,
                 int screenHeightPx);

// A run of lines (or rows): [from, to).
struct Span {
    int from = 0, to = 0;
    bool empty() const { return from >= to; }
};

class Scaler {
  public:
    // Lays the page out in the output; everything is to be drawn again after.
    void layout(Scaling scaling, int pageWidthPx, int pageHeightPx, int outWidthPx,
                int outHeightPx);
    const Rect& place() const { return place_; }
    // The output lines (of the whole output, place included) that page rows `rows` reach.
    Span linesOf(Span rows) const;
    // Draws output `lines` (clipped to the place) from `page` (pageWidthPx a row) with the colours
    // `lut` into `out`, `stride` pixels a line, whose first line is output line `outTop` (a
    // band of the output, drawn and sent a piece at a time); the rest is left as it is.
    void draw(const uint8_t* page, const uint32_t lut[16], Span lines, uint32_t* out, size_t stride,
              int outTop = 0);

  private:
    // The page pixels that make one output pixel along one axis, with their weights.
    struct Taps {
        std::vector<int> first;        // first page pixel of each output pixel
        std::vector<int> count;        // how many page pixels from the first
        std::vector<uint32_t> start;   // where its weights start in `weight`
        std::vector<uint32_t> weight;  // each output pixel's weights, summing to kOne
        int widest = 1;
        void make(Scaling scaling, int page, int out);
    };
    void scaleRow(const uint8_t* row, const uint32_t lut[16], uint32_t* line) const;
    const uint32_t* rowLine(const uint8_t* page, const uint32_t lut[16], int row);

    Rect place_;
    int pageWidthPx_ = 0, pageHeightPx_ = 0;
    Taps across_, down_;
    std::vector<Span> linesOfRow_;  // the place's lines each page row reaches
    // Page rows scaled across, a ring kept while lines are drawn in order.
    std::vector<uint32_t> ring_;
    std::vector<int> ringRow_;
};

}  // namespace console::window
