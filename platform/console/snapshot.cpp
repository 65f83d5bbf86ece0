#include "platform/console/snapshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/console/palette.h"

namespace console {
namespace {

bool writePng(FILE* file, const Screen& page, std::string& error) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    const int colours = page.colours == 2 ? 2 : 16;
    std::vector<uint8_t> row(static_cast<size_t>(page.widthPx));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "PNG encoding failed";
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, page.widthPx, page.heightPx, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < colours; ++i) {
        const Rgb c = shownColour(page, static_cast<uint8_t>(i));
        palette[i] = png_color{c.r, c.g, c.b};
    }
    png_set_PLTE(png, info, palette, colours);
    png_write_info(png, info);
    for (int y = 0; y < page.heightPx; ++y) {
        const uint8_t* in = page.pixels + static_cast<size_t>(y) * page.widthPx;
        for (int x = 0; x < page.widthPx; ++x) row[x] = in[x] & (colours - 1);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writeSnapshot(const std::string& path, const Screen& page, std::string& error) {
    if (page.pixels == nullptr || page.widthPx <= 0 || page.heightPx <= 0) {
        error = "no page to write";
        return false;
    }
    // Through a temporary and a rename: never half written (quirk snapshot-atomic).
    const std::string temp = path + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (file == nullptr) {
        error = temp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = writePng(file, page, error);
    if (std::fclose(file) != 0 && ok) {
        error = temp + ": " + std::strerror(errno);
        ok = false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        ok = false;
    }
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace console
