// The drawing tools on the built editor: both buttons, brush sizes, the palette, Clear, Shift
// Image, Swap Colors, and what Save writes; Quit and F10 write nothing.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "editor/tests/editor_run.h"

namespace editor_test {
namespace {

std::string letter(const Expected& d) {
    return std::string(1, d.letter);
}
int planes(const Expected& d) {
    return d.colours == 16 ? 4 : 1;
}
int leftColour(const Expected& d) {
    return d.colours == 16 ? 15 : 0;
}
int rightColour(const Expected& d) {
    return d.colours == 16 ? 0 : 1;
}
// A pixel of row j whose background differs from `colour`, from column i on.
int columnShowing(const Expected& d, int i, int j, int colour) {
    while (backgroundAt(d, d.pictureX + i, d.pictureY + j) == colour) ++i;
    return i;
}

// The picture's pixels in a snapshot.
std::map<std::pair<int, int>, int> changed(const Expected& d, const Png& png) {
    std::map<std::pair<int, int>, int> changed;
    for (int j = 0; j < d.iconH; ++j)
        for (int i = 0; i < d.iconW; ++i) {
            const int c = png.at(d.pictureX + i, d.pictureY + j);
            if (c != backgroundAt(d, d.pictureX + i, d.pictureY + j)) changed[{i, j}] = c;
        }
    return changed;
}

TEST(Drawing, ButtonsPaintGridAndPictureAndSaveWritesTheBlock) {
    for (const Expected* dp : kAll) {
        const Expected& d = *dp;
        SCOPED_TRACE(letter(d));
        Installation zb;
        const int li = columnShowing(d, 2, 3, leftColour(d));
        const int ri = columnShowing(d, li + 2, 3, rightColour(d));
        Script s(d);
        s.toPixel(d.gridX, d.gridY, li, 3).press("left");
        s.toPixel(d.gridX, d.gridY, ri, 3).press("right");
        // Both buttons over the grid paint nothing: pressed outside, moved in and out again.
        s.to(d.gridX - 30, d.gridY + 20).hold("left").hold("right");
        s.toPixel(d.gridX, d.gridY, ri + 4, 5).toPixel(d.gridX, d.gridY, ri + 5, 5);
        s.to(d.gridX - 30, d.gridY + 20).release("left").release("right");
        s.snap("painted.png").choose(0, 4).quit();
        ASSERT_EQ(zb.run({letter(d), "abc"}, s).code, 0);
        const Png png = zb.snap("painted.png");
        const std::map<std::pair<int, int>, int> expected = {{{li, 3}, leftColour(d)},
                                                             {{ri, 3}, rightColour(d)}};
        EXPECT_EQ(changed(d, png), expected);
        EXPECT_TRUE(squareIs(png, d.gridX, d.gridY, li, 3, leftColour(d)));
        EXPECT_TRUE(squareIs(png, d.gridX, d.gridY, ri, 3, rightColour(d)));
        // Save: the block of exactly the picture, header W-1, H-1, planes 3..0.
        const std::vector<uint8_t> saved = zb.readBytes("ABC" + letter(d) + ".ICN");
        ASSERT_EQ(saved.size(), static_cast<size_t>(d.iconBytes));
        const auto colourAt = [&](int i, int j) {
            const auto it = expected.find({i, j});
            return it != expected.end() ? it->second
                                        : backgroundAt(d, d.pictureX + i, d.pictureY + j);
        };
        const std::vector<uint8_t> block = makeBlock(d.iconW, d.iconH, planes(d), colourAt);
        EXPECT_TRUE(std::equal(block.begin(), block.end() - 2, saved.begin()));
    }
}

TEST(Drawing, EgaIconHeaderAndRows) {
    Installation zb;
    Script s(kE);
    s.choose(0, 4).quit();
    ASSERT_EQ(zb.run({"E", "abc"}, s).code, 0);
    const std::vector<uint8_t> saved = zb.readBytes("ABCE.ICN");
    ASSERT_EQ(saved.size(), 1062u);
    EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 4),
              (std::vector<uint8_t>{0x3D, 0x00, 0x20, 0x00}));
    // Colour 7: planes 3 clear, 2, 1, 0 set; the two bits past 62 pixels are 0.
    EXPECT_EQ(saved[4], 0x00);
    EXPECT_EQ(saved[4 + 8], 0xFF);
    EXPECT_EQ(saved[4 + 7], 0x00);
    EXPECT_EQ(saved[4 + 8 + 7], 0xFC);
}

TEST(Drawing, BrushSizesAndTheirLimits) {
    struct Case {
        const Expected* d;
        int plus, minus;
        int n;  // pixels a side
    };
    const Case cases[] = {
        {&kE, 2, 0, 3}, {&kG, 5, 0, 3}, {&kV, 8, 0, 7}, {&kH, 6, 0, 5}, {&kE, 2, 4, 1}};
    for (const Case& c : cases) {
        const Expected& d = *c.d;
        SCOPED_TRACE(letter(d) + " +" + std::to_string(c.plus) + " -" + std::to_string(c.minus));
        Installation zb;
        Script s(d);
        int brush = 3;
        s.choose(1, 3);
        for (int k = 0; k < c.plus; ++k) {
            if (k > 0) s.press();
            if (brush < d.uy) brush += 3, s.nudge(0, 3);
        }
        if (c.minus > 0) {
            s.leaveMenu(d.uy + 1 + brush + 3 * d.itemHeight + 20);
            s.brush = brush;
            s.choose(1, 2);
            for (int k = 0; k < c.minus; ++k) {
                if (k > 0) s.press();
                if (brush > 3) brush -= 3, s.nudge(0, -3);
            }
        }
        s.leaveMenu(d.uy + 1 + brush + 3 * d.itemHeight + 20);
        s.brush = brush;
        // The brush's lower-left pixel under the pointer: (4, 8).
        const int colour = d.colours == 16 ? 15 : 0;
        s.toPixel(d.gridX, d.gridY, 4, 8).press().to(d.homeX, d.homeY).snap("brush.png").quit();
        ASSERT_EQ(zb.run({letter(d), "abc"}, s).code, 0);
        const Png png = zb.snap("brush.png");
        int painted = 0;
        for (int j = 0; j < d.iconH; ++j)
            for (int i = 0; i < d.iconW; ++i) {
                const bool inside = i >= 4 && i < 4 + c.n && j <= 8 && j > 8 - c.n;
                const int want = inside ? colour : backgroundAt(d, d.pictureX + i, d.pictureY + j);
                ASSERT_EQ(png.at(d.pictureX + i, d.pictureY + j), want) << i << "," << j;
                ASSERT_TRUE(squareIs(png, d.gridX, d.gridY, i, j, want)) << i << "," << j;
                painted += inside;
            }
        EXPECT_EQ(painted, c.n * c.n);
    }
}

TEST(Drawing, BrushAtThePicturesEdgeDropsWhatFallsOutside) {
    Installation zb;
    Script s(kE);
    s.choose(1, 3).press().nudge(0, 6).leaveMenu(90);
    s.brush = 9;
    s.toPixel(kE.gridX, kE.gridY, kE.iconW - 2, 1).press().snap("edge.png").quit();
    ASSERT_EQ(zb.run({"E", "abc"}, s).code, 0);
    const Png png = zb.snap("edge.png");
    const std::map<std::pair<int, int>, int> expected = {{{kE.iconW - 2, 0}, 15},
                                                         {{kE.iconW - 1, 0}, 15},
                                                         {{kE.iconW - 2, 1}, 15},
                                                         {{kE.iconW - 1, 1}, 15}};
    EXPECT_EQ(changed(kE, png), expected);
    // Nothing beyond the grid's border changed.
    EXPECT_TRUE(allOf(png, kE.gridX + 3 * kE.iconW, kE.gridY - 1, kE.gridX + 3 * kE.iconW + 1,
                      kE.gridY + 10, 0));
}

TEST(Drawing, PaletteSetsTheButtonsColours) {
    struct Case {
        const Expected* d;
        int row, column, button;  // swatch, and 1 left / 2 right
        int colour;
    };
    const Case cases[] = {{&kG, 1, 0, 1, 1},
                          {&kG, 0, 0, 2, 0},
                          {&kE, 1, 4, 1, 12},
                          {&kV, 0, 2, 2, 2},
                          {&kH, 1, 0, 1, 1}};
    for (const Case& c : cases) {
        const Expected& d = *c.d;
        SCOPED_TRACE(letter(d) + " swatch " + std::to_string(c.row) + "," +
                     std::to_string(c.column));
        Installation zb;
        Script s(d);
        const char* button = c.button == 1 ? "left" : "right";
        s.to(d.paletteX + c.column * d.ux + d.ux / 2, d.paletteY + c.row * d.uy + d.uy / 2)
            .press(button);
        const int i = columnShowing(d, 3, 4, c.colour);
        s.toPixel(d.gridX, d.gridY, i, 4).press(button).snap("picked.png").quit();
        ASSERT_EQ(zb.run({letter(d), "abc"}, s).code, 0);
        const Png png = zb.snap("picked.png");
        EXPECT_EQ(png.at(d.pictureX + i, d.pictureY + 4), c.colour);
        // The colour box of that button shows it.
        const int boxX = d.panelX + (c.button == 1 ? d.ux + 8 * d.sx : 5 * d.ux + d.sx);
        const int boxY = d.panelY + 2 * d.uy + 4 * d.sy;
        EXPECT_TRUE(allOf(png, boxX, boxY, boxX + d.ux, boxY + d.lineHeight, c.colour));
    }
}

TEST(Drawing, ClearShiftAndSwap) {
    // E: paint a pixel, Swap Colors (white to black), Shift Image right, Clear.
    Installation zb;
    Script s(kE);
    s.toPixel(kE.gridX, kE.gridY, 10, 10).press().toPixel(kE.gridX, kE.gridY, 0, 0).press();
    s.snap("painted.png");
    s.choose(3, 2).snap("swapped.png");
    s.entry(1).key("Right").snap("shifted.png");
    s.leaveMenu(100).choose(0, 1).snap("cleared.png").quit();
    ASSERT_EQ(zb.run({"E", "abc"}, s).code, 0);
    using Pixels = std::map<std::pair<int, int>, int>;
    EXPECT_EQ(changed(kE, zb.snap("painted.png")), (Pixels{{{10, 10}, 15}, {{0, 0}, 15}}));
    EXPECT_EQ(changed(kE, zb.snap("swapped.png")), (Pixels{{{10, 10}, 0}, {{0, 0}, 0}}));
    // One step right: the background comes in at the left.
    const Png shifted = zb.snap("shifted.png");
    EXPECT_EQ(changed(kE, shifted), (Pixels{{{11, 10}, 0}, {{1, 0}, 0}}));
    EXPECT_TRUE(squareIs(shifted, kE.gridX, kE.gridY, 11, 10, 0));
    EXPECT_TRUE(squareIs(shifted, kE.gridX, kE.gridY, 10, 10, 7));
    EXPECT_TRUE(changed(kE, zb.snap("cleared.png")).empty());
    EXPECT_TRUE(squareIs(zb.snap("cleared.png"), kE.gridX, kE.gridY, 11, 10, 7));
}

TEST(Drawing, TwoColourShiftKeepsThePhaseAndSwapDoesNothing) {
    Installation zb;
    Script s(kG);
    const int i = columnShowing(kG, 10, 5, 0);
    s.toPixel(kG.gridX, kG.gridY, i, 5).press().snap("painted.png");
    s.choose(3, 2).snap("swapped.png").entry(1).key("Right").snap("shifted.png");
    s.entry(1).key("x").snap("ignored.png").leaveMenu(60).choose(0, 1).snap("cleared.png").quit();
    ASSERT_EQ(zb.run({"G", "abc"}, s).code, 0);
    using Pixels = std::map<std::pair<int, int>, int>;
    EXPECT_EQ(changed(kG, zb.snap("painted.png")), (Pixels{{{i, 5}, 0}}));
    EXPECT_EQ(changed(kG, zb.snap("swapped.png")), (Pixels{{{i, 5}, 0}}));
    // Two pixels right; the two columns that come in are background in phase.
    EXPECT_EQ(changed(kG, zb.snap("shifted.png")), (Pixels{{{i + 2, 5}, 0}}));
    EXPECT_EQ(changed(kG, zb.snap("ignored.png")), (Pixels{{{i + 2, 5}, 0}}));
    EXPECT_TRUE(changed(kG, zb.snap("cleared.png")).empty());
}

// Quit also ends the editor when the button is still held from the entry it carried out.
TEST(Leaving, QuitAndF10WriteNothing) {
    for (const std::string way : {"Quit", "F10", "Quit while held"}) {
        SCOPED_TRACE(way);
        Installation zb;
        zb.writeBytes("ABCE.ICN", std::vector<uint8_t>(1062, 0x11));
        Script s(kE);
        s.toPixel(kE.gridX, kE.gridY, 3, 3).press().choose(0, 1);  // painted, then cleared
        if (way == "F10") {
            s.quit();
        } else if (way == "Quit") {
            s.to(kE.maxX - 9 * kE.ux + 20, 5).press();
        } else {
            s.hold().to(kE.maxX - 9 * kE.ux + 20, 5).line("wait 100").release();
        }
        const Result r = zb.run({"E", "abc"}, s);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(zb.files(), std::vector<std::string>{"ABCE.ICN"});
        EXPECT_EQ(zb.readBytes("ABCE.ICN"), std::vector<uint8_t>(1062, 0x11));
    }
}

}  // namespace
}  // namespace editor_test
