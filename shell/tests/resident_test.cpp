// Resident runs: the shell carries out an icon's ZB.CMD section itself ("@", "&", "$",
// "&quit"), with the parameter of a type P icon and the prompts before a run.
#include <gtest/gtest.h>

#include "shell/builds/zb_c.h"
#include "shell/tests/shell_run.h"

namespace shell_test {
namespace {

const std::string kProbe = "C:\\BIN\\PROBE.EXE";

std::vector<std::string> Probes(const Result& r) {
    return r.lines("probe ");
}

// Keys that put the pointer on slot n of the rightmost column and launch it.
std::vector<std::string> Launch(int n, std::vector<std::string> then = {}) {
    std::vector<std::string> keys = {"key G", "key " + std::to_string(n), "key Enter", "key Enter"};
    keys.insert(keys.end(), then.begin(), then.end());
    return keys;
}

TEST(ResidentRun, QuitNotedWhileTheSectionRunsOn) {
    Installation zb;
    zb.installProbe();
    zb.page("01", {{"R05S", "Quit"}});
    zb.write("ZB.CMD", {":R05", "$" + kProbe + " one ", "&quit", "$" + kProbe + " three ", ":"});
    const Result r = zb.run("zb_c", {"E"}, {"key F10", "wait 100", "snap never.png"});
    EXPECT_EQ(r.code, 255);
    EXPECT_EQ(Probes(r), (std::vector<std::string>{"probe one |C:\\", "probe three |C:\\"}));
    EXPECT_EQ(r.out, "Type ZB to return to ZENOBAR...\r\n");
    EXPECT_TRUE(r.lines("snap").empty());  // graphics were not started again
}

TEST(ResidentRun, ParameterTakesThePlaceOfPercentOne) {
    Installation zb;
    zb.installProbe();
    zb.page("01", {{"R06S", "R"},
                   {"P07S", "P"},
                   {"P08S", "Prompt"},
                   {"0"},
                   {"0"},
                   {"0"},
                   {"B01SX", "Leave"}});
    zb.write("ZB.CMD", {":R06", "$" + kProbe + " [%1] ", ":P07", "$" + kProbe + " %1 ", ":P08",
                        "$" + kProbe + " -f %1 \"Which file\"", ":"});
    // Type R: %1 is removed.
    Result r = zb.run("zb_c", {"E"}, Launch(1, {"key Alt+X"}));
    EXPECT_EQ(Probes(r), (std::vector<std::string>{"probe [] |C:\\"}));
    EXPECT_EQ(r.code, 1);
    // Type P without a prompt text; a parameter holding % and " arrives as typed.
    r = zb.run("zb_c", {"E"},
               Launch(2, {"wait 100", "snap plain.png", "type 5%\"x", "key Enter", "key Alt+X"}));
    EXPECT_EQ(Probes(r), (std::vector<std::string>{"probe 5%\"x |C:\\"}));
    ExpectScreen(zb, "plain.png", "e_parameter_prompt");
    // With a prompt after the double quote: shown without the quotes, removed before the run.
    r = zb.run("zb_c", {"E"},
               Launch(3, {"wait 100", "type abcdefghijklmnopqrstuvwxyz0123", "snap long.png",
                          "key Enter", "key Alt+X"}));
    EXPECT_EQ(
        Probes(r),
        (std::vector<std::string>{"probe -f abcdefghijklmnopqrstuvwxyz012|C:\\"}));  // cut at 50
    ExpectScreen(zb, "long.png", "e_parameter_long");
    // ESC at the prompt runs nothing.
    r = zb.run("zb_c", {"E"}, Launch(2, {"key Esc", "key Alt+X"}));
    EXPECT_TRUE(Probes(r).empty());
    EXPECT_EQ(r.code, 1);
}

TEST(ResidentRun, SectionLinesDirectoriesAndTheWayBack) {
    Installation zb;
    zb.installProbe();
    zb.makeDir("C:\\WORK");
    // A custom picture read from the installation directory shows that the shell is back
    // there after the run.
    std::vector<uint8_t> picture(1062, 0x5A);
    picture[0] = 61, picture[1] = 0, picture[2] = 32, picture[3] = 0;
    zb.writeBytes("R09E.ICN", picture);
    zb.page("01", {{"R09C", "Run"},
                   {"R0AS", "Lost"},
                   {"R0BS", "None"},
                   {"0"},
                   {"0"},
                   {"0"},
                   {"B01SX", "Leave"}});
    zb.write("ZB.CMD", {":R0A", "@C:\\NOWHERE", "$" + kProbe + " lost ", ":R09", "@C:\\WORK",
                        "$" + kProbe + " a:b ", "&" + kProbe + " by comspec", "$NOSPACE",
                        "$C:\\BIN\\MISSING.EXE x ", "rem ignored", "", "@C:", "$" + kProbe + " c ",
                        ":", "$" + kProbe + " after the end ", ":"});
    Result r = zb.run(
        "zb_c", {"E"},
        {"wait 100", "snap before.png", "key F10", "wait 100", "snap after.png", "key Alt+X"});
    EXPECT_EQ(Probes(r),
              (std::vector<std::string>{"probe a:b |C:\\WORK", "probe  by comspec|C:\\WORK",
                                        "probe c |C:\\WORK"}));
    EXPECT_EQ(r.code, 1);
    // The same page again, nothing selected, its custom picture read from C:\ZB.
    EXPECT_TRUE(Difference(zb.snap("before.png"), zb.snap("after.png")).empty());
    // A directory that is not there: the lines meant for it are not run anywhere else.
    r = zb.run("zb_c", {"E"}, Launch(2, {"key Alt+X"}));
    EXPECT_TRUE(Probes(r).empty());
    // A section that is not in ZB.CMD, and no ZB.CMD at all: nothing runs, the page comes back.
    for (const bool withFile : {true, false}) {
        if (!withFile) std::remove(zb.hostPath("ZB.CMD").c_str());
        r = zb.run("zb_c", {"E"}, Launch(3, {"wait 100", "snap back.png", "key Alt+X"}));
        EXPECT_TRUE(Probes(r).empty());
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(zb.snap("back.png").width, 640);
    }
}

TEST(Passwords, AccessLevelAAsksBeforeRunningOrOpening) {
    Installation zb;
    zb.page("01", {{"B0BS AXy", "Secret"}, {"S02S A", "Open", "sesame"}, {"B0CS M", "Modify"}});
    zb.page("02", {{"S01S", "Go to", "previous", "menu"}, {"B0ES", "Inside"}});
    // Case counts; a wrong password signals and leaves the icon where it was.
    Result r = zb.run(
        "zb_c", {"E"},
        Launch(1, {"wait 100", "snap asked.png", "type X", "snap typed.png", "type y", "key Esc",
                   "key F10", "type xy", "key Enter", "key F10", "type Xy", "key Enter"}));
    EXPECT_EQ(r.code, 11);
    EXPECT_EQ(r.lines("tone 220").size(), 2u);  // ESC and the wrong case
    ExpectScreen(zb, "asked.png", "e_password_prompt");
    // Typed characters are not shown.
    EXPECT_TRUE(Difference(zb.snap("asked.png"), zb.snap("typed.png")).empty());
    // An empty password accepts Enter alone and opens the sub-menu.
    r = zb.run("zb_c", {"E"}, Launch(2, {"key Enter", "wait 100", "snap sub.png"}));
    EXPECT_EQ(r.lines("tone 220").size(), 0u);
    ExpectScreen(zb, "sub.png", "e_sub_menu_page");
    r = zb.run("zb_c", {"E"}, Launch(2, {"key Enter", "key G", "key 2", "key Enter", "key Enter"}));
    EXPECT_EQ(r.code, 14);
    // A long answer is still being typed where a shown one would fill the field.
    std::vector<std::string> mended = {"type Xyzzzzzzzzz"};
    mended.insert(mended.end(), 9, "key Backspace");
    mended.push_back("key Enter");
    r = zb.run("zb_c", {"E"}, Launch(1, mended));
    EXPECT_EQ(r.code, 11);
    EXPECT_TRUE(r.lines("tone 220").empty());
    // Level M is not asked when the icon runs.
    EXPECT_EQ(zb.run("zb_c", {"E"}, Launch(3)).code, 12);
}

TEST(Passwords, WrongPasswordForAnIconChosenWithoutAHighlightLeavesThePageAsItWas) {
    Installation zb;
    // A custom picture drawn last leaves its picture in the buffer a highlight is kept in.
    zb.writeBytes("B03E.ICN", MakeBlock(62, 33, 4, [](int x, int y) { return (x + y) % 16; }));
    zb.page("01", {{"B01S", "One"}, {"B02SKA", "Locked"}, {"B03C"}});
    const Result r = zb.run("zb_c", {"E"},
                            {"wait 100", "snap before.png", "key Alt+K", "type x", "key Enter",
                             "wait 100", "snap after.png"});
    EXPECT_EQ(r.lines("tone 220").size(), 1u);
    const Box first = SlotCell(shell::kZbC.displays[0], 1),
              last = SlotCell(shell::kZbC.displays[0], 3);
    EXPECT_TRUE(SameIn(zb.snap("before.png"), zb.snap("after.png"), first.left, first.top,
                       first.right, last.bottom));
}

}  // namespace
}  // namespace shell_test
