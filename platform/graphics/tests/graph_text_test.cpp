#include <climits>

#include "platform/fonts/fonts.h"
#include "platform/graphics/tests/graph_fixture.h"

using namespace graph_testing;

namespace {

TEST(Text, MetricsOfTheThreeFonts) {
    open(kEGA);
    struct Case {
        int font, size;
        const char* text;
        int width, height;
    };
    for (const Case& c :
         {Case{graph::kDefaultFont, 1, "Labels On", 72, 8},
          Case{graph::kDefaultFont, 3, "AaB", 72, 24},
          Case{graph::kDefaultFont, 11, "A", 80, 80},  // sizes stop at 10
          Case{graph::kDefaultFont, 0, "A", 8, 8},     // and start at 1
          Case{graph::kTriplexFont, 4, "", 0, 22}, Case{graph::kTriplexFont, 1, "H", 14, 14},
          Case{graph::kSmallFont, 4, "H", 7, 8}, Case{graph::kSmallFont, 10, "HH", 58, 30}}) {
        graph::setTextStyle(c.font, graph::kHorizDir, c.size);
        EXPECT_EQ(graph::textWidth(c.text), c.width)
            << c.font << " size " << c.size << " " << c.text;
        EXPECT_EQ(graph::textHeight(c.text), c.height) << c.font << " size " << c.size;
    }
    // A stroked text is as wide as its glyphs together.
    graph::setTextStyle(graph::kTriplexFont, graph::kHorizDir, 4);
    EXPECT_EQ(graph::textWidth("12:05"), graph::textWidth("12") + graph::textWidth(":05"));
    // A text wider than an int can count is as wide as the largest int.
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 10);
    EXPECT_EQ(graph::textWidth(std::string(30'000'000, 'W')), INT_MAX);
}

TEST(Text, BitmapGlyphsSitInTheirCellsAsJustified) {
    open(kEGA);
    graph::setColor(12);
    graph::outTextXY(10, 20, "L");
    EXPECT_EQ(area(10, 20, 17, 27),
              ".C......\n.C......\n.C......\n.C......\n.C......\n.C......\n.CCCCC..\n........\n");
    graph::clearDevice();
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 2);
    graph::outTextXY(0, 0, "-");  // row 3 of the glyph, columns 1..5, each pixel 2 x 2
    EXPECT_EQ(area(0, 5, 15, 8),
              "................\n..CCCCCCCCCC....\n..CCCCCCCCCC....\n................\n");

    struct Case {
        int h, v;
        int left, top;  // of the 16 x 16 cell of "-" drawn at (100, 50)
    };
    for (const Case& c : {Case{graph::kLeftText, graph::kTopText, 100, 50},
                          Case{graph::kCenterText, graph::kCenterText, 92, 42},
                          Case{graph::kRightText, graph::kBottomText, 84, 35}}) {
        graph::clearDevice();
        graph::setTextJustify(c.h, c.v);
        graph::outTextXY(100, 50, "-");
        Box b = ink();
        EXPECT_EQ(b.left, c.left + 2) << c.h << "/" << c.v;
        EXPECT_EQ(b.right, c.left + 11) << c.h << "/" << c.v;
        EXPECT_EQ(b.top, c.top + 6) << c.h << "/" << c.v;
    }
}

// Whatever is drawn lies in the box of textWidth x textHeight at its justified place (the
// stroked fonts' descenders, bars and slashes apart); capitals of the stroked fonts stand on
// its last row (the baseline) and reach its top.
TEST(Text, InkAgreesWithTheMetrics) {
    open(kVGA);
    const char* texts[] = {"H", "HOLE", "Wide MW 0123", "J\\_|", "i.l!", "H x H"};
    for (int font : {graph::kDefaultFont, graph::kTriplexFont, graph::kSmallFont})
        for (int size = 1; size <= 10; ++size)
            for (const char* text : texts)
                for (int h : {graph::kLeftText, graph::kCenterText, graph::kRightText})
                    for (int v :
                         {int(graph::kTopText), int(graph::kCenterText), int(graph::kBottomText)}) {
                        SCOPED_TRACE(std::string(text) + " font " + std::to_string(font) +
                                     " size " + std::to_string(size) + " just " +
                                     std::to_string(h) + "/" + std::to_string(v));
                        graph::clearDevice();
                        graph::setTextStyle(font, graph::kHorizDir, size);
                        graph::setTextJustify(h, v);
                        const int w = graph::textWidth(text), ht = graph::textHeight(text);
                        const int x = 320, y = 240;
                        const int left = h == graph::kLeftText    ? x
                                         : h == graph::kRightText ? x - w
                                                                  : x - w / 2;
                        const int top = v == graph::kTopText      ? y
                                        : v == graph::kBottomText ? y - ht + 1
                                                                  : y - ht / 2;
                        graph::outTextXY(x, y, text);
                        Box b = ink();
                        ASSERT_GE(b.left, left);
                        ASSERT_LE(b.right, left + w - 1);
                        // Bars and slashes of the stroked fonts reach above the capitals.
                        if (font == graph::kDefaultFont || text[0] != 'J') {
                            ASSERT_GE(b.top, top);
                        }
                        if (font == graph::kDefaultFont) {
                            ASSERT_LE(b.bottom, top + ht - 1);
                        } else if (text[0] == 'H') {
                            // The small font's box has room for the dot of an i above them.
                            ASSERT_LE(b.top, top + (font == graph::kSmallFont ? 1 : 0));
                            ASSERT_EQ(b.bottom, top + ht - 1);
                        }
                    }
}

TEST(Text, CutAtTheViewportAndTheScreen) {
    open(kEGA);
    for (int font : {graph::kDefaultFont, graph::kTriplexFont, graph::kSmallFont}) {
        graph::setViewPort(0, 0, 639, 349, true);
        graph::clearDevice();
        graph::setTextStyle(font, graph::kHorizDir, 5);
        graph::outTextXY(95, 95, "Cut me");
        const auto whole = page();
        graph::clearDevice();
        graph::setViewPort(110, 100, 160, 115, true);
        graph::outTextXY(-15, -5, "Cut me");
        const auto cut = page();
        int inside = 0;
        for (int y = 0; y < 350; ++y)
            for (int x = 0; x < 640; ++x) {
                const bool in = x >= 110 && x <= 160 && y >= 100 && y <= 115;
                ASSERT_EQ(cut[y * 640 + x], in ? whole[y * 640 + x] : 0)
                    << font << " " << x << "," << y;
                inside += in && cut[y * 640 + x];
            }
        EXPECT_GT(inside, 0) << font;
        graph::setViewPort(0, 0, 639, 349, true);
        graph::outTextXY(INT_MAX, INT_MIN, "far away");
        graph::outTextXY(INT_MIN, 10, "far away");
        graph::outTextXY(630, 345, "Edge");
    }
}

TEST(Text, UnknownFontsAndDirectionsKeepTheStyle) {
    open(kEGA);
    graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
    const int w = graph::textWidth("abc");
    graph::setTextStyle(3, graph::kHorizDir, 4);
    EXPECT_EQ(graph::graphResult(), graph::grInvalidFont);
    graph::setTextStyle(graph::kTriplexFont, 1, 4);
    EXPECT_EQ(graph::graphResult(), graph::grError);
    EXPECT_EQ(graph::textWidth("abc"), w);
}

}  // namespace
