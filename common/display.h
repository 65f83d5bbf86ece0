// The four display families by their letter: screen geometry and the planes of an image block.
#pragma once

namespace zb {

struct DisplayInfo {
    char letter;  // 'G', 'H', 'E', 'V'
    int maxX;     // largest screen coordinates
    int maxY;
    int colours;  // 2 or 16
    int planes;   // plane rows per raster row of an image block
};

constexpr DisplayInfo kDisplays[] = {
    {'G', 639, 199, 2, 1},   // CGA high resolution
    {'H', 719, 347, 2, 1},   // Hercules monochrome
    {'E', 639, 349, 16, 4},  // EGA high resolution
    {'V', 639, 479, 16, 4},  // VGA high resolution
};

// The display of a letter (upper case); nullptr for any other character.
const DisplayInfo* findDisplay(char letter);

}  // namespace zb
