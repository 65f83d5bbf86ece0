#include <array>
#include <climits>

#include "platform/graphics/tests/graph_fixture.h"

using namespace graph_testing;

namespace {

TEST(Modes, EachDriverGivesItsScreenColoursAndPages) {
    struct Case {
        Display d;
        int pages;
    };
    for (const Case& c : {Case{kCGA, 1}, Case{kEGA, 2}, Case{kHerc, 2}, Case{kVGA, 1}}) {
        open(c.d);
        EXPECT_EQ(graph::getMaxX(), c.d.width - 1) << c.d.name;
        EXPECT_EQ(graph::getMaxY(), c.d.height - 1) << c.d.name;
        EXPECT_EQ(graph::getMaxColor(), c.d.colours - 1) << c.d.name;
        EXPECT_EQ(graph::pageCount(), c.pages) << c.d.name;
        EXPECT_EQ(graph::getColor(), c.d.colours - 1) << c.d.name;
        EXPECT_EQ(ink().right, -1) << c.d.name << ": pages start cleared";
    }
    graph::closeGraph();
}

TEST(Modes, UnknownDriversAndModesAreRefused) {
    open(kEGA);
    graph::initOffscreen(graph::kEGA, 7);
    EXPECT_EQ(graph::graphResult(), graph::grInvalidMode);
    EXPECT_EQ(graph::graphResult(), graph::grOk) << "reading the result resets it";
    graph::initOffscreen(5, 0);
    EXPECT_EQ(graph::graphResult(), graph::grInvalidDriver);
    EXPECT_EQ(graph::getMaxY(), 349) << "a refused mode leaves the old one";
    EXPECT_EQ(graph::registerDriver(graph::kHercMono), graph::kHercMono);
    EXPECT_LT(graph::registerDriver(2), 0);
    EXPECT_EQ(graph::registerFont(graph::kSmallFont), graph::kSmallFont);
    EXPECT_LT(graph::registerFont(3), 0);
}

TEST(Modes, DrawingWithoutGraphicsDoesNothing) {
    graph::closeGraph();
    graph::putPixel(1, 1, 1);
    graph::line(0, 0, 10, 10);
    graph::bar(0, 0, 10, 10);
    graph::outTextXY(0, 0, "x");
    std::vector<uint8_t> block;
    graph::getImage(0, 0, 3, 3, block);
    EXPECT_TRUE(block.empty());
    EXPECT_EQ(graph::getPixel(1, 1), 0);
    EXPECT_EQ(graph::test::activePagePixels(), nullptr);
}

TEST(Pixels, ColoursWrapToTheModeAndCoordinatesFollowTheViewport) {
    open(kCGA);
    graph::putPixel(3, 4, 3);  // two colours: 3 is colour 1
    EXPECT_EQ(px(3, 4), 1);
    open(kEGA);
    graph::putPixel(3, 4, 0x1C);
    EXPECT_EQ(px(3, 4), 0xC);
    graph::setViewPort(100, 50, 199, 99, true);
    graph::putPixel(2, 3, 9);
    EXPECT_EQ(px(102, 53), 9);
    EXPECT_EQ(graph::getPixel(2, 3), 9);
    EXPECT_EQ(graph::getPixel(-97, -46), 0xC) << "reading is not clipped to the viewport";
}

TEST(Pixels, OutsideTheViewportOrScreenNothingIsWritten) {
    open(kEGA);
    graph::setViewPort(10, 10, 19, 19, true);
    for (auto [x, y] : {std::pair{-1, 0},
                        {0, -1},
                        {10, 0},
                        {0, 10},
                        {INT_MIN, INT_MIN},
                        {INT_MAX, INT_MAX},
                        {INT_MAX, 0}})
        graph::putPixel(x, y, 15);
    EXPECT_EQ(ink().right, -1);
    graph::setViewPort(10, 10, 19, 19, false);
    graph::putPixel(-1, 0, 15);   // outside the viewport, on the screen
    graph::putPixel(-11, 0, 15);  // off the screen
    graph::putPixel(INT_MAX, 0, 15);
    EXPECT_EQ(px(9, 10), 15);
    EXPECT_EQ(graph::getPixel(-11, 0), 0);
    Box b = ink();
    EXPECT_EQ(b.left, 9);
    EXPECT_EQ(b.right, 9);
}

TEST(Lines, BothEndsAreDrawnAndSlopesRoundToTheNearestPixel) {
    open(kEGA);
    graph::setColor(5);
    graph::line(1, 1, 9, 4);
    EXPECT_EQ(area(0, 0, 10, 5),
              "...........\n"
              ".55........\n"
              "...55......\n"
              ".....555...\n"
              "........55.\n"
              "...........\n");
    graph::clearDevice();
    graph::line(4, 1, 4, 3);  // vertical, and a single point
    graph::line(7, 2, 7, 2);
    EXPECT_EQ(area(3, 0, 8, 4), "......\n.5....\n.5..5.\n.5....\n......\n");
}

TEST(Lines, ThickLinesLieAcrossTheirLongerDirectionAndStylesSkipPixels) {
    open(kEGA);
    graph::setLineStyle(graph::kSolidLn, 0, graph::kThickWidth);
    graph::line(1, 2, 6, 2);
    graph::line(9, 1, 10, 5);
    EXPECT_EQ(area(0, 0, 12, 6),
              ".............\n"
              ".FFFFFF.FFF..\n"
              ".FFFFFF.FFF..\n"
              ".FFFFFF..FFF.\n"
              ".........FFF.\n"
              ".........FFF.\n"
              ".............\n");
    graph::clearDevice();
    graph::setLineStyle(graph::kDottedLn, 0, graph::kNormWidth);  // 1100 1100 ...
    graph::line(0, 0, 9, 0);
    graph::setLineStyle(graph::kUserBitLn, 0xA000, graph::kNormWidth);
    graph::line(0, 1, 17, 1);
    EXPECT_EQ(area(0, 0, 17, 1), "FF..FF..FF........\nF.F.............F.\n");
    graph::setLineStyle(9, 0, graph::kNormWidth);
    EXPECT_EQ(graph::graphResult(), graph::grError);
}

TEST(Lines, XorTwiceRestoresAndClippingKeepsTheSamePixels) {
    open(kVGA);
    graph::setFillStyle(graph::kSolidFill, 6);
    graph::bar(0, 0, 639, 479);
    const auto before = page();
    graph::setWriteMode(graph::kXorPut);
    graph::setColor(3);
    for (int pass = 0; pass < 2; ++pass) {
        graph::line(-30, 17, 700, 400);
        graph::setLineStyle(graph::kSolidLn, 0, graph::kThickWidth);
        graph::line(320, -5, 100, 470);
        graph::setLineStyle(graph::kSolidLn, 0, graph::kNormWidth);
    }
    EXPECT_EQ(page(), before);

    // A line cut by the viewport keeps exactly the pixels it has without the viewport.
    graph::setWriteMode(graph::kCopyPut);
    graph::setBkColor(0);
    graph::clearDevice();
    graph::line(-1000, 3, 1500, 290);
    auto whole = page();
    graph::clearDevice();
    graph::setViewPort(200, 40, 399, 199, true);
    graph::line(-1200, -37, 1300, 250);  // the same line, viewport-relative
    const auto cut = page();
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool inside = x >= 200 && x <= 399 && y >= 40 && y <= 199;
            ASSERT_EQ(cut[y * 640 + x], inside ? whole[y * 640 + x] : 0) << x << "," << y;
        }
}

TEST(Lines, HugeCoordinatesAreClippedWithoutWalkingThem) {
    open(kHerc);
    graph::line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    graph::line(INT_MAX, INT_MIN, INT_MIN, INT_MAX);
    graph::line(INT_MIN, 100, INT_MAX, 100);
    graph::setLineStyle(graph::kSolidLn, 0, graph::kThickWidth);
    graph::line(-5, INT_MAX, -5, INT_MIN);
    graph::rectangle(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(px(100, 100), 1);
    EXPECT_EQ(px(200, 100), 1);
}

TEST(Rectangles, OutlineOnlyAndXorFlipsCornersOnce) {
    open(kEGA);
    graph::setColor(2);
    graph::rectangle(5, 3, 1, 1);  // corners in any order
    EXPECT_EQ(area(0, 0, 6, 4), ".......\n.22222.\n.2...2.\n.22222.\n.......\n");
    graph::setWriteMode(graph::kXorPut);
    graph::setColor(3);
    graph::rectangle(1, 1, 5, 3);
    EXPECT_EQ(area(0, 0, 6, 4), ".......\n.11111.\n.1...1.\n.11111.\n.......\n");
    graph::setLineStyle(graph::kSolidLn, 0, graph::kThickWidth);
    graph::rectangle(10, 10, 20, 16);
    graph::rectangle(10, 10, 20, 16);
    graph::setLineStyle(graph::kSolidLn, 0, graph::kNormWidth);
    graph::rectangle(1, 1, 5, 3);
    EXPECT_EQ(ink().right, 5);
    EXPECT_EQ(area(0, 0, 6, 4), ".......\n.22222.\n.2...2.\n.22222.\n.......\n");
}

TEST(Bars, PatternsAreAnchoredAtTheScreenOriginWhateverTheViewport) {
    open(kCGA);
    const uint8_t checker[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
    graph::setFillPattern(checker, 1);
    graph::setViewPort(3, 1, 639, 199, true);
    graph::bar(0, 0, 5, 2);  // screen (3,1)-(8,3): odd corner
    EXPECT_EQ(area(2, 0, 9, 4), "........\n.1.1.1..\n..1.1.1.\n.1.1.1..\n........\n");
    for (int y = 1; y <= 3; ++y)
        for (int x = 3; x <= 8; ++x) EXPECT_EQ(px(x, y), (x + y) % 2 == 0 ? 1 : 0);

    // Clear pattern bits take the background colour; the empty fill is all background.
    open(kEGA);
    graph::setBkColor(4);
    const uint8_t stripes[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0};
    graph::setFillPattern(stripes, 9);
    graph::bar(6, 0, 13, 0);
    graph::setFillStyle(graph::kEmptyFill, 9);
    graph::bar(0, 1, 2, 1);
    graph::setFillStyle(graph::kSolidFill, 7);
    graph::bar(5, 2, 3, 2);
    EXPECT_EQ(area(0, 0, 14, 2), "......44999944.\n444............\n...777.........\n");
    graph::setFillStyle(13, 1);
    EXPECT_EQ(graph::graphResult(), graph::grError);
}

TEST(Bars, ClippedToTheViewportAndTheScreen) {
    open(kVGA);
    graph::setViewPort(630, 470, 639, 479, true);
    graph::bar(-5, -5, INT_MAX, INT_MAX);
    EXPECT_EQ(ink(), (Box{630, 470, 639, 479}));
}

TEST(Viewport, RefusedWhenOffTheScreenAndClearedInTheBackground) {
    open(kEGA);
    graph::setFillStyle(graph::kSolidFill, 1);
    graph::bar(0, 0, 639, 349);
    for (auto r : {std::array{-1, 0, 10, 10}, {0, 0, 640, 10}, {0, 0, 10, 350}, {5, 0, 4, 10}}) {
        graph::setViewPort(r[0], r[1], r[2], r[3], true);
        EXPECT_EQ(graph::graphResult(), graph::grError);
    }
    graph::setViewPort(2, 1, 4, 2, true);
    graph::setBkColor(3);
    graph::clearViewPort();
    EXPECT_EQ(area(0, 0, 5, 3), "111111\n113331\n113331\n111111\n");
    graph::setBkColor(0);
    graph::clearDevice();
    EXPECT_EQ(ink().right, -1);
    graph::putPixel(0, 0, 5);
    EXPECT_EQ(px(2, 1), 5) << "clearing the device keeps the viewport";
}

TEST(Pages, DrawingGoesToTheActivePageOnly) {
    open(kEGA);
    graph::setActivePage(1);
    graph::putPixel(1, 1, 7);
    EXPECT_EQ(px(1, 1), 7);
    EXPECT_EQ(graph::test::visualPagePixels()[640 + 1], 0);
    graph::setVisualPage(1);
    EXPECT_EQ(graph::test::visualPagePixels()[640 + 1], 7);
    graph::setActivePage(0);
    EXPECT_EQ(px(1, 1), 0);
    open(kVGA);
    graph::setActivePage(1);  // VGA has one page: nothing changes
    graph::putPixel(1, 1, 7);
    EXPECT_EQ(graph::test::visualPagePixels()[640 + 1], 7);
}

}  // namespace
