#include "tools/zbpic/png_read.h"

#include <png.h>

#include <cstring>

#include "platform/console/palette.h"

namespace zbpic {

namespace {
constexpr png_uint_32 kLargestSide = 1u << 14;  // a picture is at most a screen
}

bool readPng(const std::string& path, RgbImage& image, std::string& error,
             const uint8_t* background) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        error = std::string("cannot read as PNG: ") + png.message;
        return false;
    }
    if (png.width > kLargestSide || png.height > kLargestSide) {
        png_image_free(&png);
        error = std::to_string(png.width) + "x" + std::to_string(png.height) + " is no picture";
        return false;
    }
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.assign(PNG_IMAGE_SIZE(png), 0);  // transparent parts come out black
    png_color back{0, 0, 0};
    if (background) back = {background[0], background[1], background[2]};
    if (!png_image_finish_read(&png, &back, image.rgb.data(), 0, nullptr)) {
        error = std::string("cannot read as PNG: ") + png.message;
        return false;
    }
    return true;
}

// Our choice (quirk zbpic-files).
int nearestColour(const uint8_t rgb[3], int colours) {
    int best = 0, bestDistance = 1 << 30;
    for (int c = 0; c < colours; ++c) {
        const console::Rgb p = console::paletteColour(colours, static_cast<uint8_t>(c));
        const int dr = rgb[0] - p.r, dg = rgb[1] - p.g, db = rgb[2] - p.b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) best = c, bestDistance = distance;
    }
    return best;
}

}  // namespace zbpic
