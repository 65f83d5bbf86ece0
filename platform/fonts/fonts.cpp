#include "platform/fonts/fonts.h"

#include "platform/fonts/font_tables.h"

namespace fonts {

const uint8_t* bitmapGlyph(uint8_t code) {
    return tables::kBitmap[code];
}

StrokeGlyph strokeGlyph(Stroked font, uint8_t code) {
    if (code < 32 || code > 126) code = ' ';
    const bool triplex = font == Stroked::kTriplex;
    const tables::StrokeEntry& e =
        (triplex ? tables::kTriplexGlyphs : tables::kSmallGlyphs)[code - 32];
    const StrokePoint* points = triplex ? tables::kTriplexPoints : tables::kSmallPoints;
    return {e.advance, e.inkRight, points + e.first, e.count};
}

int strokeHeight(Stroked font) {
    return font == Stroked::kTriplex ? tables::kTriplexHeight : tables::kSmallHeight;
}

Scale strokeNormalScale(Stroked font) {
    return font == Stroked::kTriplex ? Scale{1, 1} : Scale{1, 3};
}

}  // namespace fonts
