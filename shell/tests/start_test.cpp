// Start-up and the ways the shell ends: display letters, parameters 2 and 3, the exit code of
// a chosen icon, one-key launches, F10 and the text-mode step.
#include <gtest/gtest.h>

#include "shell/tests/shell_run.h"

namespace shell_test {
namespace {

// Keys that put the pointer on slot n (n <= 7: the rightmost column) and launch it.
std::vector<std::string> LaunchSlot(int n) {
    return {"key " + std::string(1, static_cast<char>('G' - (n - 1) / 7)),
            "key " + std::to_string((n - 1) % 7 + 1), "key Enter", "key Enter"};
}

TEST(ShellStart, DisplayLettersAndParameters) {
    Installation zb;
    zb.page("01", {{"B01S", "One", "", ""}});
    struct Case {
        std::string program;
        std::vector<std::string> args;
        int code;
        int width, height;
    };
    const Case cases[] = {
        {"zb_c", {"e"}, 0, 0, 0},
        {"zb_c", {}, 0, 0, 0},
        {"zb_c", {"EE"}, 0, 0, 0},
        {"zb_c", {"G"}, 0, 0, 0},
        {"zb_g", {"E"}, 0, 0, 0},
        {"zb_h", {"V"}, 0, 0, 0},
        {"zb_c", {"E"}, 1, 640, 350},
        {"zb_c", {"V"}, 1, 640, 480},
        {"zb_g", {"G"}, 1, 640, 200},
        {"zb_h", {"H"}, 1, 720, 348},
        {"zb_c", {"E", "M"}, 1, 640, 350},
        {"zb_c", {"E", "7"}, 1, 640, 350},
        {"zb_c", {"E", "M", "7"}, 1, 640, 350},
        {"zb_c", {"V", "3", "9"}, 1, 640, 480},
        {"zb_c", {"E", "x"}, 1, 640, 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program + " " + (c.args.empty() ? "" : c.args[0]) +
                     (c.args.size() > 1 ? " " + c.args[1] : ""));
        const Result r = zb.run(c.program, c.args, {"snap s.png", "key F10"});
        EXPECT_EQ(r.code, c.code);
        if (c.code == 0) {
            EXPECT_EQ(r.out.rfind("Run C:\\ZB\\ZB.BAT", 0), 0u) << r.out;
            EXPECT_TRUE(r.lines("snap").empty());  // graphics never started
        } else {
            const Png png = zb.snap("s.png");
            EXPECT_EQ(png.width, c.width);
            EXPECT_EQ(png.height, c.height);
            EXPECT_EQ(r.out, "");
        }
    }
}

TEST(ShellStart, ChosenIconEndsWithItsCode) {
    Installation zb;
    zb.page("01", {{"B0AS", "Ten", "", ""},
                   {"BFES", "Last", "", ""},
                   {"XA1S", "Odd", "type", ""},
                   {"BZZS", "Bad", "code", ""},
                   {"B00S", "Zero", "code", ""},
                   {"R05S", "Gone", "", ""}});
    EXPECT_EQ(zb.run("zb_c", {"E"}, LaunchSlot(1)).code, 10);
    EXPECT_EQ(zb.run("zb_c", {"E"}, LaunchSlot(2)).code, 254);
    // A type letter the shell does not know runs through ZB.BAT like a batch icon.
    EXPECT_EQ(zb.run("zb_c", {"E"}, LaunchSlot(3)).code, 0xA1);
    // A code that is no code 1..254 is refused: ZB.BAT would run another icon for it.
    for (const int slot : {4, 5}) {
        const Result r = zb.run("zb_c", {"E"}, LaunchSlot(slot));
        EXPECT_EQ(r.lines("tone 220").size(), 1u) << slot;
        EXPECT_EQ(r.lines("end ZB_C").size(), 1u);
        EXPECT_EQ(r.out.find("Type ZB"),
                  std::string::npos);  // still running when the script ran out
    }
}

TEST(ShellStart, OneKeyLaunchAndF10) {
    Installation zb;
    zb.page("01", {{"B01S", "One", "", ""},
                   {"B02SK", "Two", "", ""},
                   {"B03S", "Three", "", ""},
                   {"0"},
                   {"B05SK", "Five", "", ""}});
    EXPECT_EQ(zb.run("zb_c", {"E"}, {"key Alt+K"}).code, 5);  // the higher slot wins
    EXPECT_EQ(zb.run("zb_c", {"E"}, {"key Alt+Q", "key Alt+B", "key F10"}).code, 1);

    Installation empty;
    empty.page("01", {{"0"}, {"B02S", "Two", "", ""}});
    EXPECT_EQ(
        empty.run("zb_c", {"E"}, {"key F10", "key G", "key 2", "key Enter", "key Enter"}).code, 2);
}

TEST(ShellStart, TextModeUntilAnExtendedKey) {
    Installation zb;
    zb.page("01", {{"B01S", "One", "", ""}});
    const Result r = zb.run("zb_c", {"E"},
                            {"wait 100", "snap before.png", "key F9", "type abc", "key Down",
                             "wait 100", "snap after.png", "key F9", "key F9", "key F10"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "Press F9 to return to graphics mode\r\nPress F9 to return to graphics mode\r\n");
    // Letters did nothing; the cursor key only brought graphics back, drawn afresh.
    EXPECT_TRUE(Difference(zb.snap("before.png"), zb.snap("after.png")).empty());
    ExpectScreen(zb, "before.png", "e_one_icon");
}

TEST(ShellStart, HelpUntilAKeyOrPress) {
    Installation zb;
    zb.page("01", {{"B01S", "One"}});
    zb.write("ZBHELP.DAT", {"ZENOBAR 2.3", "", "Point at an icon and press twice to start it.",
                            "F1   this help", "F9   text mode", "F10  the page above"});
    const Result r =
        zb.run("zb_c", {"E"},
               {"wait 100", "snap before.png", "key F1", "snap help.png", "key x", "snap after.png",
                "key F1", "down left", "up left", "snap again.png", "key F10"});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(Difference(zb.snap("before.png"), zb.snap("help.png")).empty());
    EXPECT_TRUE(Difference(zb.snap("before.png"), zb.snap("after.png")).empty());
    EXPECT_TRUE(Difference(zb.snap("before.png"), zb.snap("again.png")).empty());
    ExpectScreen(zb, "help.png", "e_help");
    // Without its file F1 only signals.
    std::remove(zb.hostPath("ZBHELP.DAT").c_str());
    EXPECT_EQ(zb.run("zb_c", {"E"}, {"key F1", "key F10"}).lines("tone 220").size(), 1u);
}

}  // namespace
}  // namespace shell_test
