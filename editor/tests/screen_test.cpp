// The screen as the start-up builds it, on all four displays, against the layout tables: menu
// bar, background, palette, panel, grid, picture, file name, pointer; and the drop-downs.
#include <gtest/gtest.h>

#include "editor/tests/editor_run.h"

namespace editor_test {
namespace {

int maxColour(const Expected& d) {
    return d.colours - 1;
}

TEST(Screen, RegionsStandWhereTheTablesPutThem) {
    for (const Expected* dp : kAll) {
        const Expected& d = *dp;
        SCOPED_TRACE(std::string(1, d.letter));
        Installation zb;
        Script s(d);
        s.snap("start.png").quit();
        ASSERT_EQ(zb.run({std::string(1, d.letter), "abc"}, s).code, 0);
        const Png png = zb.snap("start.png");
        ASSERT_EQ(png.width, d.maxX + 1);
        ASSERT_EQ(png.height, d.maxY + 1);
        std::string where;
        // Menu bar, the black gap under it, the background from its top.
        EXPECT_TRUE(allOf(png, 0, 0, d.maxX, 0, 1, &where)) << where;
        EXPECT_EQ(png.at(d.maxX, d.menuBarBottom), 1);
        for (int y = d.menuBarBottom + 1; y < d.backgroundTop; ++y) EXPECT_EQ(png.at(d.maxX, y), 0);
        for (int x : {0, 1, d.maxX})
            EXPECT_EQ(png.at(x, d.backgroundTop), backgroundAt(d, x, d.backgroundTop));
        EXPECT_EQ(png.at(d.maxX, d.maxY), backgroundAt(d, d.maxX, d.maxY));
        // The titles, in the highlight colour (black on G and H), start at ux.
        const int titleColour = d.colours == 16 ? d.highlight : 0;
        EXPECT_GT(countOf(png, d.ux, 0, d.maxX, d.menuBarBottom, titleColour), 100);
        EXPECT_EQ(countOf(png, 0, 0, d.ux - 1, d.menuBarBottom, titleColour), 0);
        // Palette: shadow, black frame, swatch r * c + k.
        EXPECT_EQ(png.at(d.paletteX - 3, d.paletteY + 2 * d.uy + 2), d.shadow);
        EXPECT_EQ(png.at(d.paletteX, d.paletteY), 0);
        EXPECT_EQ(png.at(d.paletteX + d.swatches * d.ux, d.paletteY + 2 * d.uy), 0);
        for (int r = 0; r < 2; ++r)
            for (int k = 0; k < d.swatches; ++k) {
                const int left = d.paletteX + k * d.ux + 1, top = d.paletteY + r * d.uy + 1;
                EXPECT_TRUE(allOf(png, left, top, left + d.ux - 2, top + d.uy - 2,
                                  r * d.swatches + k, &where))
                    << "swatch " << r << "," << k << " " << where;
            }
        // Panel: shadow, frame, dividers, body.
        const int px = d.panelX, py = d.panelY, lh = d.lineHeight;
        EXPECT_EQ(png.at(px - 3, py + d.panelH + 2), d.shadow);
        EXPECT_EQ(png.at(px, py), 0);
        EXPECT_EQ(png.at(px + d.panelW, py + d.panelH), 0);
        for (int y : {2 * lh, 5 * lh, 8 * lh})
            EXPECT_TRUE(allOf(png, px, py + y, px + d.panelW, py + y, 0, &where)) << where;
        EXPECT_EQ(png.at(px + d.panelW - 2, py + 3 * lh), d.panelColour);
        // Colour boxes: left and right colour inside a black frame.
        const int left = d.colours == 16 ? 15 : 0, right = d.colours == 16 ? 0 : 1;
        const int boxTop = py + 2 * d.uy + 4 * d.sy;
        EXPECT_TRUE(allOf(png, px + d.ux + 8 * d.sx, boxTop, px + 2 * d.ux + 8 * d.sx, boxTop + lh,
                          left, &where))
            << where;
        EXPECT_EQ(png.at(px + d.ux + 8 * d.sx - 1, boxTop - 1), 0);
        EXPECT_TRUE(allOf(png, px + 5 * d.ux + d.sx, boxTop, px + 6 * d.ux + d.sx, boxTop + lh,
                          right, &where))
            << where;
        // Brush indicator: a 3-pixel square in the left colour with a contrasting rim.
        const int xb = px + 6 * d.ux - 4 * d.sx, yb = py + lh;
        EXPECT_TRUE(allOf(png, xb, yb - 1, xb + 3, yb + 1, left, &where)) << where;
        EXPECT_EQ(png.at(xb - 1, yb), left == 0 ? maxColour(d) : 0);
        // The grid's black border and the empty picture of background fill in grid and picture.
        const int gr = d.gridX + 3 * (d.iconW - 1) + 4, gb = d.gridY + 3 * (d.iconH - 1) + 4;
        EXPECT_TRUE(allOf(png, d.gridX - 1, d.gridY - 1, gr, d.gridY - 1, 0, &where)) << where;
        EXPECT_TRUE(allOf(png, d.gridX - 1, gb - 1, gr, gb, 0, &where)) << where;
        EXPECT_TRUE(allOf(png, gr - 1, d.gridY - 1, gr, gb, 0, &where)) << where;
        for (int j = 0; j < d.iconH; ++j)
            for (int i = 0; i < d.iconW; ++i) {
                const int colour = backgroundAt(d, d.pictureX + i, d.pictureY + j);
                ASSERT_EQ(png.at(d.pictureX + i, d.pictureY + j), colour) << i << "," << j;
                ASSERT_TRUE(squareIs(png, d.gridX, d.gridY, i, j, colour)) << i << "," << j;
            }
        // The file name: black, and again one pixel right and up in the highest colour.
        const int fy = d.fileNameY;
        EXPECT_GT(countOf(png, d.fileNameX, fy - 4, d.fileNameX + 8 * 8, fy + 3, 0), 20);
        EXPECT_GT(
            countOf(png, d.fileNameX + 1, fy - 5, d.fileNameX + 8 * 8 + 1, fy + 2, maxColour(d)),
            20);
        // The pointer at home, a cross outside the grid.
        const int hx = d.homeX, hy = d.homeY, pc = png.at(hx, hy - 2);
        EXPECT_TRUE(allOf(png, hx, hy - 2, hx + 4, hy - 2, pc, &where)) << where;
        EXPECT_TRUE(allOf(png, hx + 2, hy - 4, hx + 2, hy, pc, &where)) << where;
        if (d.colours == 16) {
            EXPECT_EQ(pc, 15);
        }
    }
}

// Entry 1 of the File drop-down, highlighted (inverted): its text's lowest row stands at
// menuY0 + itemHeight - text drop - 1, two pixels higher on V than the formula gives on E.
TEST(Screen, DropDownsOpenUnderTheirTitles) {
    for (const Expected* dp : kAll) {
        const Expected& d = *dp;
        SCOPED_TRACE(std::string(1, d.letter));
        Installation zb;
        Script s(d);
        s.to(d.menuPitch + 20, 5).snap("draw.png").quit();
        ASSERT_EQ(zb.run({std::string(1, d.letter), "abc"}, s).code, 0);
        const Png png = zb.snap("draw.png");
        const int k = 1, menuY0 = d.uy + 1, n = 3;
        const int left = k * d.menuPitch + 2 * d.sx, right = (k + 1) * d.menuPitch + 2 * d.sx;
        const int bottom = menuY0 + n * d.itemHeight + 1;
        // Frame, shadow and the box in the highlight colour.
        EXPECT_EQ(png.at(left, menuY0 - 1), 0);
        EXPECT_EQ(png.at(right, bottom), 0);
        EXPECT_EQ(png.at(left - 3, bottom + 2), d.shadow);
        EXPECT_EQ(png.at(right - 2, bottom - 1), d.highlight);
        // The first entry's band is inverted: its box colour becomes maxColour - highlight.
        const int inverted = maxColour(d) - d.highlight;
        EXPECT_EQ(png.at(right - 2, menuY0 + 1), inverted);
        EXPECT_EQ(png.at(right - 2, menuY0 + d.itemHeight + 1), d.highlight);
        // The entry text: the lowest row holding ink of "Draw Mode" (no descenders).
        int lowest = -1;
        const int textColour = maxColour(d);  // black ink, inverted
        for (int y = menuY0; y < menuY0 + d.itemHeight; ++y)
            if (countOf(png, k * d.menuPitch + 3 * d.sx, y, right - 3, y, textColour) > 0)
                lowest = y;
        EXPECT_EQ(lowest, menuY0 + d.itemHeight - d.textDrop - 1);
    }
}

}  // namespace
}  // namespace editor_test
