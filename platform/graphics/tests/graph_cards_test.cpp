// Whole test cards: the three fonts at several sizes, and the primitives on every display.
// Each card's pixels and palette are hashed and compared with cards.txt beside this file; the
// card is written as a PNG to <test dir>/graph_cards/ for a person to look at, and a card that
// changed on purpose is committed with its new hash and PNG (cards/ beside this file).
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/console/console.h"
#include "platform/console/snapshot.h"
#include "platform/graphics/tests/graph_fixture.h"

using namespace graph_testing;

namespace {

const uint8_t kChecker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

void fontCard() {
    open(kVGA);
    graph::setFillStyle(graph::kSolidFill, 7);
    graph::bar(0, 0, 639, 479);
    graph::setColor(0);
    int y = 4;
    std::string chart;
    for (int c = 32; c < 127; ++c) chart += static_cast<char>(c);
    graph::outTextXY(4, y, chart.substr(0, 48));
    graph::outTextXY(4, y + 10, chart.substr(48));
    y += 24;
    struct Line {
        int font, size;
    };
    for (const Line& l :
         {Line{graph::kDefaultFont, 1}, Line{graph::kDefaultFont, 2}, Line{graph::kDefaultFont, 3},
          Line{graph::kSmallFont, 4}, Line{graph::kSmallFont, 5}, Line{graph::kSmallFont, 7},
          Line{graph::kSmallFont, 10}, Line{graph::kTriplexFont, 1}, Line{graph::kTriplexFont, 3},
          Line{graph::kTriplexFont, 4}, Line{graph::kTriplexFont, 5}}) {
        graph::setTextStyle(l.font, graph::kHorizDir, l.size);
        const std::string text = std::string(l.font == 0   ? "Bitmap"
                                             : l.font == 1 ? "Triplex"
                                                           : "Small") +
                                 " " + std::to_string(l.size) + ": AaBbCc Quick fox 0123:59";
        const int h = graph::textHeight(text);
        // The text's box in light cyan under it: what textWidth and textHeight promise.
        graph::setFillStyle(graph::kSolidFill, 11);
        graph::bar(4, y, 4 + graph::textWidth(text) - 1, y + h - 1);
        graph::outTextXY(4, y, text);
        y += h + (l.font == 0 ? 4 : h / 3 + 4);
    }
    // Justification around crosses.
    graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 5);
    const int cx[3] = {120, 320, 520};
    for (int h = 0; h < 3; ++h) {
        graph::setColor(4);
        graph::line(cx[h] - 30, 460, cx[h] + 30, 460);
        graph::line(cx[h], 445, cx[h], 475);
        graph::setColor(1);
        graph::setTextJustify(h, graph::kCenterText);
        graph::outTextXY(cx[h], 460, "Just " + std::to_string(h));
    }
    graph::setTextJustify(graph::kLeftText, graph::kTopText);
}

void primitivesCard(const Display& d) {
    open(d);
    const bool colour = d.colours == 16;
    const int maxX = graph::getMaxX(), maxY = graph::getMaxY();
    // The background of the system: colour 7, or the checkerboard in colour 1.
    if (colour)
        graph::setFillStyle(graph::kSolidFill, 7);
    else
        graph::setFillPattern(kChecker, 1);
    graph::bar(0, 0, maxX, maxY);
    graph::setColor(colour ? 0 : 1);
    graph::rectangle(0, 0, maxX, maxY);
    // A fan of thin lines and one of thick lines.
    for (int k = 0; k <= 8; ++k) {
        graph::line(20, 20, 20 + k * 15, 140 * maxY / 479);
        graph::line(20, 20, 140, 20 + k * 15 * maxY / 479);
    }
    graph::setLineStyle(graph::kSolidLn, 0, graph::kThickWidth);
    for (int k = 0; k <= 4; ++k) graph::line(170, 20, 170 + k * 25, 150 * maxY / 479);
    graph::rectangle(170, 170 * maxY / 479, 290, 230 * maxY / 479);
    graph::setLineStyle(graph::kDottedLn, 0, graph::kNormWidth);
    graph::rectangle(180, 180 * maxY / 479, 280, 220 * maxY / 479);
    graph::setLineStyle(graph::kDashedLn, 0, graph::kNormWidth);
    graph::line(20, 250 * maxY / 479, 290, 250 * maxY / 479);
    graph::setLineStyle(graph::kCenterLn, 0, graph::kNormWidth);
    graph::line(20, 260 * maxY / 479, 290, 260 * maxY / 479);
    graph::setLineStyle(graph::kSolidLn, 0, graph::kNormWidth);
    // The twelve fill patterns, in colour 1 (blue or lit) on background 0.
    for (int s = 0; s < 12; ++s) {
        const int x = 320 + (s % 6) * 50, y = 20 + (s / 6) * 50 * maxY / 479;
        graph::setFillStyle(s, colour ? 1 + s : 1);
        graph::bar(x, y, x + 40, y + 40 * maxY / 479);
        graph::rectangle(x - 1, y - 1, x + 41, y + 40 * maxY / 479 + 1);
    }
    // The palette.
    if (colour)
        for (int c = 0; c < 16; ++c) {
            graph::setFillStyle(graph::kSolidFill, c);
            graph::bar(320 + c * 18, 130 * maxY / 479, 335 + c * 18, 160 * maxY / 479);
        }
    // An image block put with each operation.
    const int bx = 320, by = 190 * maxY / 479;
    graph::setFillStyle(graph::kSolidFill, colour ? 14 : 1);
    graph::bar(bx, by, bx + 29, by + 29);
    graph::setFillStyle(graph::kSolidFill, colour ? 4 : 0);
    graph::bar(bx + 5, by + 5, bx + 24, by + 14);
    graph::setColor(colour ? 15 : 0);
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::outTextXY(bx + 3, by + 18, "IMG");
    std::vector<uint8_t> block;
    graph::getImage(bx, by, bx + 29, by + 29, block);
    for (int op = 0; op <= 4; ++op) graph::putImage(bx + 40 + op * 50, by, block, op);
    // The pointer's two exclusive-or puts leave nothing behind.
    graph::putImage(bx + 100, by + 10, block, graph::kXorPut);
    graph::putImage(bx + 100, by + 10, block, graph::kXorPut);
    // Text clipped by a viewport.
    graph::setViewPort(20, 280 * maxY / 479, 300, 330 * maxY / 479, true);
    graph::clearViewPort();
    graph::setColor(colour ? 14 : 1);
    graph::setTextStyle(graph::kTriplexFont, graph::kHorizDir, 5);
    graph::outTextXY(-10, -8, "Clipped text");
    graph::setViewPort(0, 0, maxX, maxY, true);
    graph::setColor(colour ? 0 : 1);
    graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
    graph::outTextXY(
        20, maxY - 20,
        std::string(d.name) + " " + std::to_string(maxX + 1) + "x" + std::to_string(maxY + 1));
}

// FNV-1a over the pixels, the sizes and the colour count.
std::string hashPage() {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint8_t b) { h = (h ^ b) * 1099511628211ull; };
    for (uint8_t p : page()) mix(p);
    for (int v : {graph::getMaxX(), graph::getMaxY(), graph::getMaxColor()})
        for (int i = 0; i < 4; ++i) mix(uint8_t(v >> (8 * i)));
    std::ostringstream out;
    out << std::hex << h;
    return out.str();
}

std::map<std::string, std::string> expectedHashes() {
    std::map<std::string, std::string> hashes;
    std::ifstream in(std::string(ZB_SOURCE_DIR) + "/platform/graphics/tests/cards.txt");
    std::string name, hash;
    while (in >> name >> hash) hashes[name] = hash;
    return hashes;
}

void checkCard(const std::string& name) {
    const std::string dir = std::string(ZB_TEST_BIN_DIR) + "/graph_cards";
    std::filesystem::create_directories(dir);
    console::Screen screen;
    screen.pixels = graph::test::activePagePixels();
    screen.widthPx = graph::getMaxX() + 1;
    screen.heightPx = graph::getMaxY() + 1;
    screen.colours = graph::getMaxColor() + 1;
    std::string error;
    const std::string png = dir + "/" + name + ".png";
    ASSERT_TRUE(console::writeSnapshot(png, screen, error)) << error;
    EXPECT_EQ(hashPage(), expectedHashes()[name]) << name << " changed: look at " << png;
}

TEST(Cards, Fonts) {
    fontCard();
    checkCard("fonts");
}

TEST(Cards, PrimitivesOnEveryDisplay) {
    for (const Display& d : {kCGA, kHerc, kEGA, kVGA}) {
        primitivesCard(d);
        checkCard(std::string("primitives_") + d.name);
    }
}

}  // namespace
