// Where the visible page shows in the window: at the display's 4:3 aspect (so 640x350 and
// 640x200 are stretched vertically), at the largest whole multiple of the page width that fits,
// centred; a window smaller than the page gets the page shrunk to fit, still 4:3.
#pragma once

namespace console::window {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The 4:3 output size of a page at `scale` times its width.
constexpr Rect pageAtScale(int pageW, int scale) {
    return Rect{0, 0, pageW * scale, pageW * scale * 3 / 4};
}

constexpr Rect fitPage(int pageW, int pageH, int windowW, int windowH) {
    Rect r;
    if (pageW <= 0 || pageH <= 0 || windowW <= 0 || windowH <= 0) return r;
    int scale = 1;
    while (pageAtScale(pageW, scale + 1).w <= windowW && pageAtScale(pageW, scale + 1).h <= windowH)
        ++scale;
    r = pageAtScale(pageW, scale);
    if (r.w > windowW || r.h > windowH) {
        r.w = windowW * 3 <= windowH * 4 ? windowW : windowH * 4 / 3;
        r.h = r.w * 3 / 4;
    }
    r.x = (windowW - r.w) / 2;
    r.y = (windowH - r.h) / 2;
    return r;
}

}  // namespace console::window
