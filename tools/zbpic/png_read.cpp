#include "tools/zbpic/png_read.h"

#include <png.h>

#include <cstring>

namespace zbpic {

namespace {
constexpr png_uint_32 kLargestSide = 1u << 14;  // a picture is at most a screen
}

bool readPng(const std::string& path, RgbImage& image, std::string& error) {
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
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        error = std::string("cannot read as PNG: ") + png.message;
        return false;
    }
    return true;
}

}  // namespace zbpic
