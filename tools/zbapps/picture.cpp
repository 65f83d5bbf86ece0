// The custom picture of a host program's icon: a plate like the standard application
// picture's, the program's own icon on it, and the label lines under it (the shell draws no
// labels over a custom picture). Our choice (quirk host-icon-picture).
#include <algorithm>
#include <cstdint>

#include "common/display.h"
#include "common/picture.h"
#include "platform/console/palette.h"
#include "platform/desktop/desktop.h"
#include "platform/graphics/graph.h"
#include "tools/zbapps/picture.h"
#include "tools/zbpic/png_read.h"

namespace zbapps {
namespace {

struct Look {
    char letter;
    int driver, mode;
    int face, ink;  // the plate and its outline and lettering
};
constexpr Look kLooks[] = {
    {'G', graph::kCGA, graph::kCGAHi, 1, 0},
    {'H', graph::kHercMono, graph::kHercMonoHi, 1, 0},
    {'E', graph::kEGA, graph::kEGAHi, 15, 0},
    {'V', graph::kVGA, graph::kVGAHi, 15, 0},
};

const Look* lookOf(char display) {
    for (const Look& l : kLooks)
        if (l.letter == display) return &l;
    return nullptr;
}

// The 4x4 ordered dither thresholds, 0..15.
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

// Puts the image scaled to `side` x `side` (each target pixel the mean of the source pixels it
// covers) at (left, top): nearest colours on 16 colours, dithered on two.
void putScaled(const zbpic::RgbImage& image, int left, int top, int side, int colours) {
    const int longest = std::max(image.width, image.height);
    const int w = std::max(1, image.width * side / longest);
    const int h = std::max(1, image.height * side / longest);
    left += (side - w) / 2;
    top += (side - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = x * image.width / w, x1 = std::max(x0 + 1, (x + 1) * image.width / w);
            const int y0 = y * image.height / h, y1 = std::max(y0 + 1, (y + 1) * image.height / h);
            long sum[3] = {0, 0, 0}, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n)
                    for (int c = 0; c < 3; ++c)
                        sum[c] += image.rgb[(size_t(sy) * image.width + sx) * 3 + c];
            const uint8_t rgb[3] = {uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n)};
            int colour;
            if (colours == 2) {
                const int luma = (rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114) / 1000;
                colour = luma * 16 / 256 > kBayer[(top + y) & 3][(left + x) & 3] ? 1 : 0;
            } else {
                colour = zbpic::nearestColour(rgb, colours);
            }
            graph::putPixel(left + x, top + y, colour);
        }
}

// The icon as RGB on the plate's colour: a PNG as it is (scaled later), an SVG drawn at the
// side it gets.
bool readIcon(const std::string& file, int side, const uint8_t face[3], zbpic::RgbImage& image,
              std::string& error) {
    if (file.ends_with(".png")) return zbpic::readPng(file, image, error, face);
    desktop::RgbaImage drawn;
    if (!desktop::rasterSvg(file, side, drawn, error)) return false;
    image.width = drawn.width;
    image.height = drawn.height;
    image.rgb.resize(size_t(drawn.width) * drawn.height * 3);
    for (size_t i = 0; i < size_t(drawn.width) * drawn.height; ++i) {
        const int a = drawn.rgba[i * 4 + 3];
        for (int c = 0; c < 3; ++c)
            image.rgb[i * 3 + c] = uint8_t((drawn.rgba[i * 4 + c] * a + face[c] * (255 - a)) / 255);
    }
    return true;
}

// Below this a second line of text would crowd the program's icon out of the plate.
constexpr int kSmallestIcon_px = 20;

// The words of `text` in at most `most` lines no wider than `widthPx`, each word whole;
// false when a word is wider or more lines are needed.
bool wrapToWidth(const std::string& text, int widthPx, size_t most,
                 std::vector<std::string>& lines) {
    lines.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        if (!lines.empty() && graph::textWidth(lines.back() + " " + word) <= widthPx) {
            lines.back() += " " + word;
            continue;
        }
        if (graph::textWidth(word) > widthPx || lines.size() == most) return false;
        lines.push_back(word);
    }
    return !lines.empty();
}

// The picture's text, clear of the frame: the first caption (then the first two label lines,
// then the first) whose words fit whole on one line, or on two where `twoLines`; else as much
// of the first label line as fits.
std::vector<std::string> captionLines(const std::vector<std::string>& captions,
                                      const std::array<std::string, 3>& labels, int widthPx,
                                      bool twoLines) {
    std::vector<std::string> tries = captions;
    if (!labels[1].empty()) tries.push_back(labels[0] + " " + labels[1]);
    tries.push_back(labels[0]);
    std::vector<std::string> lines;
    for (const std::string& t : tries)
        if (wrapToWidth(t, widthPx, 1, lines) || (twoLines && wrapToWidth(t, widthPx, 2, lines)))
            return lines;
    std::string cut = labels[0];
    while (cut.size() > 1 && graph::textWidth(cut) > widthPx) cut.pop_back();
    return {cut};
}

}  // namespace

int pictureIconSide(char display) {
    const zb::DisplayInfo* info = zb::findDisplay(display);
    if (!info) return 0;
    const zb::PictureSize size = zb::pictureSize(zb::PictureKind::kIcon, *info);
    return std::max(8, size.height - 12);
}

bool composePicture(const std::string& iconFile, const std::array<std::string, 3>& labels,
                    const std::vector<std::string>& captions, char display,
                    std::vector<uint8_t>& block, std::string& error) {
    const Look* look = lookOf(display);
    const zb::DisplayInfo* info = zb::findDisplay(display);
    if (!look || !info) {
        error = std::string("no display ") + display;
        return false;
    }
    graph::initOffscreen(look->driver, look->mode);
    const int colours = graph::getMaxColor() + 1;
    const console::Rgb faceRgb = console::paletteColour(colours, uint8_t(look->face));
    const uint8_t face[3] = {faceRgb.r, faceRgb.g, faceRgb.b};
    const zb::PictureSize size = zb::pictureSize(zb::PictureKind::kIcon, *info);
    const int right = size.width - 1, bottom = size.height - 1;
    graph::setFillStyle(graph::kSolidFill, look->face);
    graph::bar(0, 0, right, bottom);
    graph::setColor(look->ink);
    graph::setLineStyle(graph::kSolidLn, 0, graph::kNormWidth);
    graph::rectangle(0, 0, right, bottom);

    // The text at the bottom in the labels' own font, the icon above it.
    graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
    graph::setTextJustify(graph::kCenterText, graph::kBottomText);
    const int baseline = bottom - 3, lineHeight = graph::textHeight("H") + 2;
    const bool twoLines = baseline - 2 * lineHeight - 1 >= kSmallestIcon_px;
    const std::vector<std::string> caption =
        captionLines(captions, labels, size.width - 6, twoLines);
    for (size_t i = 0; i < caption.size(); ++i)
        graph::outTextXY(size.width / 2, baseline - int(caption.size() - 1 - i) * lineHeight,
                         caption[i]);
    const int side = std::max(8, baseline - int(caption.size()) * lineHeight - 1);
    zbpic::RgbImage image;
    if (!readIcon(iconFile, side, face, image, error)) {
        graph::closeGraph();
        return false;
    }
    putScaled(image, (size.width - side) / 2, 2, side, colours);
    graph::getImage(0, 0, right, bottom, block);
    graph::closeGraph();
    return true;
}

}  // namespace zbapps
