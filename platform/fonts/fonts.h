// The fonts held inside the programs: the 8x8 bitmap font and the stroked "small" and
// "triplex" fonts (tables generated at build time). Nothing is read from disk at run time.
#pragma once

#include <cstdint>

namespace fonts {

// The 8x8 bitmap glyph of a character code: 8 rows from the top, bit 7 the leftmost pixel.
// Codes without a glyph of their own give a blank cell.
const uint8_t* bitmapGlyph(uint8_t code);

// ---- Stroked fonts ------------------------------------------------------------------------
// Glyphs are polylines in font units: x from the glyph's left edge, y from the baseline,
// growing downwards (letters reach up to -strokeHeight, descenders go below 0).
enum class Stroked { kTriplex, kSmall };

struct StrokePoint {
    int8_t x;
    int8_t y;
};
// A point whose x is kPenUp ends the stroke before it; the next point starts a new one.
constexpr int8_t kPenUp = -128;

struct StrokeGlyph {
    int advance = 0;    // font units from this glyph's left edge to the next one's
    int inkRight = -1;  // the rightmost x any point reaches (-1: the glyph draws nothing)
    const StrokePoint* points = nullptr;
    int count = 0;
};

// The glyph of a character code; codes without a glyph of their own (outside the printable
// ASCII characters) give the space.
StrokeGlyph strokeGlyph(Stroked font, uint8_t code);
// Font units from the baseline up to the top of the tallest letter or digit (the capitals'
// height, and in the small font one more for the dots of i and j).
int strokeHeight(Stroked font);

// Pixels per font unit at the fonts' normal size (the graphics library's size 4), as a
// fraction: triplex is drawn at its design size, the small font at a third of it.
struct Scale {
    int num;
    int den;
};
Scale strokeNormalScale(Stroked font);

}  // namespace fonts
