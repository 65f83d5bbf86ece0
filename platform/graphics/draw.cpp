// Pixels, lines, rectangles, bars, the viewport and clearing.
#include <algorithm>
#include <cstdlib>

#include "platform/graphics/state.h"

namespace graph {
namespace detail {

namespace {

// The predefined fill patterns of styles 0..11 (empty, solid, lines, slashes, hatches, dots).
constexpr uint8_t kFillPatterns[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},
};

Rect intersect(const Rect& a, const Rect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

Rect screenRect() {
    return {0, 0, width() - 1, height() - 1};
}

Rect normalised(int64_t l, int64_t t, int64_t r, int64_t b) {
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Screen coordinates of a viewport-relative point.
int64_t sx(int x) {
    return S.view.left + x;
}
int64_t sy(int y) {
    return S.view.top + y;
}

inline void plot(uint8_t* p, int colour, int mode) {
    if (mode == kXorPut)
        *p ^= colour;
    else
        *p = colour;
}

// One thin line. Step i (0..n) of the longer axis lies at minor offset round(i * minor / n),
// computed directly, so that only the steps inside `clip` are visited however long the line
// (quirk drawing-clipped).
void thinLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t pattern, const Rect& clip,
              PlotSink* sink, int colour, int mode) {
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    const int64_t a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
    const int64_t da = (xMajor ? x2 : y2) - a1, db = (xMajor ? y2 : x2) - b1;
    const int64_t n = std::abs(da), m = std::abs(db);
    const int64_t sa = da < 0 ? -1 : 1, sb = db < 0 ? -1 : 1;
    const int64_t aMin = xMajor ? clip.left : clip.top, aMax = xMajor ? clip.right : clip.bottom;
    const int64_t bMin = xMajor ? clip.top : clip.left, bMax = xMajor ? clip.bottom : clip.right;
    auto minor = [&](int64_t i) -> int64_t {  // offset along the shorter axis, 0..m
        if (n == 0) return 0;
        return static_cast<int64_t>((static_cast<__int128>(2) * i * m + n) / (2 * n));
    };
    // Steps whose longer-axis coordinate is inside the clip.
    int64_t lo = sa > 0 ? aMin - a1 : a1 - aMax, hi = sa > 0 ? aMax - a1 : a1 - aMin;
    lo = std::max<int64_t>(lo, 0);
    hi = std::min(hi, n);
    if (lo > hi) return;
    // The minor offset grows with i: keep the steps where it is inside the clip too.
    const int64_t mLo = sb > 0 ? bMin - b1 : b1 - bMax, mHi = sb > 0 ? bMax - b1 : b1 - bMin;
    auto firstAtLeast = [&](int64_t from, int64_t to, int64_t v) {  // first i with minor >= v
        while (from < to) {
            int64_t mid = from + (to - from) / 2;
            if (minor(mid) >= v)
                to = mid;
            else
                from = mid + 1;
        }
        return from;
    };
    lo = firstAtLeast(lo, hi + 1, mLo);
    hi = firstAtLeast(lo, hi + 1, mHi + 1) - 1;
    uint8_t* pixels = activePixels();
    const int w = width();
    for (int64_t i = lo; i <= hi; ++i) {
        if (!(pattern & (0x8000 >> (i & 15)))) continue;
        const int64_t a = a1 + sa * i, b = b1 + sb * minor(i);
        const int64_t x = xMajor ? a : b, y = xMajor ? b : a;
        if (sink)
            sink->push_back(y * w + x);
        else
            plot(pixels + y * w + x, colour, mode);
    }
}

}  // namespace

Rect clipBox() {
    if (!activePixels()) return {0, 0, -1, -1};
    return S.clip ? intersect(S.view, screenRect()) : screenRect();
}

const uint8_t* fillPattern() {
    return S.fillStyle == kUserFill ? S.userPattern : kFillPatterns[S.fillStyle];
}

void fillRect(const Rect& r) {
    uint8_t* pixels = activePixels();
    if (!pixels || r.left > r.right || r.top > r.bottom) return;
    const uint8_t* pattern = fillPattern();
    const int w = width();
    for (int64_t y = r.top; y <= r.bottom; ++y) {
        uint8_t* row = pixels + y * w;
        const uint8_t bits = pattern[y & 7];
        if (bits == 0xFF || bits == 0x00) {
            std::fill(row + r.left, row + r.right + 1, bits ? S.fillColour : S.bkColour);
            continue;
        }
        for (int64_t x = r.left; x <= r.right; ++x)
            row[x] = (bits & (0x80 >> (x & 7))) ? S.fillColour : S.bkColour;
    }
}

void strokeLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, uint16_t pattern, int thickness,
                const Rect& clip, PlotSink* sink, int colour, int mode) {
    if (!activePixels() || clip.left > clip.right || clip.top > clip.bottom) return;
    // As the system had it (quirk thick-lines).
    if (thickness != kThickWidth) {
        thinLine(x1, y1, x2, y2, pattern, clip, sink, colour, mode);
        return;
    }
    // Three lines side by side, offset across the longer direction.
    const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    for (int d = -1; d <= 1; ++d) {
        const int64_t ox = xMajor ? 0 : d, oy = xMajor ? d : 0;
        thinLine(x1 + ox, y1 + oy, x2 + ox, y2 + oy, pattern, clip, sink, colour, mode);
    }
}

}  // namespace detail

using namespace detail;

void putPixel(int x, int y, int colour) {
    const int64_t px = sx(x), py = sy(y);
    if (!clipBox().contains(px, py)) return;
    activePixels()[py * width() + px] = colour & maxColour();
    changed();
}

// Not clipped to the viewport; off the screen a pixel reads as 0 (quirk unclipped-reads).
int getPixel(int x, int y) {
    const int64_t px = sx(x), py = sy(y);
    if (!activePixels() || !screenRect().contains(px, py)) return 0;
    return activePixels()[py * width() + px];
}

void line(int x1, int y1, int x2, int y2) {
    strokeLine(sx(x1), sy(y1), sx(x2), sy(y2), S.linePattern, S.thickness, clipBox(), nullptr,
               S.colour, S.writeMode);
    changed();
}

// Each outline pixel once, corners too, so exclusive-or flips each once (quirk xor-rectangle).
void rectangle(int left, int top, int right, int bottom) {
    const Rect r = normalised(sx(left), sy(top), sx(right), sy(bottom));
    const Rect clip = clipBox();
    const int64_t sides[4][4] = {{r.left, r.top, r.right, r.top},
                                 {r.right, r.top, r.right, r.bottom},
                                 {r.right, r.bottom, r.left, r.bottom},
                                 {r.left, r.bottom, r.left, r.top}};
    if (S.writeMode != kXorPut) {
        for (auto& s : sides)
            strokeLine(s[0], s[1], s[2], s[3], S.linePattern, S.thickness, clip, nullptr, S.colour,
                       kCopyPut);
    } else {
        // The sides share their corners: flip each pixel of the outline once.
        PlotSink outline;
        for (auto& s : sides)
            strokeLine(s[0], s[1], s[2], s[3], S.linePattern, S.thickness, clip, &outline, 0, 0);
        std::sort(outline.begin(), outline.end());
        outline.erase(std::unique(outline.begin(), outline.end()), outline.end());
        if (uint8_t* pixels = activePixels())
            for (int64_t at : outline) pixels[at] ^= S.colour;
    }
    changed();
}

void bar(int left, int top, int right, int bottom) {
    fillRect(intersect(normalised(sx(left), sy(top), sx(right), sy(bottom)), clipBox()));
    changed();
}

void clearDevice() {
    if (!activePixels()) return;
    std::fill(S.pages[S.active].begin(), S.pages[S.active].end(), S.bkColour);
    changed();
}

void setViewPort(int left, int top, int right, int bottom, bool clip) {
    if (!S.mode || left < 0 || top < 0 || right >= width() || bottom >= height() || left > right ||
        top > bottom) {
        S.result = grError;
        return;
    }
    S.view = {left, top, right, bottom};
    S.clip = clip;
}

void clearViewPort() {
    uint8_t* pixels = activePixels();
    if (!pixels) return;
    const int w = width();
    for (int64_t y = S.view.top; y <= S.view.bottom; ++y)
        std::fill(pixels + y * w + S.view.left, pixels + y * w + S.view.right + 1, S.bkColour);
    changed();
}

}  // namespace graph
