// The palette registers: which of the 64 EGA colours each colour number shows
// (quirk palette-calls).
#include <algorithm>

#include "platform/console/console.h"
#include "platform/graphics/state.h"

namespace graph {
namespace detail {
namespace {

constexpr int kEgaColours = 64;
constexpr PaletteType kDefault16 = {16, {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}};
constexpr PaletteType kDefault2 = {2, {0, 63}};

bool sixteenColours() {
    return S.mode != nullptr && S.mode->colours == 16;
}

// The registers into the colours the console shows, and word to it.
void show() {
    for (int i = 0; i <= kMaxColors; ++i)
        S.shownPalette[i] = console::egaColour(i < S.palette.size ? S.palette.colors[i] : 0);
    if (S.presented && S.on) console::screenChanged();
}

}  // namespace

void resetPalette() {
    S.palette = sixteenColours() ? kDefault16 : kDefault2;
    show();
}

}  // namespace detail

using namespace detail;

int getPaletteSize() {
    return S.mode == nullptr ? 0 : S.palette.size;
}

void setPalette(int colorNum, int color) {
    if (!sixteenColours() || colorNum < 0 || colorNum > kMaxColors || color < 0 ||
        color >= kEgaColours) {
        S.result = grError;
        return;
    }
    S.palette.colors[colorNum] = static_cast<int8_t>(color);
    show();
}

void setAllPalette(const PaletteType& palette) {
    const auto valid = [](int8_t c) { return c >= -1 && c < kEgaColours; };
    if (!sixteenColours() || palette.size > S.palette.size ||
        !std::all_of(palette.colors, palette.colors + palette.size, valid)) {
        S.result = grError;
        return;
    }
    for (int i = 0; i < palette.size; ++i)
        if (palette.colors[i] >= 0) S.palette.colors[i] = palette.colors[i];
    show();
}

void getPalette(PaletteType& palette) {
    palette = S.palette;
}

const PaletteType& getDefaultPalette() {
    return sixteenColours() ? kDefault16 : kDefault2;
}

}  // namespace graph
