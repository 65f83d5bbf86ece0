// The icon page: slot placement, standard and custom pictures, label lines, damaged page
// files, and opening a sub-menu page.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/builds/zb_c.h"
#include "shell/tests/shell_run.h"

namespace shell_test {
namespace {

const shell::DisplayLayout& kE = shell::kZbC.displays[0];
constexpr int kBackground = 7;

int Stripes(int x, int y) {
    return (x / 4 + y / 3) % 16;
}

TEST(PageDisplay, SlotsFillColumnsFromTheRight) {
    Installation zb;
    zb.page("01", {{"B01S", "One"},
                   {"B02S", "Two"},
                   {"0"},
                   {"0"},
                   {"0"},
                   {"0"},
                   {"0"},
                   {"0"},
                   {"B09S", "Nine"}});
    zb.run("zb_c", {"E"}, {"wait 100", "snap s.png"});
    const Png png = zb.snap("s.png");
    for (int n = 1; n <= 14; ++n) {
        const Box c = SlotCell(kE, n);
        const bool occupied = n == 1 || n == 2 || n == 9;
        EXPECT_EQ(!AllOf(png, c.left, c.top, c.right, c.bottom, kBackground), occupied) << n;
    }
    ExpectScreen(zb, "s.png", "e_slots_1_2_9");
}

TEST(PageDisplay, CustomPicturesAsReadAndTheStandardOneInstead) {
    Installation zb;
    const std::vector<uint8_t> stripes = MakeBlock(62, 33, 4, Stripes);
    zb.writeBytes("B0AE.ICN", stripes);
    // Truncated: 15 complete rows and a part of the sixteenth.
    zb.writeBytes("B0CE.ICN", std::vector<uint8_t>(stripes.begin(), stripes.begin() + 500));
    // Drawn on VGA: 45 rows of which the bytes read on EGA hold 33.
    zb.writeBytes("B0DE.ICN", MakeBlock(62, 45, 4, Stripes));
    zb.page("01", {{"B0AC", "Custom"},
                   {"B0BC", "Lost", "file"},
                   {"B0BS", "Lost", "file"},
                   {"B0CC", "Cut"},
                   {"B0DC", "Vga"}});
    zb.run("zb_c", {"E"}, {"wait 100", "snap s.png"});
    const Png png = zb.snap("s.png");
    const auto cellMatches = [&](int slot, int rows) {
        const Box c = SlotCell(kE, slot);
        for (int y = 0; y <= kE.IconHeight; ++y)
            for (int x = 0; x <= kE.IconWidth; ++x) {
                const int want = y < rows ? Stripes(x, y) : kBackground;
                if (png.at(c.left + x, c.top + y) != want) return false;
            }
        return true;
    };
    EXPECT_TRUE(cellMatches(1, 33));
    EXPECT_TRUE(cellMatches(4, 15));
    EXPECT_TRUE(cellMatches(5, 33));
    const Box below = SlotCell(kE, 5);
    EXPECT_TRUE(
        AllOf(png, below.left, below.bottom + 1, below.right, below.bottom + 4, kBackground));
    // Without its file a custom picture shows as the standard one, labels and all.
    const Box lost = SlotCell(kE, 2), standard = SlotCell(kE, 3);
    for (int y = 0; y <= kE.IconHeight; ++y)
        for (int x = 0; x <= kE.IconWidth; ++x)
            ASSERT_EQ(png.at(lost.left + x, lost.top + y),
                      png.at(standard.left + x, standard.top + y));
    ExpectScreen(zb, "s.png", "e_custom_pictures");
}

TEST(PageDisplay, LabelLinesPerBuildAndSetting) {
    const std::vector<std::string> page3 = {"S02S", "Go to", "previous", "menu"};
    Installation three, two, none, off;
    three.page("01", {{"S02S", "Go to", "previous", "menu"}});
    two.page("01", {{"S02S", "Go to", "previous", ""}});
    none.page("01", {{"S02S", "", "", ""}});
    off.page("01", {{"S02S", "Go to", "previous", "menu"}}, "AF100N");
    for (const Installation* zb : {&three, &two, &none, &off}) {
        zb->run("zb_g", {"G"}, {"wait 100", "snap g.png"});
        zb->run("zb_c", {"E"}, {"wait 100", "snap e.png"});
    }
    // CGA draws two label lines: a third one changes nothing there.
    EXPECT_TRUE(Difference(three.snap("g.png"), two.snap("g.png")).empty());
    EXPECT_FALSE(Difference(three.snap("e.png"), two.snap("e.png")).empty());
    // With labels off only the pictures are drawn.
    EXPECT_TRUE(Difference(off.snap("e.png"), none.snap("e.png")).empty());
    ExpectScreen(three, "g.png", "g_two_label_lines");
}

TEST(PageDisplay, LabelsSitTwoPixelsLowerOnVga) {
    Installation zb;
    zb.page("01", {{"B01S", "Abc", "Def", "Ghi"}});
    zb.run("zb_c", {"E"}, {"wait 100", "snap e.png"});
    zb.run("zb_c", {"V"}, {"wait 100", "snap v.png"});
    const Png e = zb.snap("e.png"), v = zb.snap("v.png");
    const Box ce = SlotCell(kE, 1), cv = SlotCell(shell::kZbC.displays[1], 1);
    // The text of the three lines, black on the white picture, row by row.
    const auto firstTextRow = [](const Png& png, const Box& c) {
        for (int y = c.top + 2; y < c.bottom; ++y)
            for (int x = c.left + 2; x < c.right - 1; ++x)
                if (png.at(x, y) == 0) return y - c.top;
        return -1;
    };
    EXPECT_EQ(firstTextRow(v, cv), firstTextRow(e, ce) + 2);
}

TEST(PageDisplay, DamagedPageFilesShowWhatCanBeShownAndStayAsTheyWere) {
    const std::string longLine(300, 'x');
    std::vector<std::string> many = {"AT100N230"};
    for (int p = 1; p <= 50; ++p)
        many.insert(many.end(), {"B01S", "P" + std::to_string(p), "", ""});
    const std::vector<std::vector<std::string>> files = {
        {"AT100N230", "Q1ZS", "Odd", "type", "", "B!!S", "Bad", "code", "", "B..C", "Bad", "name",
         "", "S..S", "Bad", "page", ""},
        {"AT100N230", "B0AS" + longLine, longLine, "", longLine},
        many,
        {"AT100N230", "B01S", "No labels"},
        {"AT100N230"},
        {},
        {"??"},
    };
    int caseNumber = 0;
    for (const auto& lines : files) {
        SCOPED_TRACE(caseNumber++);
        Installation zb;
        zb.write("ZB01.DAT", lines);
        const std::string before = zb.read("ZB01.DAT");
        const Result r = zb.run("zb_c", {"E"},
                                {"wait 100", "snap s.png", "key G", "key 4", "key Enter",
                                 "key Enter", "key G", "key 1", "key Enter", "key Enter"});
        EXPECT_EQ(zb.snap("s.png").width, 640);
        EXPECT_EQ(zb.read("ZB01.DAT"), before);
        EXPECT_FALSE(std::filesystem::exists(zb.hostPath("ZBPAGE.TMP")));
        if (caseNumber == 2) ExpectScreen(zb, "s.png", "e_long_lines");
    }
    Installation missing;
    missing.run("zb_c", {"E"}, {"wait 100", "snap s.png"});
    EXPECT_FALSE(std::filesystem::exists(missing.hostPath("ZB01.DAT")));
    ExpectScreen(missing, "s.png", "e_no_root_page");
}

TEST(PageDisplay, SubMenuPageAndTheWayBack) {
    Installation zb;
    zb.page("01", {{"S02S", "Sub", "menu"},
                   {"S03S", "No", "page"},
                   {"0"},
                   {"0"},
                   {"0"},
                   {"0"},
                   {"B01SX", "Leave"}});
    zb.page("02", {{"S01S", "Go to", "previous", "menu"}, {"B0ES", "Inside"}});
    const Result r =
        zb.run("zb_c", {"E"},
               {"key G", "key 1", "wait 100", "snap root.png", "key Enter", "key Enter", "wait 100",
                "snap two.png", "key F10", "wait 100", "snap again.png", "key G", "key 2",
                "key Enter", "key Enter", "wait 100", "snap refused.png", "key Alt+X"});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(Difference(zb.snap("root.png"), zb.snap("two.png")).empty());
    EXPECT_TRUE(Difference(zb.snap("root.png"), zb.snap("again.png")).empty());
    // A sub-menu whose page file is missing is refused; the page stays.
    EXPECT_EQ(r.lines("tone 220").size(), 1u);
    // ... and not highlighted (away from the pointer, the face is white, not inverted).
    const Box c = SlotCell(kE, 2);
    EXPECT_EQ(zb.snap("refused.png").at(c.left + 3, c.bottom - 3), 15);
}

// The frame, the menu bar and the logo survive a page change on every display: after a
// sub-menu page and the way back the screen is the one of a fresh start. The icons fill the
// bottom row of column 4, whose erasing reaches furthest towards the logo.
TEST(PageDisplay, PageChangeKeepsTheFrameAndTheLogo) {
    for (const auto& [program, letter] :
         {std::pair{"zb_c", 'E'}, {"zb_c", 'V'}, {"zb_g", 'G'}, {"zb_h", 'H'}}) {
        SCOPED_TRACE(letter);
        Installation zb;
        const std::string logo = std::string("ZB_") + letter + ".LGO";
        std::filesystem::copy_file(std::string(ZB_BIN_DIR) + "/../disk/" + logo, zb.hostPath(logo));
        std::vector<Position> root = {{"S02SS", "Sub"}};
        for (int n = 2; n <= 38; ++n) root.push_back({"B01S", "App"});
        zb.page("01", root);
        std::vector<Position> sub = {{"S01S", "Go to", "previous", "menu"}};
        for (int n = 2; n <= 35; ++n) sub.push_back({"B01S", "Other"});
        zb.page("02", sub);
        const Result r =
            zb.run(program, {std::string(1, letter)},
                   {"wait 100", "snap fresh.png", "key Alt+S", "key F10", "snap back.png"},
                   "2024-01-08 10:00:00");
        EXPECT_TRUE(Difference(zb.snap("fresh.png"), zb.snap("back.png")).empty());
        EXPECT_EQ(r.lines("start ").size(), 1u);
    }
}

}  // namespace
}  // namespace shell_test
