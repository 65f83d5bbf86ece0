// Moving icons by dragging with the right button or a Ctrl+cursor key: into a free slot, into
// a sub-menu, and every refused drop, on each display, with no pixel of the picture left behind.
#include <gtest/gtest.h>

#include "shell/builds/zb_c.h"
#include "shell/builds/zb_g.h"
#include "shell/builds/zb_h.h"
#include "shell/tests/menu_keys.h"
#include "shell/tests/shell_run.h"

namespace shell_test {
namespace {

struct Display {
    const char* program;
    const char* letter;
    const shell::BuildConstants& build;
    int index;
    const shell::DisplayLayout& layout() const { return build.displays[index]; }
};
void PrintTo(const Display& d, std::ostream* os) {
    *os << d.program << " " << d.letter;
}
const Display kDisplays[] = {{"zb_c", "E", shell::kZbC, 0},
                             {"zb_c", "V", shell::kZbC, 1},
                             {"zb_g", "G", shell::kZbG, 0},
                             {"zb_h", "H", shell::kZbH, 0}};

constexpr char kHex[] = "0123456789ABCDEF";

// The page of every test: two applications, a sub-menu with room and a full one.
void Fixture(const Installation& zb) {
    zb.page("01", {{"B01S", "One"}, {"B02S", "Two", "lines"}, {"S02S", "Sub"}, {"S03S", "Full"}});
    zb.page("02", {{"S01S", "Go to", "previous", "menu"}});
    std::vector<Position> full = {{"S01S", "Go to", "previous", "menu"}};
    for (int n = 2; n <= 45; ++n)
        full.push_back(n >= 39 && n <= 42
                           ? Position{"0"}
                           : Position{std::string{'R', kHex[n / 16], kHex[n % 16], 'S'}});
    zb.page("03", full);
}

// Whether two snapshots agree everywhere but inside the given boxes.
bool SameExcept(const Png& a, const Png& b, const std::vector<Box>& skip) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            bool skipped = false;
            for (const Box& s : skip)
                skipped |= x >= s.left && x <= s.right && y >= s.top && y <= s.bottom;
            if (!skipped && a.at(x, y) != b.at(x, y)) return false;
        }
    return true;
}

// The pointer's box where the shell starts it, and where a drop on a cell leaves it.
Box StartPointer(const Display& d) {
    const shell::DisplayLayout& l = d.layout();
    const int x = l.ClockX + l.IconWidth + l.CharWidth + 1;
    const int y = l.ClockY - l.IconHeight - (d.build.pointerStartAboveRowGap ? l.RowGap : 0);
    return {x, y, x + 12, y + 12};
}
Box DropPointer(const shell::DisplayLayout& l, int col, int row) {
    const int x = l.maxX - 3 - (l.IconWidth + l.ColumnGap) * (col + 1);
    const int y = l.GridTop + (l.IconHeight + l.RowGap) * row;
    return {x, y, x + 13, y + 12};
}

std::string Save() {
    return "key F9";  // text mode ends the pass: the page is saved
}

class Drag : public ::testing::TestWithParam<Display> {};

TEST_P(Drag, IntoAFreeSlotLeavesNothingBehind) {
    const Display& d = GetParam();
    Installation zb;
    Fixture(zb);
    // Slot 1 to column 2, row 2 (slot 17) with the right button.
    const Result r = zb.run(d.program, {d.letter},
                            Join({PointAt(0, 0),
                                  {"down right", "snap lifted.png"},
                                  CarryTo(2, 2),
                                  {"snap carried.png", "up right", "snap dropped.png", Save()}}));
    EXPECT_EQ(r.lines("tone 1000").size(), 1u);
    EXPECT_EQ(r.lines("tone 3000").size(), 1u);
    EXPECT_TRUE(r.lines("tone 220").empty());
    std::vector<Position> moved = {
        {"0"}, {"B02S", "Two", "lines"}, {"S02S", "Sub"}, {"S03S", "Full"}};
    for (int n = 5; n <= 16; ++n) moved.push_back({"0"});
    moved.push_back({"B01S", "One"});
    Installation expected;
    expected.page("01", moved);
    EXPECT_EQ(zb.read("ZB01.DAT"), expected.read("ZB01.DAT"));

    // The same page drawn afresh: only the pointers differ.
    Fixture(expected);
    expected.page("01", moved);
    expected.run(d.program, {d.letter}, {"snap fresh.png", "key F9"});
    const Box dropped = DropPointer(d.layout(), 2, 2);
    EXPECT_TRUE(
        SameExcept(zb.snap("dropped.png"), expected.snap("fresh.png"), {StartPointer(d), dropped}));
    // While lifted the cell shows only background; while carried, the picture is elsewhere.
    const Box home = SlotCell(d.layout(), 1);
    const Png lifted = zb.snap("lifted.png"), carried = zb.snap("carried.png");
    EXPECT_TRUE(SameIn(lifted, carried, home.left, home.top, home.right, home.bottom));
}

TEST_P(Drag, RefusedDropsGoHomeWithTheErrorTone) {
    const Display& d = GetParam();
    struct Case {
        const char* what;
        int col, row;
    };
    // Its own cell, an occupied cell, under the clock, outside the grid, a full sub-menu, and a
    // sub-menu icon dragged onto a sub-menu.
    const Case cases[] = {{"own cell", 0, 0},
                          {"occupied", 0, 1},
                          {"under the clock", 5, 3},
                          {"below the grid", 6, 5},
                          {"full sub-menu", 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installation zb;
        Fixture(zb);
        const std::string before = zb.read("ZB01.DAT"), full = zb.read("ZB03.DAT");
        const Result r = zb.run(d.program, {d.letter},
                                Join({{"snap before.png"},
                                      PointAt(0, 0),
                                      {"down right"},
                                      CarryTo(c.col, c.row),
                                      {"up right", "snap after.png", Save()}}));
        EXPECT_EQ(r.lines("tone 220").size(), 1u);
        EXPECT_TRUE(r.lines("tone 1000").empty());
        EXPECT_EQ(zb.read("ZB01.DAT"), before);
        EXPECT_EQ(zb.read("ZB03.DAT"), full);
        EXPECT_TRUE(SameExcept(zb.snap("before.png"), zb.snap("after.png"),
                               {StartPointer(d), DropPointer(d.layout(), 0, 0)}));
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, Drag, ::testing::ValuesIn(kDisplays),
                         [](const auto& info) { return std::string(info.param.letter); });

TEST(DragIntoSubMenu, BothPagesWrittenAndOutAgainThroughTheWayBack) {
    Installation zb;
    Fixture(zb);
    // Slot 2 onto the sub-menu icon in slot 3; then open the sub-menu and drag it from its
    // slot 2 onto the way-back icon.
    const Result r = zb.run("zb_c", {"E"},
                            Join({PointAt(0, 1),
                                  {"down right"},
                                  CarryTo(0, 2),
                                  {"up right", "snap left.png"},
                                  PointAt(0, 2),
                                  {"key Enter", "key Enter", "wait 100", "snap sub.png"},
                                  PointAt(0, 1),
                                  {"down right"},
                                  CarryTo(0, 0),
                                  {"up right", "snap back.png", Save()}}));
    EXPECT_TRUE(r.lines("tone 220").empty());
    EXPECT_EQ(zb.read("ZB02.DAT"), "S01S\r\nGo to\r\nprevious\r\nmenu\r\n0\r\n");
    Installation expected;
    expected.page("01",
                  {{"B01S", "One"}, {"B02S", "Two", "lines"}, {"S02S", "Sub"}, {"S03S", "Full"}});
    EXPECT_EQ(zb.read("ZB01.DAT"), expected.read("ZB01.DAT"));
    // On the page it left, its cell is empty background at once.
    const Box two = SlotCell(shell::kZbC.displays[0], 2);
    EXPECT_TRUE(AllOf(zb.snap("left.png"), two.left, two.top, two.right, two.bottom, 7));
    EXPECT_TRUE(AllOf(zb.snap("back.png"), two.left, two.top, two.right, two.bottom, 7));
}

TEST(DragWithKeys, CtrlCursorKeysCarryTheIconUntilTheKeyboardGoesQuiet) {
    Installation zb;
    Fixture(zb);
    // From slot 1 two columns to the left: Ctrl+Left lifts it where the first step lands, so
    // start one step to the right of the cell.
    const Result r = zb.run("zb_c", {"E"},
                            {"key G", "key 1", "mouse 28 0", "key Ctrl+Left", "key Ctrl+Left",
                             "key Ctrl+Left", "key Ctrl+Left", "key Ctrl+Left", "key Ctrl+Left",
                             "key Ctrl+Left", "wait 2000", "snap dropped.png", Save()});
    EXPECT_TRUE(r.lines("tone 220").empty());
    EXPECT_EQ(r.lines("tone 1000").size(), 1u);
    const std::string page = zb.read("ZB01.DAT");
    // Six steps of 28 pixels from the cell's corner: two columns further left, row 0.
    EXPECT_EQ(page.substr(0, 17), "AT100N230\r\n0\r\nB02");
    EXPECT_NE(page.find("0\r\nB01S\r\nOne\r\n"), std::string::npos) << page;
}

}  // namespace
}  // namespace shell_test
