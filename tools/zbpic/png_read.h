// Reading a PNG file of any kind as 8-bit RGB (alpha composed on black).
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

// Reads the host file `path`; false with `error` set when it is no readable PNG.
bool readPng(const std::string& path, RgbImage& image, std::string& error);

}  // namespace zbpic
