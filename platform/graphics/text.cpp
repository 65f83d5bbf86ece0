// Text in the 8x8 bitmap font and the two stroked fonts.
#include <algorithm>
#include <cstdlib>

#include "platform/fonts/fonts.h"
#include "platform/graphics/state.h"

namespace graph {
namespace detail {
namespace {

bool bitmapFont() {
    return S.font == kDefaultFont;
}
fonts::Stroked strokedFont() {
    return S.font == kTriplexFont ? fonts::Stroked::kTriplex : fonts::Stroked::kSmall;
}

// Pixels per font unit of the stroked font at the current size: the font's normal scale times
// the size's factor (size 4 is 1).
struct Scale {
    int64_t num, den;
    // Font units to pixels, halves rounded away from zero (so that shapes stay symmetric
    // about the baseline and the glyph's left edge).
    int64_t operator()(int64_t v) const {
        const int64_t a = (2 * std::abs(v) * num + den) / (2 * den);
        return v < 0 ? -a : a;
    }
};
Scale strokeScale() {
    static constexpr int kFactors[10][2] = {{3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3},
                                            {5, 3}, {2, 1}, {5, 2}, {3, 1}, {4, 1}};
    const fonts::Scale normal = fonts::strokeNormalScale(strokedFont());
    const auto& f = kFactors[S.charSize - 1];
    return {int64_t(normal.num) * f[0], int64_t(normal.den) * f[1]};
}

// A stroked glyph's advance in pixels: its scaled advance, widened when rounding would let
// its ink reach the next glyph's first column.
int64_t advancePx(const fonts::StrokeGlyph& glyph, const Scale& s) {
    return std::max(s(glyph.advance), s(glyph.inkRight) + 1);
}

void drawBitmapText(int64_t left, int64_t top, const std::string& text, const Rect& clip) {
    uint8_t* pixels = activePixels();
    const int n = S.charSize, w = width();
    for (size_t k = 0; k < text.size(); ++k) {
        const int64_t cellX = left + int64_t(k) * 8 * n;
        if (cellX > clip.right || cellX + 8 * n - 1 < clip.left) continue;
        const uint8_t* glyph = fonts::bitmapGlyph(static_cast<uint8_t>(text[k]));
        for (int r = 0; r < 8; ++r) {
            if (!glyph[r]) continue;
            for (int c = 0; c < 8; ++c) {
                if (!(glyph[r] & (0x80 >> c))) continue;
                const int64_t x0 = std::max(cellX + c * n, clip.left);
                const int64_t x1 = std::min(cellX + c * n + n - 1, clip.right);
                const int64_t y0 = std::max(top + r * n, clip.top);
                const int64_t y1 = std::min(top + r * n + n - 1, clip.bottom);
                for (int64_t y = y0; y <= y1; ++y)
                    for (int64_t x = x0; x <= x1; ++x) pixels[y * w + x] = S.colour;
            }
        }
    }
}

void drawStrokedText(int64_t left, int64_t baseline, const std::string& text, const Rect& clip) {
    const Scale s = strokeScale();
    int64_t originX = left;
    for (char ch : text) {
        const fonts::StrokeGlyph glyph =
            fonts::strokeGlyph(strokedFont(), static_cast<uint8_t>(ch));
        const int64_t advance = advancePx(glyph, s);
        if (originX <= clip.right && originX + advance > clip.left) {
            bool penDown = false;
            int64_t px = 0, py = 0;
            for (int i = 0; i < glyph.count; ++i) {
                const fonts::StrokePoint p = glyph.points[i];
                if (p.x == fonts::kPenUp) {
                    penDown = false;
                    continue;
                }
                const int64_t x = originX + s(p.x), y = baseline + s(p.y);
                const bool last = i + 1 == glyph.count || glyph.points[i + 1].x == fonts::kPenUp;
                // A stroke of one point still leaves a dot (quirk hollow-stroked-text).
                if (penDown || last)
                    strokeLine(penDown ? px : x, penDown ? py : y, x, y, 0xFFFF, kNormWidth, clip,
                               nullptr, S.colour, kCopyPut);
                penDown = true;
                px = x;
                py = y;
            }
        }
        originX += advance;
    }
}

}  // namespace
}  // namespace detail

using namespace detail;

void setTextStyle(int font, int direction, int charSize) {
    if (font < kDefaultFont || font > kSmallFont) {
        S.result = grInvalidFont;
        return;
    }
    if (direction != kHorizDir) {
        S.result = grError;
        return;
    }
    S.font = font;
    S.charSize = std::clamp(charSize, 1, 10);
}

void setTextJustify(int horiz, int vert) {
    if (horiz < kLeftText || horiz > kRightText || vert < kBottomText || vert > kTopText) {
        S.result = grError;
        return;
    }
    S.hJust = horiz;
    S.vJust = vert;
}

// A width past what an int holds is the largest int (quirk text-width-overflow).
int textWidth(const std::string& text) {
    int64_t w = 0;
    if (bitmapFont()) {
        w = static_cast<int64_t>(text.size()) * 8 * S.charSize;
    } else {
        const Scale s = strokeScale();
        for (char ch : text)
            w += advancePx(fonts::strokeGlyph(strokedFont(), static_cast<uint8_t>(ch)), s);
    }
    return static_cast<int>(std::min<int64_t>(w, INT32_MAX));
}

int textHeight(const std::string&) {
    if (bitmapFont()) return 8 * S.charSize;
    return static_cast<int>(strokeScale()(fonts::strokeHeight(strokedFont())) + 1);
}

void outTextXY(int x, int y, const std::string& text) {
    const Rect clip = clipBox();
    if (clip.left > clip.right || text.empty()) return;
    const int64_t w = textWidth(text), h = textHeight(text);
    int64_t left = S.view.left + int64_t(x);
    if (S.hJust == kCenterText) left -= w / 2;
    if (S.hJust == kRightText) left -= w;
    int64_t top = S.view.top + int64_t(y);
    if (S.vJust == kCenterText) top -= h / 2;
    if (S.vJust == kBottomText) top -= h - 1;
    if (bitmapFont())
        drawBitmapText(left, top, text, clip);
    else
        drawStrokedText(left, top + h - 1, text, clip);
    changed();
}

}  // namespace graph
