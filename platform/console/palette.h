// The colours behind colour numbers: the standard 16-colour palette, and black and white for
// the two-colour displays.
#pragma once

#include <array>
#include <cstdint>

namespace console {

struct Rgb {
    uint8_t r, g, b;
};

constexpr std::array<Rgb, 16> kPalette16{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};
constexpr std::array<Rgb, 2> kPalette2{{{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}}};

// The colour of EGA colour value `value` (0..63, as the 16-colour displays' palette registers
// take it): bits 0, 1, 2 add blue, green, red at two thirds, bits 3, 4, 5 the same at one
// third. The standard palette is the values 0, 1, 2, 3, 4, 5, 20, 7 and 56 to 63.
constexpr Rgb egaColour(int value) {
    const auto level = [value](int high, int low) {
        return static_cast<uint8_t>((value >> high & 1) * 0xAA + (value >> low & 1) * 0x55);
    };
    return Rgb{level(2, 5), level(1, 4), level(0, 3)};
}

// The colour of colour number `index` on a screen of `colours` colours (2 or 16); numbers
// beyond the palette wrap as the display hardware would decode them.
constexpr Rgb paletteColour(int colours, uint8_t index) {
    return colours == 2 ? kPalette2[index & 1] : kPalette16[index & 15];
}

}  // namespace console
