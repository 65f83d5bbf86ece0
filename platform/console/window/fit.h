// Where the visible page shows in the window: at the display's 4:3 aspect (so 640x350 and
// 640x200 are stretched vertically), at the largest whole multiple of the page width that fits,
// centred; a window smaller than the page gets the page shrunk to fit, still 4:3.
#pragma once

namespace console::window {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The 4:3 output size of a page at `scale` times its width.
constexpr Rect pageAtScale(int pageWidthPx, int scale) {
    return Rect{0, 0, pageWidthPx * scale, pageWidthPx * scale * 3 / 4};
}

constexpr Rect fitPage(int pageWidthPx, int pageHeightPx, int windowWidthPx, int windowHeightPx) {
    Rect r;
    if (pageWidthPx <= 0 || pageHeightPx <= 0 || windowWidthPx <= 0 || windowHeightPx <= 0)
        return r;
    int scale = 1;
    while (pageAtScale(pageWidthPx, scale + 1).w <= windowWidthPx &&
           pageAtScale(pageWidthPx, scale + 1).h <= windowHeightPx)
        ++scale;
    r = pageAtScale(pageWidthPx, scale);
    if (r.w > windowWidthPx || r.h > windowHeightPx) {
        r.w = windowWidthPx * 3 <= windowHeightPx * 4 ? windowWidthPx : windowHeightPx * 4 / 3;
        r.h = r.w * 3 / 4;
    }
    r.x = (windowWidthPx - r.w) / 2;
    r.y = (windowHeightPx - r.h) / 2;
    return r;
}

}  // namespace console::window
