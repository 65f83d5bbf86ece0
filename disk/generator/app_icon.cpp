#include "disk/generator/app_icon.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "disk/generator/canvas.h"
#include "platform/console/palette.h"
#include "platform/graphics/graph.h"

namespace disk {
namespace {

// The logo's colours on 16 colours: white tiles, the light red one, black ink, a dark grey
// shadow; cyan, which the emblem never uses, is the transparent background.
constexpr int kFace = 15, kAccent = 12, kInk = 0, kShadow = 8, kClear = 3;

// Two by two tiles filling an `n` x `n` square, each with an outline of `ink` pixels, the top
// right one in the accent colour, over a drop shadow.
void DrawEmblem(int n) {
    const int unit = std::max(1, n / 16);  // one pixel at 16, scaling with the size
    const int ink = n < 48 ? 1 : std::max(2, n / 48);
    const int margin = unit, shadow = std::max(1, n / 32), gap = 2 * unit;
    const int tile = (n - 2 * margin - shadow - gap) / 2;
    Box(0, 0, n - 1, n - 1, kClear);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            const int l = margin + col * (tile + gap), t = margin + row * (tile + gap);
            const int r = l + tile - 1, b = t + tile - 1;
            Box(l + shadow, t + shadow, r + shadow, b + shadow, kShadow);
            Box(l, t, r, b, kInk);
            Box(l + ink, t + ink, r - ink, b - ink, row == 0 && col == 1 ? kAccent : kFace);
        }
}

bool WritePng(const std::string& path, int n, std::string& error) {
    std::vector<uint8_t> rgba(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const int c = graph::getPixel(x, y);
            const console::Rgb rgb = console::paletteColour(16, static_cast<uint8_t>(c));
            uint8_t* p = &rgba[(size_t(y) * n + x) * 4];
            p[0] = rgb.r, p[1] = rgb.g, p[2] = rgb.b, p[3] = c == kClear ? 0 : 255;
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(n);
    image.height = static_cast<png_uint_32>(n);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        return false;
    }
    return true;
}

}  // namespace

bool WriteAppIcons(const std::string& folder, std::string& error) {
    graph::initOffscreen(graph::kVGA, graph::kVGAHi);
    bool ok = true;
    for (int n : kAppIconSizes) {
        DrawEmblem(n);
        const std::string size = std::to_string(n) + "x" + std::to_string(n);
        ok = ok && WritePng(folder + "/" + size + "/apps/zenobar.png", n, error);
    }
    graph::closeGraph();
    return ok;
}

}  // namespace disk
