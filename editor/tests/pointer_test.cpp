// The pointer, the keys and the menus: key steps outside and over the grid, Enter and
// Ctrl+Enter as the buttons, counts halved in a drop-down, one action per click.
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "editor/tests/editor_run.h"

namespace editor_test {
namespace {

struct Point {
    int x = -1, y = -1;
    bool operator==(const Point&) const = default;
};

// The cross pointer of colour 15 in the empty area left of the grid and above the palette
// (E): its reference point.
Point findCross(const Png& png) {
    for (int y = 16; y < 195; ++y)
        for (int x = 2; x < 225; ++x)
            if (allOf(png, x, y - 2, x + 4, y - 2, 15) && allOf(png, x + 2, y - 4, x + 2, y, 15))
                return {x, y};
    return {};
}

// The 1-based entry whose band is inverted in the open drop-down of column k; 0 for none.
int highlightedEntry(const Expected& d, const Png& png, int k, int n) {
    const int x = (k + 1) * d.menuPitch + 2 * d.sx - 2;
    for (int i = 1; i <= n; ++i)
        if (png.at(x, d.uy + 1 + (i - 1) * d.itemHeight + 2) == d.colours - 1 - d.highlight)
            return i;
    return 0;
}

TEST(Keys, StepsOutsideTheGrid) {
    Installation zb;
    Script s(kE);
    s.snap("home.png").key("Down").snap("down.png").key("Right").snap("right.png");
    s.key("Home").snap("home2.png").to(60, 18).snap("high.png").key("Down").snap("high2.png");
    s.quit();
    ASSERT_EQ(zb.run({"E", "abc"}, s).code, 0);
    EXPECT_EQ(findCross(zb.snap("home.png")), (Point{95, 144}));
    EXPECT_EQ(findCross(zb.snap("down.png")), (Point{95, 159}));    // 3 x 5
    EXPECT_EQ(findCross(zb.snap("right.png")), (Point{113, 159}));  // 3 x 6
    EXPECT_EQ(findCross(zb.snap("home2.png")), (Point{95, 144}));
    // Not below 2 x itemHeight: one item height.
    EXPECT_EQ(findCross(zb.snap("high.png")), (Point{60, 18}));
    EXPECT_EQ(findCross(zb.snap("high2.png")), (Point{60, 28}));
}

TEST(Keys, OverTheGridOnePixelAndEnterCtrlEnterAreTheButtons) {
    Installation zb;
    Script s(kE);
    s.toPixel(kE.gridX, kE.gridY, 0, 0).key("Right").key("Right").key("Enter");
    s.key("Down").key("Ctrl+Enter").key("PgDn").key("Enter").key("Ctrl+Left").key("Enter");
    s.to(kE.homeX, kE.homeY).snap("keys.png").quit();
    ASSERT_EQ(zb.run({"E", "abc"}, s).code, 0);
    const Png png = zb.snap("keys.png");
    std::map<std::pair<int, int>, int> painted;
    for (int j = 0; j < kE.iconH; ++j)
        for (int i = 0; i < kE.iconW; ++i)
            if (png.at(kE.pictureX + i, kE.pictureY + j) != 7)
                painted[{i, j}] = png.at(kE.pictureX + i, kE.pictureY + j);
    const std::map<std::pair<int, int>, int> expected = {
        {{2, 0}, 15}, {{2, 1}, 0}, {{3, 2}, 15}, {{2, 2}, 15}};
    EXPECT_EQ(painted, expected);
}

TEST(Menus, TitlesOpenTheirDropDownsAndCountsAreHalvedInThem) {
    Installation zb;
    Script s(kE);
    s.to(kE.menuPitch + 20, 5).snap("open.png");
    s.line("mouse 0 20").snap("halved.png");   // 10: the second entry
    s.line("mouse 0 1").snap("one.png");       // not halved, still the second
    s.key("Down").snap("key.png");             // one item height: the third
    s.line("mouse 0 30").snap("closed.png");   // below the entries: closed
    s.line("mouse -93 -50").snap("file.png");  // back onto the File title
    s.quit();
    ASSERT_EQ(zb.run({"E", "abc"}, s).code, 0);
    EXPECT_EQ(highlightedEntry(kE, zb.snap("open.png"), 1, 3), 1);
    EXPECT_EQ(highlightedEntry(kE, zb.snap("halved.png"), 1, 3), 2);
    EXPECT_EQ(highlightedEntry(kE, zb.snap("one.png"), 1, 3), 2);
    EXPECT_EQ(highlightedEntry(kE, zb.snap("key.png"), 1, 3), 3);
    const Png closed = zb.snap("closed.png");
    EXPECT_EQ(closed.at(2 * kE.menuPitch, kE.uy + 2), 7);  // the drop-down's place is background
    const Png file = zb.snap("file.png");
    EXPECT_EQ(highlightedEntry(kE, file, 0, 4), 1);
    EXPECT_EQ(file.at(2 * kE.menuPitch, kE.uy + 2), 7);
}

// A button held on Brush + carries it out once; each Enter is one click.
TEST(Menus, OneActionPerClick) {
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "Enter" : "held button");
        Installation zb;
        Script s(kE);
        s.choose(1, 3).nudge(0, 3);  // one click: brush 6
        if (enter) {
            s.key("Enter").key("Enter").nudge(0, 6);
        } else {
            s.hold().line("wait 100").line("mouse 0 0").line("wait 100").release().nudge(0, 3);
        }
        s.leaveMenu(100);
        s.brush = enter ? 12 : 9;
        s.toPixel(kE.gridX, kE.gridY, 5, 5).press().to(kE.homeX, kE.homeY).snap("brush.png").quit();
        ASSERT_EQ(zb.run({"E", "abc"}, s).code, 0);
        const Png png = zb.snap("brush.png");
        const int n = enter ? 4 : 3;
        int painted = 0;
        for (int j = 0; j < kE.iconH; ++j)
            for (int i = 0; i < kE.iconW; ++i)
                painted += png.at(kE.pictureX + i, kE.pictureY + j) == 15;
        EXPECT_EQ(painted, n * n);
        EXPECT_EQ(png.at(kE.pictureX + 5, kE.pictureY + 5), 15);
        EXPECT_EQ(png.at(kE.pictureX + 5 + n - 1, kE.pictureY + 5 - n + 1), 15);
    }
}

TEST(Menus, FileEntriesNameTheMode) {
    // The drop-down is wide enough for each mode's entries and shows them (ink in each band).
    for (const char* mode : {"abc", "APP", "SUB", "CUR", "abcd"}) {
        SCOPED_TRACE(mode);
        Installation zb;
        Script s(kV);
        s.to(20, 5).snap("file.png").quit();
        ASSERT_EQ(zb.run({"V", mode}, s).code, 0);
        const Png png = zb.snap("file.png");
        for (int i = 2; i <= 4; ++i) {
            const int top = kV.uy + 1 + (i - 1) * kV.itemHeight;
            EXPECT_GT(countOf(png, 3 * kV.sx, top, kV.menuPitch, top + kV.itemHeight - 1, 0), 30);
        }
    }
}

}  // namespace
}  // namespace editor_test

namespace editor_test {
namespace {

// Without a mouse: the keys reach the menu bar, step through the entries, and Enter chooses;
// along the bar the Quit field leaves without writing.
TEST(Keys, KeyboardAloneSavesAndQuits) {
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "quit");
        Installation zb;
        std::vector<std::string> keys;
        for (int k = 0; k < 4; ++k) keys.push_back("key Left");  // 95 to 23, 18 a step
        for (int k = 0; k < 9; ++k) keys.push_back("key Up");    // 15 a step, then into the bar
        if (save) {
            keys.insert(keys.end(), {"key Down", "key Down", "key Down", "key Enter", "key F10"});
        } else {  // right under the bar, up onto Quit; Enter there ends the editor (no F10)
            for (int k = 0; k < 22; ++k) keys.push_back("key Right");
            keys.insert(keys.end(), {"key Up", "key Enter"});
        }
        const Result r = zb.run({"E", "abc"}, keys);
        EXPECT_EQ(r.code, 0) << r.err;
        if (save) {
            EXPECT_EQ(zb.readBytes("ABCE.ICN").size(), 1062u);
        } else {
            EXPECT_TRUE(zb.files().empty());
        }
    }
}

}  // namespace
}  // namespace editor_test
