// The tables that zb_fontgen generates at build time (see generator/fontgen.cpp).
#pragma once

#include <cstdint>

#include "platform/fonts/fonts.h"

namespace fonts::tables {

// A stroked glyph in the tables: its advance and ink extent in font units and its points.
struct StrokeEntry {
    int advance;
    int inkRight;
    int first;
    int count;
};

extern const uint8_t kBitmap[256][8];
extern const StrokePoint kTriplexPoints[];
extern const StrokeEntry kTriplexGlyphs[95];
extern const int kTriplexHeight;
extern const StrokePoint kSmallPoints[];
extern const StrokeEntry kSmallGlyphs[95];
extern const int kSmallHeight;

}  // namespace fonts::tables
