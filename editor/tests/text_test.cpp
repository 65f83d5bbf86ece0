// The text tool on the built editor: each style and size drawn as the graphics library draws
// it, the shadow, Backspace back to the line's start, Enter, the 21st character, text at the
// picture's edge, the Text menu's limits and the Shadow entry's name.
#include <gtest/gtest.h>

#include <string>

#include "editor/tests/editor_run.h"
#include "platform/graphics/graph.h"

namespace editor_test {
namespace {

struct Glyph {
    std::string text;
    int i, j;  // lower-left picture pixel
    int colour;
};

// The picture as the graphics library draws `glyphs` into an empty E or V picture (colour 7),
// clipped to the picture.
std::vector<int> expected16(const Expected& d, int style, int size,
                            const std::vector<Glyph>& glyphs) {
    graph::initOffscreen(d.letter == 'E' ? graph::kEGA : graph::kVGA,
                         d.letter == 'E' ? graph::kEGAHi : graph::kVGAHi);
    graph::setFillStyle(graph::kSolidFill, 7);
    graph::bar(0, 0, d.iconW - 1, d.iconH - 1);
    graph::setViewPort(0, 0, d.iconW - 1, d.iconH - 1, true);
    graph::setTextStyle(style, graph::kHorizDir, size);
    graph::setTextJustify(graph::kLeftText, graph::kBottomText);
    for (const Glyph& g : glyphs) {
        graph::setColor(g.colour);
        graph::outTextXY(g.i, g.j, g.text);
    }
    std::vector<int> pixels;
    for (int j = 0; j < d.iconH; ++j)
        for (int i = 0; i < d.iconW; ++i) pixels.push_back(graph::getPixel(i, j));
    graph::closeGraph();
    return pixels;
}

int textWidth(int style, int size, const std::string& text) {
    graph::initOffscreen(graph::kEGA, graph::kEGAHi);
    graph::setTextStyle(style, graph::kHorizDir, size);
    const int width = graph::textWidth(text);
    graph::closeGraph();
    return width;
}

std::vector<int> picture(const Expected& d, const Png& png) {
    std::vector<int> pixels;
    for (int j = 0; j < d.iconH; ++j)
        for (int i = 0; i < d.iconW; ++i) pixels.push_back(png.at(d.pictureX + i, d.pictureY + j));
    return pixels;
}

// Text mode, then Text Style `styleSteps` times and Text Size + `larger` times; the pointer
// left outside the menu at (x, y).
void textSettings(Script& s, const Expected& d, int styleSteps, int larger) {
    s.choose(2, 1);
    for (int k = 0; k < styleSteps; ++k) s.entry(2);
    for (int k = 0; k < larger; ++k) s.entry(5);
    s.leaveMenu(d.uy + 1 + 6 * d.itemHeight + 10);
}

TEST(Text, EveryStyleAndSizeAsTheLibraryDrawsIt) {
    struct Case {
        const Expected* d;
        int steps;  // Text Style from the start style 2
        int style, size, larger;
    };
    const Case cases[] = {
        {&kE, 1, 0, 1, 0}, {&kE, 1, 0, 3, 2}, {&kE, 2, 1, 4, 0},
        {&kE, 2, 1, 5, 1}, {&kE, 0, 2, 4, 0}, {&kE, 0, 2, 10, 6},
        {&kV, 1, 0, 2, 1}, {&kV, 0, 2, 7, 3}, {&kV, 2, 1, 1, -1},
    };
    for (const Case& c : cases) {
        const Expected& d = *c.d;
        SCOPED_TRACE(std::string(1, d.letter) + " style " + std::to_string(c.style) + " size " +
                     std::to_string(c.size));
        Installation zb;
        Script s(d);
        if (c.larger >= 0) {
            textSettings(s, d, c.steps, c.larger);
        } else {  // Text Size - from 4 down to 1
            textSettings(s, d, c.steps, 0);
            s.choose(2, 4).entry(4).entry(4).entry(4).leaveMenu(d.uy + 1 + 6 * d.itemHeight + 10);
        }
        // The text's lower-left corner: picture pixel (pointerX - gridX) div 3,
        // (pointerY - gridY) div 3 + 2, here (3, 5).
        s.to(d.gridX + 9, d.gridY + 9).press().line("type Aq").key("Esc").aside();
        s.snap("text.png").quit();
        ASSERT_EQ(zb.run({std::string(1, d.letter), "abc"}, s).code, 0);
        const int first = textWidth(c.style, c.size, "A");
        const std::vector<int> want =
            expected16(d, c.style, c.size, {{"A", 3, 5, 15}, {"q", 3 + first, 5, 15}});
        const Png png = zb.snap("text.png");
        EXPECT_EQ(picture(d, png), want);
        // Every glyph pixel is in the grid too, the descender of q included.
        for (int j = 0; j < d.iconH; ++j)
            for (int i = 0; i < d.iconW; ++i)
                ASSERT_TRUE(squareIs(png, d.gridX, d.gridY, i, j,
                                     want[static_cast<size_t>(j * d.iconW + i)]))
                    << i << "," << j;
    }
}

TEST(Text, FirstCharacterAtTheTablesPlace) {
    // E, style 0 size 1, pointer at gridX + 30, gridY + 15: an 8x8 glyph with its lower-left
    // corner at picture pixel (10, 7); the next one 24 screen pixels (8 picture pixels) on.
    Installation zb;
    Script s(kE);
    textSettings(s, kE, 1, 0);
    s.to(kE.gridX + 30, kE.gridY + 15).press().line("type HI").key("Esc").aside();
    s.snap("text.png").quit();
    ASSERT_EQ(zb.run({"E", "abc"}, s).code, 0);
    EXPECT_EQ(picture(kE, zb.snap("text.png")),
              expected16(kE, 0, 1, {{"H", 10, 7, 15}, {"I", 18, 7, 15}}));
}

TEST(Text, ShadowBackspaceAndEnter) {
    Installation zb;
    Script s(kE);
    textSettings(s, kE, 1, 0);
    s.choose(2, 3).snap("shadow_menu.png").leaveMenu(kE.uy + 1 + 6 * kE.itemHeight + 10);
    // Shadow on, left 15 and right 0: black at (i, j), white at (i + 1, j - 1).
    s.to(kE.gridX + 9, kE.gridY + 9).press().line("type ABC").key("Backspace").snap("two.png");
    s.line("type D").key("Enter").line("type E").key("Backspace").key("Backspace");
    s.aside().snap("after_enter.png").quit();
    ASSERT_EQ(zb.run({"E", "abc"}, s).code, 0);
    const auto shadowed = [](const std::string& text, int i) {
        return std::vector<Glyph>{{text, i, 5, 0}, {text, i + 1, 4, 15}};
    };
    std::vector<Glyph> two = shadowed("A", 3);
    const std::vector<Glyph> b = shadowed("B", 11);
    two.insert(two.end(), b.begin(), b.end());
    EXPECT_EQ(picture(kE, zb.snap("two.png")), expected16(kE, 0, 1, two));
    // D goes on after B; Enter closed that line, so Backspace takes back only E.
    std::vector<Glyph> three = two;
    const std::vector<Glyph> d = shadowed("D", 19);
    three.insert(three.end(), d.begin(), d.end());
    EXPECT_EQ(picture(kE, zb.snap("after_enter.png")), expected16(kE, 0, 1, three));
}

// Whether entry 3 of the Text drop-down shows `text` in ink of `colour`, as the library draws it.
bool entryThreeReads(const Png& png, const std::string& text, int colour) {
    const int x = 2 * kE.menuPitch + 3 * kE.sx, base = kE.uy + 1 + 3 * kE.itemHeight;
    graph::initOffscreen(graph::kEGA, graph::kEGAHi);
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kLeftText, graph::kBottomText);
    graph::setColor(15);
    graph::outTextXY(x, base, text);
    bool same = true;
    for (int j = base - 7; j <= base; ++j)
        for (int i = x; i < x + 88; ++i)
            same = same && (png.at(i, j) == colour) == (graph::getPixel(i, j) == 15);
    graph::closeGraph();
    return same;
}

TEST(Text, ShadowEntryNamesWhatItWillDo) {
    Installation zb;
    Script s(kE);
    s.to(2 * kE.menuPitch + 20, 5).snap("on.png").choose(2, 3).snap("off.png");
    s.entry(3).snap("on_again.png").quit();
    ASSERT_EQ(zb.run({"E", "abc"}, s).code, 0);
    EXPECT_TRUE(entryThreeReads(zb.snap("on.png"), "Shadow On", 0));
    // Chosen: the entry under the pointer, highlighted (its ink inverted).
    EXPECT_TRUE(entryThreeReads(zb.snap("off.png"), "Shadow Off", 15));
    EXPECT_TRUE(entryThreeReads(zb.snap("on_again.png"), "Shadow On", 15));
}

TEST(Text, LimitsOfTheTextMenu) {
    // Style 0 on G stops at size 2: a bitmap glyph of 16 x 16; style 2 does not go below 4.
    Installation zb;
    Script s(kG);
    textSettings(s, kG, 1, 3);
    s.to(kG.gridX + 9, kG.gridY + 45).press().line("type H").key("Esc").aside();
    s.snap("g.png").quit();
    ASSERT_EQ(zb.run({"G", "abc"}, s).code, 0);
    const Png png = zb.snap("g.png");
    int left = kG.iconW, right = -1, top = kG.iconH, bottom = -1;
    for (int j = 0; j < kG.iconH; ++j)
        for (int i = 0; i < kG.iconW; ++i)
            if (png.at(kG.pictureX + i, kG.pictureY + j) !=
                backgroundAt(kG, kG.pictureX + i, kG.pictureY + j)) {
                left = std::min(left, i), right = std::max(right, i);
                top = std::min(top, j), bottom = std::max(bottom, j);
            }
    // "H" of the 8x8 font at size 2: 7 rows of ink doubled, columns 0..5 doubled at most.
    EXPECT_EQ(bottom, 17 - 2);
    EXPECT_EQ(bottom - top + 1, 14);
    EXPECT_LE(right - left + 1, 14);
}

TEST(Text, TextAtTheEdgeIsClippedToThePicture) {
    Installation zb;
    Script s(kE);
    textSettings(s, kE, 1, 2);  // bitmap size 3: 24 x 24 glyphs
    s.to(kE.gridX + 3 * (kE.iconW - 5), kE.gridY + 3 * (kE.iconH - 4)).press();
    s.line("type WWW").key("Esc").aside().snap("edge.png").quit();
    const Result r = zb.run({"E", "abc"}, s);
    ASSERT_EQ(r.code, 0);
    const Png png = zb.snap("edge.png");
    std::string where;
    // Right of the picture and below it: background as before.
    EXPECT_TRUE(allOf(png, kE.pictureX + kE.iconW, kE.pictureY - 2, kE.pictureX + kE.iconW + 80,
                      kE.pictureY + kE.iconH + 10, 7, &where))
        << where;
    EXPECT_TRUE(allOf(png, kE.pictureX - 5, kE.pictureY + kE.iconH, kE.pictureX + kE.iconW,
                      kE.pictureY + kE.iconH + 10, 7, &where))
        << where;
    EXPECT_EQ(picture(kE, png),
              expected16(kE, 0, 3, {{"WWW", kE.iconW - 5, kE.iconH - 4 + 2, 15}}));
}

// Typing moves the pointer on without the screen's limits: a line typed past the right edge
// leaves it beyond them, and the keys bring it back (no step is taken that leaves them).
TEST(Text, PointerTypedPastTheScreensEdgeComesBack) {
    Installation zb;
    Script s(kE);
    textSettings(s, kE, 1, 0);  // 8x8 glyphs: 24 screen pixels a character
    const int y = kE.gridY + 9;
    s.to(kE.gridX + 90, y).press().line("type ABCDEFGHIJKLMN").key("Esc").nudge(14 * 24, 0);
    for (int k = 0; k < 4; ++k) s.key("Left").nudge(-18, 0);
    s.snap("back.png").quit();
    ASSERT_EQ(zb.run({"E", "abc"}, s).code, 0);
    ASSERT_GT(kE.gridX + 90 + 14 * 24 + 3, kE.maxX - 5);  // the line ended beyond the limit
    const Png png = zb.snap("back.png");
    // The corner pointer at its place.
    EXPECT_TRUE(allOf(png, s.x(), y - 4, s.x(), y, 15));
    EXPECT_TRUE(allOf(png, s.x(), y, s.x() + 4, y, 15));
}

TEST(Text, TheTwentyFirstCharacterIsRefused) {
    Installation zb;
    Script s(kE);
    textSettings(s, kE, 1, 0);
    s.to(kE.gridX + 3, kE.gridY + 9).press().line("type abcdefghijklmnopqrstu").key("Esc");
    s.quit();
    const Result r = zb.run({"E", "abc"}, s);
    ASSERT_EQ(r.code, 0);
    int refusals = 0;
    for (const std::string& line : r.trace) refusals += line.rfind("tone 220 ", 0) == 0;
    EXPECT_EQ(refusals, 1);
}

}  // namespace
}  // namespace editor_test
