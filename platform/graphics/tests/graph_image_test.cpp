#include <climits>

#include "platform/graphics/tests/graph_fixture.h"

using namespace graph_testing;

namespace {

std::vector<uint8_t> grab(int l, int t, int r, int b) {
    std::vector<uint8_t> block;
    graph::getImage(l, t, r, b, block);
    return block;
}

// A block of w x h pixels on the current display, every pixel of colour c.
std::vector<uint8_t> solidBlock(int w, int h, int c) {
    graph::setFillStyle(graph::kSolidFill, c);
    graph::bar(0, 0, w - 1, h - 1);
    auto block = grab(0, 0, w - 1, h - 1);
    graph::setBkColor(0);
    graph::clearDevice();
    return block;
}

struct Picture {
    Display d;
    int w, h;
    size_t bytes;
};

// Icons and pointers of the four displays: sizes, header, plane rows and unused bits.
TEST(ImageBlocks, PicturesHaveTheStoredLayoutOnEveryDisplay) {
    for (const Picture& p :
         {Picture{kEGA, 62, 33, 1062}, Picture{kVGA, 62, 45, 1446}, Picture{kCGA, 62, 21, 174},
          Picture{kHerc, 68, 33, 303}, Picture{kEGA, 11, 11, 94}, Picture{kVGA, 11, 11, 94},
          Picture{kCGA, 11, 11, 28}, Picture{kHerc, 11, 11, 28}}) {
        SCOPED_TRACE(std::string(p.d.name) + " " + std::to_string(p.w) + "x" + std::to_string(p.h));
        open(p.d);
        const bool colour = p.d.colours == 16;
        const int planes = colour ? 4 : 1, B = (p.w + 7) / 8;
        const int l = 100, t = 50;
        // Colour 10 (planes 3 and 1) everywhere, with colour 5 at the top-left pixel, and the
        // pixels just right of and below the picture lit, which must not leak into it.
        graph::setFillStyle(graph::kSolidFill, 15);
        graph::bar(l, t, l + p.w, t + p.h);
        graph::setFillStyle(graph::kSolidFill, colour ? 10 : 1);
        graph::bar(l, t, l + p.w - 1, t + p.h - 1);
        graph::putPixel(l, t, colour ? 5 : 0);
        EXPECT_EQ(graph::imageSize(l, t, l + p.w - 1, t + p.h - 1), p.bytes);
        auto b = grab(l, t, l + p.w - 1, t + p.h - 1);
        ASSERT_EQ(b.size(), p.bytes);
        EXPECT_EQ(b[0], (p.w - 1) & 0xFF);
        EXPECT_EQ(b[1], (p.w - 1) >> 8);
        EXPECT_EQ(b[2], p.h - 1);
        EXPECT_EQ(b[3], 0);
        const uint8_t lastByte = uint8_t(0xFF << (B * 8 - p.w));
        for (int y = 0; y < p.h; ++y)
            for (int q = 0; q < planes; ++q) {
                const uint8_t* row = &b[4 + (y * planes + q) * B];
                const bool lit = !colour || q == 0 || q == 2;  // planes 3 and 1 of colour 10
                for (int i = 0; i < B; ++i) {
                    uint8_t want = lit ? (i == B - 1 ? lastByte : 0xFF) : 0;
                    if (y == 0 && i == 0)  // colour 5 (planes 2 and 0), or 0
                        want = colour ? (lit ? want & 0x7F : 0x80) : want & 0x7F;
                    ASSERT_EQ(row[i], want) << "row " << y << " plane row " << q << " byte " << i;
                }
            }
        EXPECT_EQ(b[p.bytes - 2], 0);
        EXPECT_EQ(b[p.bytes - 1], 0);
    }
}

TEST(ImageBlocks, AnEgaIconBlockStartsWithItsSizes) {
    open(kEGA);
    auto b = grab(0, 0, 61, 32);
    ASSERT_EQ(b.size(), 1062u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 4),
              (std::vector<uint8_t>{0x3D, 0, 0x20, 0}));
}

TEST(ImageBlocks, PutDrawsTheBlockBackWhereverItGoes) {
    open(kEGA);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 62; ++x) graph::putPixel(x, y, (x * 3 + y * 7) % 16);
    auto b = grab(0, 0, 61, 32);
    graph::putImage(301, 107, b, graph::kCopyPut);
    for (int y = 0; y < 33; ++y)
        for (int x = 0; x < 62; ++x) ASSERT_EQ(px(301 + x, 107 + y), px(x, y)) << x << "," << y;
    EXPECT_EQ(px(300, 107), 0);
    EXPECT_EQ(px(363, 107), 0);
    EXPECT_EQ(px(301, 140), 0);
}

TEST(ImageBlocks, RasterOperationsCombineColourNumbers) {
    struct Case {
        int op, screen, block, result;
    };
    open(kVGA);
    for (const Case& c : {Case{graph::kCopyPut, 0x6, 0xA, 0xA}, Case{graph::kXorPut, 0x6, 0xA, 0xC},
                          Case{graph::kOrPut, 0x6, 0xA, 0xE}, Case{graph::kAndPut, 0x6, 0xA, 0x2},
                          Case{graph::kNotPut, 0x6, 0xA, 0x5}}) {
        auto b = solidBlock(3, 2, c.block);
        graph::setFillStyle(graph::kSolidFill, c.screen);
        graph::bar(10, 10, 12, 11);
        graph::putImage(10, 10, b, c.op);
        EXPECT_EQ(area(9, 9, 13, 12), std::string(".....\n.XXX.\n.XXX.\n.....\n")
                                          .replace(7, 3, 3, "0123456789ABCDEF"[c.result])
                                          .replace(13, 3, 3, "0123456789ABCDEF"[c.result]))
            << "op " << c.op;
        graph::clearDevice();
    }
    open(kHerc);  // two colours: not turns 0 into 1 and 1 into 0
    auto ones = solidBlock(2, 1, 1);
    graph::putPixel(5, 5, 1);
    graph::putImage(4, 5, ones, graph::kNotPut);
    EXPECT_EQ(area(3, 5, 6, 5), "....\n");
    graph::putImage(4, 5, ones, graph::kXorPut);
    EXPECT_EQ(area(3, 5, 6, 5), ".11.\n");
}

TEST(ImageBlocks, XorTwiceRestoresAndAndMasks) {
    open(kEGA);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) graph::putPixel(x, y, (x ^ y) & 15);
    const auto before = page();
    std::vector<uint8_t> sprite = grab(3, 5, 13, 15);  // 11 x 11 of many colours
    graph::putImage(30, 20, sprite, graph::kXorPut);
    EXPECT_NE(page(), before);
    graph::putImage(30, 20, sprite, graph::kXorPut);
    EXPECT_EQ(page(), before);
    // A mask of colour 8 keeps only bit 3 of what lies under it.
    auto mask = solidBlock(4, 4, 8);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) graph::putPixel(x, y, (x ^ y) & 15);
    graph::putImage(20, 20, mask, graph::kAndPut);
    for (int y = 20; y < 24; ++y)
        for (int x = 20; x < 24; ++x) EXPECT_EQ(px(x, y), ((x ^ y) & 15) & 8);
    EXPECT_EQ(px(24, 20), (24 ^ 20) & 15);
}

TEST(ImageBlocks, PartsOffTheScreenReadAsZeroAndAreNotDrawn) {
    open(kEGA);
    graph::putPixel(0, 0, 9);
    auto b = grab(-2, -1, 1, 0);  // 4 x 2, pixel (0,0) at (2,1)
    ASSERT_EQ(b.size(), 4u + 2 * 4 + 2);
    EXPECT_EQ(b[4 + 4 + 0], 0x20);  // second row, plane 3
    EXPECT_EQ(b[4 + 4 + 3], 0x20);  // second row, plane 0
    EXPECT_EQ(b[4 + 4 + 1], 0);
    EXPECT_EQ(b[4], 0);

    graph::clearDevice();
    auto solid = solidBlock(20, 10, 7);
    graph::putImage(630, 345, solid, graph::kCopyPut);
    graph::putImage(-15, -8, solid, graph::kCopyPut);
    graph::putImage(INT_MAX, INT_MIN, solid, graph::kCopyPut);
    graph::putImage(INT_MIN, INT_MAX, solid, graph::kCopyPut);
    Box lower{630, 345, 639, 349}, upper{0, 0, 4, 1};
    int count = 0;
    for (int y = 0; y < 350; ++y)
        for (int x = 0; x < 640; ++x)
            if (px(x, y)) {
                ++count;
                const bool inLower = x >= lower.left && y >= lower.top;
                const bool inUpper = x <= upper.right && y <= upper.bottom;
                ASSERT_TRUE(inLower || inUpper) << x << "," << y;
            }
    EXPECT_EQ(count, 10 * 5 + 5 * 2);
}

TEST(ImageBlocks, DamagedBlocksDrawOnlyTheRowsTheyHold) {
    open(kEGA);
    auto full = solidBlock(16, 10, 12);
    // The header says 10 rows of 4 plane rows of 2 bytes; keep three rows and half a fourth.
    std::vector<uint8_t> cut(full.begin(), full.begin() + 4 + 3 * 8 + 5);
    graph::putImage(5, 5, cut, graph::kCopyPut);
    EXPECT_EQ(ink(), (Box{5, 5, 20, 7}));
    graph::clearDevice();
    // A header that claims the largest sizes, with hardly any bytes behind it.
    std::vector<uint8_t> huge = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    graph::putImage(0, 0, huge, graph::kCopyPut);
    graph::putImage(0, 0, huge.data(), 3, graph::kCopyPut);
    graph::putImage(0, 0, nullptr, 100, graph::kCopyPut);
    EXPECT_EQ(ink().right, -1);
    // Wider than the screen: one complete row (8192 bytes a plane row) is drawn, clipped.
    std::vector<uint8_t> wide(4 + 4 * 8192, 0xFF);
    wide[2] = 5, wide[3] = 0;
    graph::putImage(-100, 3, wide, graph::kCopyPut);
    EXPECT_EQ(ink(), (Box{0, 3, 639, 3}));
    graph::putImage(0, 0, full, 9);
    EXPECT_EQ(graph::graphResult(), graph::grError);
}

TEST(ImageBlocks, PutIsClippedToTheViewport) {
    open(kVGA);
    auto solid = solidBlock(10, 10, 14);
    graph::setViewPort(100, 100, 104, 102, true);
    graph::putImage(-3, -4, solid, graph::kCopyPut);
    EXPECT_EQ(ink(), (Box{100, 100, 104, 102}));
}

TEST(ImageBlocks, RectanglesTooLargeForAHeaderHaveNoBlock) {
    open(kVGA);
    EXPECT_EQ(graph::imageSize(0, 0, 65535, 0), 4 * 8192u + 6);
    EXPECT_EQ(graph::imageSize(0, 0, 65536, 0), 0u);
    EXPECT_EQ(graph::imageSize(INT_MIN, INT_MIN, INT_MAX, INT_MAX), 0u);
    EXPECT_EQ(graph::imageSize(0, 0, 20000, 20000), 0u) << "over 64 MiB";
    EXPECT_TRUE(grab(INT_MIN, 0, INT_MAX, 0).empty());
    EXPECT_EQ(graph::imageSize(9, 9, 0, 0), graph::imageSize(0, 0, 9, 9));
}

}  // namespace
