// Where the visible page shows in the window: at the display's 4:3 aspect (so 640x350 and
// 640x200 are stretched vertically), at the largest whole multiple of the page width that fits,
// centred; a window smaller than the page gets the page shrunk to fit, still 4:3.
#pragma once

namespace console::window {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The 4:3 output size of a page at `scale` times its width.
constexpr Rect pageAtScale(int page_w, int scale) {
    return Rect{0, 0, page_w * scale, page_w * scale * 3 / 4};
}

constexpr Rect fitPage(int page_w, int page_h, int window_w, int window_h) {
    Rect r;
    if (page_w <= 0 || page_h <= 0 || window_w <= 0 || window_h <= 0) return r;
    int scale = 1;
    while (pageAtScale(page_w, scale + 1).w <= window_w &&
           pageAtScale(page_w, scale + 1).h <= window_h)
        ++scale;
    r = pageAtScale(page_w, scale);
    if (r.w > window_w || r.h > window_h) {
        r.w = window_w * 3 <= window_h * 4 ? window_w : window_h * 4 / 3;
        r.h = r.w * 3 / 4;
    }
    r.x = (window_w - r.w) / 2;
    r.y = (window_h - r.h) / 2;
    return r;
}

}  // namespace console::window
