// Reading a PNG file of any kind as 8-bit RGB, and the display colour nearest an RGB colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zbpic {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // width * height * 3, rows from the top
};

// Reads the host file `path`, its transparent parts composed on `background` (RGB; black when
// none is given); false with `error` set when it is no readable PNG.
bool readPng(const std::string& path, RgbImage& image, std::string& error,
             const uint8_t* background = nullptr);

// The colour number of a screen of `colours` colours (2 or 16) whose palette colour lies
// nearest `rgb` (the lowest number on a tie).
int nearestColour(const uint8_t rgb[3], int colours);

}  // namespace zbpic
