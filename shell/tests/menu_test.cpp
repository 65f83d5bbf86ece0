// The options menu's commands as a user meets them: a press runs one command, the settings
// items change what they say and what the root page's header keeps, and every refusal gives
// the error tone and leaves every file as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "shell/builds/zb_c.h"
#include "shell/builds/zb_g.h"
#include "shell/builds/zb_h.h"
#include "shell/tests/menu_script.h"
#include "shell/tests/shell_run.h"

namespace shell_test {
namespace {

const shell::DisplayLayout& kE = shell::kZbC.displays[0];

// Every file of the installation, by name, as bytes.
std::map<std::string, std::string> Files(const Installation& zb) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(zb.hostPath("")))
        files[entry.path().filename().string()] = zb.read(entry.path().filename().string());
    return files;
}

ino_t Inode(const Installation& zb, const std::string& name) {
    struct stat st {};
    ::stat(zb.hostPath(name).c_str(), &st);
    return st.st_ino;
}

std::string Header(const Installation& zb) {
    const std::string page = zb.read("ZB01.DAT");
    return page.substr(0, page.find('\r'));
}

TEST(MenuCommand, APressHeldRunsOnceAndMouseSpeedCycles) {
    Installation zb;
    zb.page("01", {{"B01S", "One"}});
    Result r =
        zb.run("zb_c", {"E"},
               Join({{"wait 100"}, Item('A', 4), {"down left", "wait 600", "up left", "key F10"}}));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(Header(zb), "AT100F230");

    // Three presses come back to the first letter; the text always ends in the letter in use.
    r = zb.run("zb_c", {"E"},
               Join({{"wait 100"},
                     Item('A', 4),
                     {"snap f.png", "key Enter", "snap s.png", "key Enter", "key Enter",
                      "snap f2.png", "key F10"}}));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(Header(zb), "AT100F230");
    const Box column = PullDownBox(kE, 0, 5);
    const Png f = zb.snap("f.png"), s = zb.snap("s.png");
    EXPECT_TRUE(SameIn(f, zb.snap("f2.png"), column.left, column.top, column.right, column.bottom));
    const Box changed = Difference(f, s);
    ASSERT_FALSE(changed.empty());
    // Only the item's last letter changed: "Mouse Spd:F" became "Mouse Spd:S".
    const int textLeft = 3 * kE.CharWidth;
    EXPECT_GE(changed.left, textLeft + 10 * 8);
    EXPECT_LT(changed.right, textLeft + 11 * 8);
    EXPECT_GE(changed.top, kE.MenuTop + 3 * kE.LineHeight);
    EXPECT_LT(changed.bottom, kE.MenuTop + 4 * kE.LineHeight);
    zb.run("zb_c", {"E"}, Join({{"wait 100"}, Item('A', 4), {"key Enter", "key F10"}}));
    EXPECT_EQ(Header(zb), "AT100S230");
}

TEST(MenuCommand, ClockItemSwitchesTheStyleAndOnlyAChangeIsSaved) {
    Installation zb;
    zb.page("01", {{"B01S", "One"}});
    zb.run("zb_c", {"E"}, Join({{"wait 100"}, Item('E', 1), {"key Enter", "key F10"}}));
    EXPECT_EQ(Header(zb), "DT100N230");
    const ino_t before = Inode(zb, "ZB01.DAT");
    // Twice: back to the dial that was loaded, and nothing is written.
    zb.run("zb_c", {"E"},
           Join({{"wait 100"}, Item('E', 1), {"key Enter", "key Enter", "key F10"}}));
    EXPECT_EQ(Header(zb), "DT100N230");
    EXPECT_EQ(Inode(zb, "ZB01.DAT"), before);
}

TEST(MenuCommand, SetColorsCyclesFiveSchemesThroughThePalette) {
    Installation zb;
    zb.page("01", {{"B01S", "One"}, {"S02S", "Sub"}});
    // Each press recolours the screen at once, pull-down included; the pixels keep their colour
    // numbers and the palette of the snapshot changes.
    zb.run("zb_c", {"E"},
           Join({{"wait 100"},
                 Item('A', 5),
                 {"snap s1.png", "key Enter", "snap s2.png", "key Enter", "snap s3.png",
                  "key Enter", "snap s4.png", "key Enter", "snap s5.png", "key F10"}}));
    EXPECT_EQ(Header(zb), "AT500N230");
    const std::vector<int> standard = zb.snap("s1.png").palette;
    for (int k = 2; k <= 5; ++k) {
        SCOPED_TRACE(k);
        const Png scheme = zb.snap("s" + std::to_string(k) + ".png");
        EXPECT_EQ(scheme.pixels, zb.snap("s1.png").pixels);
        ASSERT_EQ(scheme.palette.size(), 16u);
        for (int c = 0; c < 16; ++c) {
            const bool schemed = c == 1 || c == 7 || c == 8 || c == 14;
            EXPECT_EQ(scheme.palette[c] != standard[c], schemed) << "colour " << c;
        }
        ExpectScreen(zb, "s" + std::to_string(k) + ".png", "e_scheme_" + std::to_string(k));
    }
    // The scheme is back after a restart, in every pass of the loop.
    zb.run("zb_c", {"E"}, {"wait 100", "snap again.png", "key F10"});
    EXPECT_EQ(zb.snap("again.png").palette, zb.snap("s5.png").palette);
    // Five presses come back to the scheme loaded: nothing is written.
    const ino_t before = Inode(zb, "ZB01.DAT");
    zb.run("zb_c", {"E"},
           Join({{"wait 100"},
                 Item('A', 5),
                 {"key Enter", "key Enter", "key Enter", "key Enter", "key Enter", "key F10"}}));
    EXPECT_EQ(Header(zb), "AT500N230");
    EXPECT_EQ(Inode(zb, "ZB01.DAT"), before);
    // VGA takes the same schemes; its screens are kept too.
    Installation v;
    v.page("01", {{"B01S", "One"}, {"S02S", "Sub"}}, "AT200N");
    std::vector<std::string> script = {"wait 100"};
    const auto open = Item('A', 5);
    script.insert(script.end(), open.begin(), open.end());
    for (int k = 2; k <= 5; ++k) {
        script.push_back("snap v" + std::to_string(k) + ".png");
        script.push_back("key Enter");
    }
    v.run("zb_c", {"V"}, script);
    for (int k = 2; k <= 5; ++k)
        ExpectScreen(v, "v" + std::to_string(k) + ".png", "v_scheme_" + std::to_string(k));
}

// A protected application with the password "XY", a plain one, and a sub-menu.
void RefusalPage(const Installation& zb, std::vector<Position> more = {}) {
    std::vector<Position> page = {
        {"B01S", "App"}, {"S02S", "Sub"}, {"B03S AXY", "Locked"}, {"S01S", "Back"}};
    page.insert(page.end(), more.begin(), more.end());
    zb.page("01", page);
    zb.page("02", {{"S01S", "Go to", "previous", "menu"}});
}

TEST(MenuCommand, EveryRefusalSignalsAndChangesNoFile) {
    const std::vector<std::string> none = {};
    const auto select = [](int row) {
        return std::vector<std::string>{"key G", "key " + std::to_string(row), "key Enter"};
    };
    const std::vector<std::string> wrongPassword = {"type ZZ", "key Enter"};
    struct Case {
        const char* what;
        std::vector<std::string> selection;
        char column;
        int row;
        std::vector<std::string> typed;
    };
    const Case cases[] = {
        {"Use Passwd without an icon", none, 'B', 2, {}},
        {"RAM usage without an icon", none, 'B', 3, {}},
        {"Alt Key without an icon", none, 'B', 4, {}},
        {"Delete Icon without an icon", none, 'B', 5, {}},
        {"Icon Text without an icon", none, 'D', 1, {}},
        {"Icon Cmnds without an icon", none, 'D', 2, {}},
        {"Password without an icon", none, 'D', 3, {}},
        {"Appearance without an icon", none, 'D', 4, {}},
        {"Create Icon with an icon selected", select(1), 'B', 1, {}},
        {"RAM usage on a sub-menu", select(2), 'B', 3, {}},
        {"Icon Cmnds on a sub-menu", select(2), 'D', 2, {}},
        {"Password on an icon without a level", select(1), 'D', 3, {}},
        {"Delete Icon on the way back to the root", select(4), 'B', 5, {}},
        {"Use Passwd, wrong password", select(3), 'B', 2, wrongPassword},
        {"RAM usage, wrong password", select(3), 'B', 3, wrongPassword},
        {"Icon Text, wrong password", select(3), 'D', 1, wrongPassword},
        {"Icon Cmnds, wrong password", select(3), 'D', 2, wrongPassword},
        {"Password is case-sensitive", select(3), 'D', 1, {"type xy", "key Enter"}},
        {"A 30-character password",
         select(3),
         'D',
         1,
         {"type " + std::string(30, 'X'), "key Enter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installation zb;
        RefusalPage(zb);
        const auto before = Files(zb);
        const Result r = zb.run("zb_c", {"E"},
                                Join({{"wait 100"},
                                      c.selection,
                                      Item(c.column, c.row),
                                      {"key Enter"},
                                      c.typed,
                                      {"key F10"}}));
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_EQ(r.lines("tone 220 ").size(), 1u);
        EXPECT_EQ(Files(zb), before);
    }

    // A page without a free slot: "Create Icon" finds none.
    Installation full;
    std::vector<Position> page;
    for (int n = 1; n <= 45; ++n)
        page.push_back(n >= 39 && n <= 42 ? Position{} : Position{"B01S"});
    full.page("01", page);
    const auto before = Files(full);
    const Result r =
        full.run("zb_c", {"E"}, Join({{"wait 100"}, Item('B', 1), {"key Enter", "key F10"}}));
    EXPECT_EQ(r.lines("tone 220 ").size(), 1u);
    EXPECT_EQ(Files(full), before);
}

TEST(MenuCommand, AltKeyClashClearsTheKeyAndAProtectedIconNeedsNoPassword) {
    Installation zb;
    RefusalPage(zb, {{"B05SQ", "Quick"}});
    // Slot 1 asks for Q, which slot 5 has: refused, and slot 1 has no key (a blank).
    Result r = zb.run("zb_c", {"E"},
                      Join({{"wait 100", "key G", "key 1", "key Enter"},
                            Item('B', 4),
                            {"key Enter", "type q", "key Enter", "key F10"}}));
    EXPECT_EQ(r.lines("tone 220 ").size(), 1u);
    EXPECT_EQ(zb.read("ZB01.DAT").substr(0, 18), "AT100N230\r\nB01S \r\n");
    // The protected icon takes its key without a password question: "w" is its key.
    r = zb.run("zb_c", {"E"},
               Join({{"wait 100", "key G", "key 3", "key Enter"},
                     Item('B', 4),
                     {"key Enter", "type w", "key Enter", "key F10"}}));
    EXPECT_TRUE(r.lines("tone 220 ").empty());
    EXPECT_NE(zb.read("ZB01.DAT").find("\r\nB03SWAXY\r\nLocked\r\n"), std::string::npos);
    // ESC keeps the key; a digit takes it away.
    r = zb.run("zb_c", {"E"},
               Join({{"wait 100", "key G", "key 3", "key Enter"},
                     Item('B', 4),
                     {"key Enter", "key Esc", "key Enter", "key 7", "key Enter", "key F10"}}));
    EXPECT_NE(zb.read("ZB01.DAT").find("\r\nB03S AXY\r\nLocked\r\n"), std::string::npos);
}

TEST(MenuCommand, LabelsOffAndOnKeepCustomPicturesAndTheSetting) {
    Installation zb;
    zb.page("01", {{"B01S", "Label", "lines", "here"}, {"B02C", "Own"}});
    zb.writeBytes("B02E.ICN", MakeBlock(62, 33, 4, [](int x, int y) { return (x + y) % 16; }));
    zb.run("zb_c", {"E"},
           Join({{"wait 100", "snap on.png"},
                 Item('A', 2),
                 {"key Enter", "snap off.png", "key Enter", "snap again.png", "key F10"}}));
    EXPECT_EQ(Header(zb), "AT100N230");  // on again: nothing to save
    const Png on = zb.snap("on.png"), off = zb.snap("off.png"), again = zb.snap("again.png");
    const Box standard = SlotCell(kE, 1), custom = SlotCell(kE, 2);
    EXPECT_FALSE(SameIn(on, off, standard.left, standard.top, standard.right, standard.bottom));
    EXPECT_TRUE(SameIn(on, off, custom.left, custom.top, custom.right, custom.bottom));
    EXPECT_TRUE(SameIn(on, again, standard.left, standard.top, standard.right, standard.bottom));
    // Off: the standard picture's label rows are the plain picture.
    Installation plain;
    plain.page("01", {{"B01S"}});
    plain.run("zb_c", {"E"}, {"wait 100", "snap plain.png"});
    EXPECT_TRUE(SameIn(zb.snap("off.png"), plain.snap("plain.png"), standard.left, standard.top,
                       standard.right, standard.bottom));

    zb.run("zb_c", {"E"}, Join({{"wait 100"}, Item('A', 2), {"key Enter", "key F10"}}));
    EXPECT_EQ(Header(zb), "AF100N230");
    // Saved off: the next start shows the page without labels.
    zb.run("zb_c", {"E"}, {"wait 100", "snap next.png"});
    EXPECT_TRUE(SameIn(off, zb.snap("next.png"), standard.left, standard.top, standard.right,
                       standard.bottom));
}

// A wrong password for an icon whose cell lies under the pull-down the password prompt opens
// (slot 22: column 3, row 0, under "Modify"): the icon is no longer selected, and it does not
// look selected either, while the pull-down is open or after it closed.
TEST(MenuCommand, WrongPasswordUnderAnOpenPullDownLeavesTheIconUnselected) {
    Installation zb;
    std::vector<Position> page(21, Position{});
    page.push_back({"B01S AXY", "Locked"});
    zb.page("01", page);
    const Result r =
        zb.run("zb_c", {"E"},
               {"wait 100", "key D", "key 1", "snap plain.png", "key Enter", "key Enter", "type ZZ",
                "key Enter", "snap refused.png", "key G", "key D", "snap closed.png"});
    EXPECT_EQ(r.lines("tone 220 ").size(), 1u);
    const Box cell = SlotCell(kE, 22);
    const Box column = PullDownBox(kE, 2, 4);
    const Png plain = zb.snap("plain.png"), refused = zb.snap("refused.png");
    // Open: the pull-down is whole over the cell; the rest of the cell is unselected.
    EXPECT_TRUE(SameIn(plain, refused, cell.left, column.bottom + 1, cell.right, cell.bottom));
    // Closed, with the pointer back where it was: the screen of the start.
    const Box d = Difference(plain, zb.snap("closed.png"));
    EXPECT_TRUE(d.empty()) << d.left << "," << d.top << " " << d.right << "," << d.bottom;
}

TEST(MenuCommand, TwoColourBuildsHaveNoSetColors) {
    for (const auto& [program, letter, layout] :
         {std::tuple{"zb_g", "G", &shell::kZbG.displays[0]},
          std::tuple{"zb_h", "H", &shell::kZbH.displays[0]}}) {
        SCOPED_TRACE(program);
        Installation zb;
        zb.page("01", {{"B01S", "One"}});
        // Down past the fourth item closes the column: Enter there is a press on the page.
        const Result r = zb.run(program, {letter},
                                Join({{"wait 100"},
                                      Item('A', 4),
                                      {"snap four.png", "key Down", "key Enter", "key F10"}}));
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(Header(zb), "AT100N230");
        // The box's bottom edge lies under the fourth line.
        EXPECT_EQ(zb.snap("four.png")
                      .at(layout->MenuLeft + 60, layout->MenuTop + 1 + 4 * layout->LineHeight),
                  0);
    }
}

}  // namespace
}  // namespace shell_test
