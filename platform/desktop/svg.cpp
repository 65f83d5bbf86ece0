// Scalable icons (SVG, and SVGZ, which librsvg unpacks itself) drawn at a given size with
// librsvg onto a cairo image, within librsvg's own limits on size and nesting.
#include <librsvg/rsvg.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/desktop/desktop.h"

namespace desktop {
namespace {

// Far beyond any real icon; a larger file is refused before it is parsed.
constexpr off_t kLargestSvgBytes = 4 << 20;

std::string messageOf(GError* err, const char* fallback) {
    std::string text = err ? err->message : fallback;
    if (err) g_error_free(err);
    return text;
}

}  // namespace

bool rasterSvg(const std::string& file, int sidePx, RgbaImage& image, std::string& error) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "cannot be read";
        return false;
    }
    if (st.st_size > kLargestSvgBytes) {
        error = "larger than an icon can be";
        return false;
    }
    if (sidePx < 1 || sidePx > 1024) {
        error = "no size to draw at";
        return false;
    }
    GError* err = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &err);
    if (!handle) {
        error = messageOf(err, "not an SVG file");
        return false;
    }
    // Square target, the drawing's aspect kept and centred, as themes draw their icons.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sidePx, sidePx);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(sidePx), double(sidePx)};
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &err);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (drawn) {
        image.width = image.height = sidePx;
        image.rgba.assign(size_t(sidePx) * sidePx * 4, 0);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < sidePx; ++y)
            for (int x = 0; x < sidePx; ++x) {
                // Cairo keeps native-endian ARGB with the colour premultiplied.
                uint32_t px;
                std::copy_n(data + size_t(y) * stride + size_t(x) * 4, 4,
                            reinterpret_cast<unsigned char*>(&px));
                const int a = px >> 24;
                uint8_t* out = &image.rgba[(size_t(y) * sidePx + x) * 4];
                for (int c = 0; c < 3; ++c) {
                    const int v = (px >> (16 - 8 * c)) & 0xff;
                    out[c] = uint8_t(a ? std::min(255, (v * 255 + a / 2) / a) : 0);
                }
                out[3] = uint8_t(a);
            }
        if (std::all_of(image.rgba.begin(), image.rgba.end(), [](uint8_t v) { return v == 0; })) {
            error = "draws nothing";
            drawn = false;
        }
    } else {
        error = messageOf(err, "cannot be drawn");
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return drawn;
}

}  // namespace desktop
