// The window backend on a virtual X server: real X key and pointer events reach the program,
// F12 writes a snapshot, and the program ends cleanly. Skipped when Xvfb or xdotool is missing
// or no X server can start.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/console/tests/run_helpers.h"
#include "platform/console/tests/x_server.h"

namespace console_test {
namespace {

class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = startForWindowTest(x); !why.empty()) GTEST_SKIP() << why;
    }
    void xdotool(std::vector<std::string> args) {
        const Outcome r = console_test::xdotool(x, std::move(args), dir.path().string());
        ASSERT_EQ(r.code, 0) << r.err;
        last = r.out;
    }
    // Waits until the window's title is `title`.
    bool titled(const std::string& window, const std::string& title) {
        for (int i = 0; i < 250; ++i) {
            xdotool({"getwindowname", window});
            if (last == title + "\n") return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    XServer x;
    TempDir dir;
    std::string last;
};

TEST_F(Window, KeysPointerAndSnapshotThroughRealXEvents) {
    const Process p = start({probePath(), "SMOKE"},
                            {{"ZB_VIDEO", "window"},
                             {"DISPLAY", x.display()},
                             {"ZB_SNAPDIR", dir.path().string()},
                             {"ZB_TRACE", dir.file("trace.txt")}},
                            dir.path().string());
    ASSERT_TRUE(saw(p, "mouse -1 2")) << slurp(p.err);
    xdotool({"search", "--sync", "--onlyvisible", "--name", "ZENOBAR - SMOKE"});
    const std::string window = lines(last).at(0);
    xdotool({"windowfocus", "--sync", window});
    xdotool(
        {"key", "--delay", "20", "F1", "a", "alt+x", "ctrl+Left", "ctrl+Return", "shift+b", "3"});
    for (const char* line :
         {"key 0 59", "key 97 0", "key 0 45", "key 0 115", "key 10 0", "key 66 0", "key 51 0"})
        EXPECT_TRUE(saw(p, line)) << line;
    // The pointer is the window's only after a click into the page; that click is not the
    // program's. The title says how to let it go.
    xdotool({"getwindowname", window});
    EXPECT_EQ(last, "ZENOBAR - SMOKE\n");
    xdotool({"click", "1"});
    EXPECT_TRUE(titled(window, "ZENOBAR - SMOKE (Ctrl+Alt lets the pointer go)"));
    // The window is 640x480 on this screen: motion counts in page pixels (350 of 480 lines).
    xdotool({"mousemove_relative", "--", "40", "48"});
    EXPECT_TRUE(saw(p, "motion 40 35"));
    xdotool({"click", "3"});
    EXPECT_TRUE(saw(p, "buttons 2 at ")) << "a quick click is seen";
    EXPECT_FALSE(saw(p, "buttons 1 at ", 1)) << "the capturing click";
    // A double click while the program reads nothing still comes as two presses, each with its
    // release, however late the program reads again.
    xdotool({"key", "s"});
    ASSERT_TRUE(saw(p, "busy"));
    xdotool({"click", "--repeat", "2", "--delay", "100", "1"});
    std::vector<std::string> buttons;
    // (The busy time is the probe's count of polls: on a loaded machine it lasts seconds.)
    for (int i = 0; i < 500 && buttons.size() < 4; ++i) {
        buttons.clear();
        for (const std::string& line : lines(slurp(p.out)))
            if (line.rfind("buttons ", 0) == 0) buttons.push_back(line.substr(0, 9));
        buttons.erase(buttons.begin(), buttons.begin() + std::min<size_t>(2, buttons.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(buttons,
              (std::vector<std::string>{"buttons 1", "buttons 0", "buttons 1", "buttons 0"}));
    // Ctrl+Alt lets the pointer go: its motion is no longer the program's.
    xdotool({"key", "ctrl+alt"});
    EXPECT_TRUE(titled(window, "ZENOBAR - SMOKE"));
    xdotool({"mousemove_relative", "--", "8", "8"});
    xdotool({"click", "1"});
    EXPECT_TRUE(titled(window, "ZENOBAR - SMOKE (Ctrl+Alt lets the pointer go)"));
    // Losing the focus lets it go too.
    const Outcome away = run({std::string(ZB_TEST_BIN_DIR) + "/console_xclose", "--unfocus"},
                             {{"DISPLAY", x.display()}}, dir.path().string());
    ASSERT_EQ(away.code, 0);
    EXPECT_TRUE(titled(window, "ZENOBAR - SMOKE"));
    xdotool({"mousemove_relative", "--", "8", "8"});
    EXPECT_FALSE(saw(p, "motion 8 ", 25)) << "motion while the pointer was free";
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "F12"});
    // Back in text mode the window shows the text screen and still takes keys.
    xdotool({"key", "x"});
    EXPECT_TRUE(saw(p, "hello"));
    xdotool({"key", "F12"});
    xdotool({"key", "q"});
    const Outcome r = finish(p);
    EXPECT_EQ(r.code, 0) << r.err;
    Png snap;
    ASSERT_TRUE(readPng(dir.file("smoke-0001.png"), snap));
    EXPECT_EQ(snap.width, 640);
    EXPECT_EQ(snap.height, 350);
    EXPECT_EQ(snap.at(0, 0), 3);
    EXPECT_EQ(snap.at(639, 349), 3);
    Png text;
    ASSERT_TRUE(readPng(dir.file("smoke-0002.png"), text));
    expectHelloScreen(text);
    const auto trace = lines(slurp(dir.file("trace.txt")));
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[1], "snap " + dir.file("smoke-0001.png"));
    EXPECT_EQ(trace[2], "snap " + dir.file("smoke-0002.png"));
}

// Under either spelling of the setting ("sdl" is the old one) the program draws into a window.
TEST_F(Window, ClosingTheWindowPowersTheProgramOff) {
    for (const char* video : {"window", "sdl"}) {
        SCOPED_TRACE(video);
        const Process p = start(
            {probePath(), "CLOSE"},
            {{"ZB_VIDEO", video}, {"DISPLAY", x.display()}, {"ZB_TRACE", dir.file("trace.txt")}},
            dir.path().string());
        ASSERT_TRUE(saw(p, "mouse -1 2")) << slurp(p.err);
        xdotool({"search", "--sync", "--onlyvisible", "--name", "ZENOBAR - CLOSE"});
        const Outcome close =
            run({std::string(ZB_TEST_BIN_DIR) + "/console_xclose", lines(last).at(0)},
                {{"DISPLAY", x.display()}}, dir.path().string());
        ASSERT_EQ(close.code, 0);
        const Outcome r = finish(p);
        EXPECT_EQ(r.code, 255);
        EXPECT_NE(r.err.find("CLOSE: the window was closed"), std::string::npos) << r.err;
        EXPECT_EQ(lines(slurp(dir.file("trace.txt"))).back(), "end CLOSE 255");
    }
}

TEST_F(Window, TextProgramOpensNoWindow) {
    const Process p =
        start({probePath(), "TEXTONLY", "text"}, {{"ZB_VIDEO", "window"}, {"DISPLAY", x.display()}},
              dir.path().string());
    const Outcome r = finish(p);
    EXPECT_EQ(r.code, 255) << "no window, so no console keyboard";
    EXPECT_NE(r.err.find("no keyboard"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace console_test
