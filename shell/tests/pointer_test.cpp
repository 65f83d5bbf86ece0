// The pointer, the selection and the pull-down menu: double presses by the clock second,
// mouse speed, the pointer's limits, presses under the clock, and which items are dimmed.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/builds/zb_c.h"
#include "shell/builds/zb_g.h"
#include "shell/tests/shell_run.h"

namespace shell_test {
namespace {

const shell::DisplayLayout& kE = shell::kZbC.displays[0];

TEST(Selection, SecondPressWithinTheSameOrNextSecondLaunches) {
    Installation zb;
    zb.page("01", {{"B01S", "One"}});
    struct Case {
        std::string clock;
        int waitMs;
        bool launches;
    };
    const Case cases[] = {{"2024-01-08 10:00:10", 0, true},
                          {"2024-01-08 10:00:10", 1000, true},
                          {"2024-01-08 10:00:10", 2000, false},
                          {"2024-01-08 10:00:59", 1000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock + " +" + std::to_string(c.waitMs));
        // A press that only highlights again is followed by one in the same second.
        const Result r = zb.run("zb_c", {"E"},
                                {"key G", "key 1", "key Enter", "wait " + std::to_string(c.waitMs),
                                 "key Enter", "key Enter"},
                                c.clock);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.lines("tone 50 ").size(), c.launches ? 1u : 2u);  // the click of a highlight
    }
}

TEST(Selection, MousePressActsBeforeItsRelease) {
    Installation zb;
    zb.page("01", {{"B01S", "One"}});
    const Result r = zb.run("zb_c", {"E"},
                            {"wait 100", "snap plain.png", "key G", "key 1", "down left",
                             "snap pressed.png", "up left", "down left", "up left"});
    EXPECT_EQ(r.code, 1);
    // The click and the highlight come with the press, not with the next event.
    const auto tone = std::find_if(r.trace.begin(), r.trace.end(), [](const std::string& l) {
        return l.rfind("tone 50 ", 0) == 0;
    });
    const auto snap = std::find(r.trace.begin(), r.trace.end(), "snap pressed.png");
    EXPECT_LT(tone, snap);
    const Box c = SlotCell(kE, 1);
    EXPECT_FALSE(
        SameIn(zb.snap("plain.png"), zb.snap("pressed.png"), c.left, c.top, c.right, c.bottom));
}

// Where the pointer went: the box of what changed, less the arrow's own width.
int MovedRight(const Png& before, const Png& after) {
    const Box d = Difference(before, after);
    return d.empty() ? 0 : d.right - d.left - 6;
}

TEST(Pointer, MouseSpeedAndLimits) {
    Installation slow, fast;
    slow.page("01", {{"B01S", "One"}}, "AT100S");
    fast.page("01", {{"B01S", "One"}}, "AT100F");
    slow.run("zb_c", {"E"},
             {"wait 100", "snap a.png", "mouse 1 1", "snap b.png", "mouse 4 0", "snap c.png"});
    EXPECT_TRUE(Difference(slow.snap("a.png"), slow.snap("b.png")).empty());  // halved to 0
    EXPECT_EQ(MovedRight(slow.snap("b.png"), slow.snap("c.png")), 2);
    fast.run("zb_c", {"E"}, {"wait 100", "snap a.png", "mouse 3 0", "snap b.png"});
    EXPECT_EQ(MovedRight(fast.snap("a.png"), fast.snap("b.png")), 6);

    Installation zb;
    zb.page("01", {{"B01S", "One"}});
    zb.run("zb_c", {"E"},
           {"wait 100", "snap a.png", "mouse -1000 0", "snap b.png", "mouse 400 0", "mouse 0 -1000",
            "snap c.png", "mouse 0 -10", "snap d.png"});
    // Left past x = 5: the pointer stays where it was.
    EXPECT_TRUE(Difference(zb.snap("a.png"), zb.snap("b.png")).empty());
    // Up past y = 4 (right of the menu titles): it stops at 4, and stays there.
    const Png c = zb.snap("c.png");
    const Box lit = Difference(zb.snap("a.png"), c);
    EXPECT_EQ(lit.top, 4);
    EXPECT_TRUE(Difference(c, zb.snap("d.png")).empty());
}

TEST(Selection, PressUnderTheClockOnlyRemovesTheHighlight) {
    Installation zb;
    zb.page("01", {{"B01S", "One"}});
    zb.run("zb_c", {"E"},
           {"wait 100", "snap plain.png", "key G", "key 1", "key Enter", "snap lit.png", "key B",
            "key 4", "key Enter", "snap after.png"});
    const Box c = SlotCell(kE, 1);
    EXPECT_FALSE(
        SameIn(zb.snap("plain.png"), zb.snap("lit.png"), c.left, c.top, c.right, c.bottom));
    EXPECT_TRUE(
        SameIn(zb.snap("plain.png"), zb.snap("after.png"), c.left, c.top, c.right, c.bottom));
}

// How item k of pull-down column c looks: available, dimmed, and whether it is highlighted.
struct Look {
    bool dimmed, highlighted;
    bool operator==(const Look&) const = default;
};
Look ItemLook(const Png& png, const shell::DisplayLayout& l, int column, int item) {
    const int x = l.MenuLeft + column * l.MenuWidth + l.MenuWidth - 8;
    const int y = l.MenuTop + (item - 1) * l.LineHeight + 2;
    const int a = png.at(x, y), b = png.at(x + 1, y);
    // The face is yellow (14); dimming leaves every other pixel dark grey (8); a highlight
    // inverts both.
    return {a != b, a == 1 || b == 1 || a == 7 || b == 7};
}

std::vector<bool> Dimmed(const Png& png, int column, int items) {
    std::vector<bool> dimmed;
    for (int k = 1; k <= items; ++k) dimmed.push_back(ItemLook(png, kE, column, k).dimmed);
    return dimmed;
}

TEST(PullDown, ItemsDimmedByTheSelection) {
    Installation zb;
    zb.page("01", {{"B01S", "App"}, {"S02S", "Sub"}, {"B03S A", "Locked"}});
    // "C" and "D" put the pointer under the titles of columns 1 and 2; "0" moves it up into
    // the bar, which opens the column and pushes the pointer back under the bar.
    const std::vector<std::string> open = {"key C", "key 0", "snap c1.png",
                                           "key D", "key 0", "snap c2.png"};
    struct Case {
        std::vector<std::string> select;
        std::vector<bool> column1, column2;
    };
    const Case cases[] = {
        {{}, {false, true, true, true, true}, {true, true, true, true}},
        {{"key G", "key 1", "key Enter"},
         {true, false, false, false, false},
         {false, false, true, false}},
        {{"key G", "key 2", "key Enter"},
         {true, false, true, false, false},
         {false, true, true, false}},
        {{"key G", "key 3", "key Enter"},
         {true, false, false, false, false},
         {false, false, false, false}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        std::vector<std::string> script = {"wait 100"};
        script.insert(script.end(), c.select.begin(), c.select.end());
        script.insert(script.end(), open.begin(), open.end());
        zb.run("zb_c", {"E"}, script);
        EXPECT_EQ(Dimmed(zb.snap("c1.png"), 1, 5), c.column1);
        EXPECT_EQ(Dimmed(zb.snap("c2.png"), 2, 4), c.column2);
        if (n == 2) ExpectScreen(zb, "c2.png", "e_menu_application_selected");
    }
}

TEST(PullDown, PointerPushedBelowTheBarAndColumnsSwitch) {
    Installation zb;
    zb.page("01", {{"B01S", "App"}});
    zb.run("zb_c", {"E"},
           {"wait 100", "key A", "snap start.png", "key 0", "snap open.png", "key 0",
            "snap again.png", "key Down", "key Down", "snap third.png", "key 0", "snap pushed.png",
            "key B", "snap closed.png", "key 0", "snap other.png"});
    const Png open = zb.snap("open.png");
    // The first item is highlighted under the pushed pointer; the sprite is hidden.
    EXPECT_EQ(ItemLook(open, kE, 0, 1), (Look{false, true}));
    EXPECT_EQ(ItemLook(open, kE, 0, 2), (Look{false, false}));
    EXPECT_TRUE(Difference(open, zb.snap("again.png")).empty());
    EXPECT_EQ(ItemLook(zb.snap("third.png"), kE, 0, 3), (Look{false, true}));
    // Up into the bar again from the third line: back on the first, and so is the highlight.
    EXPECT_TRUE(Difference(open, zb.snap("pushed.png")).empty());
    // Sideways below the bar: column 0 closes and the sprite shows; column 1 opens only from
    // the bar.
    const Png closed = zb.snap("closed.png"), start = zb.snap("start.png");
    const int x0 = kE.MenuLeft;
    EXPECT_TRUE(SameIn(start, closed, x0 - 3, kE.MenuTop - 1, x0 + kE.MenuWidth, kE.MenuTop + 60));
    EXPECT_FALSE(Difference(start, closed).empty());  // the sprite, now in column 1
    EXPECT_EQ(ItemLook(zb.snap("other.png"), kE, 1, 1), (Look{false, true}));
    ExpectScreen(zb, "open.png", "e_menu_column0");
}

TEST(PullDown, TwoColourColumnZeroHasFourItems) {
    Installation zb;
    zb.page("01", {{"B01S", "App"}});
    zb.run("zb_g", {"G"}, {"wait 100", "key A", "key 0", "snap g.png"});
    const shell::DisplayLayout& g = shell::kZbG.displays[0];
    const Png png = zb.snap("g.png");
    const int x = g.MenuLeft + 60;
    // The box's bottom edge lies under the fourth line; below it the dithered background.
    EXPECT_EQ(png.at(x, g.MenuTop + 1 + 4 * g.LineHeight), 0);
    EXPECT_NE(png.at(x, g.MenuTop + 4 * g.LineHeight + 6),
              png.at(x + 1, g.MenuTop + 4 * g.LineHeight + 6));
    ExpectScreen(zb, "g.png", "g_menu_column0");
}

}  // namespace
}  // namespace shell_test
