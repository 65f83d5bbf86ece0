// The fonts held inside the programs: the 8x8 bitmap font and the stroked "small" and
// "triplex" fonts (tables generated at build time). Nothing is read from disk at run time.
#pragma once

#include <cstdint>

namespace fonts {

// The 8x8 bitmap glyph of a character code: 8 rows from the top, bit 7 the leftmost pixel.
// Codes without a glyph of their own give a blank cell.
const uint8_t* bitmapGlyph(uint8_t code);

}  // namespace fonts
