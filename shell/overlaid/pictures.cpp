#include "shell/overlaid/pictures.h"

#include <span>

#include "common/display.h"
#include "common/picture.h"
#include "platform/graphics/graph.h"
#include "shell/builds/build.h"

namespace shell {
namespace {

// The pointer when ZB_{D}.CUR is missing: an arrow, put with exclusive-or.
constexpr const char* kArrow[11] = {
    "X          ", "XX         ", "XXX        ", "XXXX       ", "XXXXX      ", "XXXXXX     ",
    "XXXXXXX    ", "XXXX       ", "X  XX      ", "    XX     ", "     XX    ",
};

// Reads a picture file into `picture` (sized to what was read); false when it cannot be
// opened or holds nothing.
bool ReadPicture(const std::string& name, size_t bytes, ImageBuffer& picture) {
    ImageBuffer buffer(bytes);
    size_t got = 0;
    if (!zb::readImageFile(name, bytes, std::span<uint8_t>(buffer), got) || got < 4) return false;
    buffer.resize(got);
    picture = std::move(buffer);
    return true;
}

// A plain standard picture: a light face with a dark border (a double border for a sub-menu)
// and room for the label lines.
ImageBuffer PlainIcon(bool subMenu) {
    const int w = S.IconWidth + 1, h = S.IconHeight + 1, face = graph::getMaxColor();
    const int border = kBuild.colours.ditherBackground ? 0 : 8;
    return MakeBlock(w, h, [=](int x, int y) {
        const int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
        if (edge == 0 || (subMenu && edge == 2)) return border;
        return face;
    });
}

}  // namespace

ImageBuffer MakeBlock(int width, int height, const std::function<int(int, int)>& colourAt) {
    const int planes = graph::getMaxColor() >= 15 ? 4 : 1;
    const int rowBytes = (width + 7) / 8;
    ImageBuffer block(zb::imageBlockBytes(width, height, planes), 0);
    block[0] = static_cast<uint8_t>((width - 1) & 0xFF);
    block[1] = static_cast<uint8_t>((width - 1) >> 8);
    block[2] = static_cast<uint8_t>((height - 1) & 0xFF);
    block[3] = static_cast<uint8_t>((height - 1) >> 8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int colour = colourAt(x, y);
            for (int p = 0; p < planes; ++p) {
                // Plane rows run from the highest plane down.
                const int plane = planes - 1 - p;
                if (!((colour >> plane) & 1)) continue;
                block[4 + (static_cast<size_t>(y) * planes + p) * rowBytes + x / 8] |=
                    static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
    return block;
}

void LoadPictures() {
    const char d = S.DisplayLetter[0];
    const zb::DisplayInfo* display = zb::findDisplay(d);
    const size_t iconBytes = static_cast<size_t>(S.IconBytes);
    if (!ReadPicture(zb::standardFileName(zb::PictureKind::kApplication, d), iconBytes,
                     S.StdAppPicture))
        S.StdAppPicture = PlainIcon(false);
    if (!ReadPicture(zb::standardFileName(zb::PictureKind::kSubMenu, d), iconBytes,
                     S.StdSubPicture))
        S.StdSubPicture = PlainIcon(true);
    if (!ReadPicture(zb::standardFileName(zb::PictureKind::kPointer, d), zb::kPictureBufferBytes,
                     S.PointerImage)) {
        // On the dither only every other pixel is set, so that the exclusive-or turns the
        // arrow solid; the even pointer moves keep it so.
        const int lit = graph::getMaxColor();
        const bool dither = kBuild.colours.ditherBackground;
        S.PointerImage = MakeBlock(11, 11, [=](int x, int y) {
            return kArrow[y][x] == 'X' && (!dither || (x + y) % 2 == 0) ? lit : 0;
        });
    }
    S.LogoPicture.clear();
    const std::string logo = zb::standardFileName(zb::PictureKind::kLogoWide, d);
    const zb::LogoShape shape = zb::detectLogoShape(logo, *display);
    ReadPicture(logo, zb::pictureBytes(zb::logoKind(shape), *display), S.LogoPicture);

    // The dimming mask: every other pixel of an item line keeps its colour, the others keep
    // only the dark bits, which greys the face and leaves the text (quirk dimmed-items).
    const int keep = graph::getMaxColor(), dim = kBuild.colours.ditherBackground ? 0 : 8;
    S.MenuMark = MakeBlock(S.MenuWidth - 1, S.LineHeight,
                           [=](int x, int y) { return (x + y) % 2 ? dim : keep; });
}

}  // namespace shell
