// The session's window on a Wayland compositor driven by real input: weston in a window of a
// virtual X server of the test's own, its seat fed by real X key and pointer events (xdotool),
// the console's probe in the session's window on weston. Skipped where Xvfb, xdotool or weston
// cannot run.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/console/tests/x_server.h"
#include "tests/shell_window/window_fixture.h"
#include "tests/wayland_window/compositor.h"

namespace wayland_window {
namespace {

using shell_window::Eventually;
using shell_window::Rgb;

constexpr uint32_t kCyan = 0x00AAAA;  // colour 3

class WaylandInput : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = console_test::startForWindowTest(x); !why.empty())
            GTEST_SKIP() << why;
        if (const std::string why = weston.start(Output{800, 600, 1}, x.display()); !why.empty())
            GTEST_SKIP() << why;
        const auto found = console_test::xdotool(x, {"search", "--sync", "--classname", "^weston"},
                                                 dir.path().string());
        ASSERT_EQ(found.code, 0) << found.err;
        screen = console_test::lines(found.out).at(0);
        // weston's seat follows the X pointer and focus into its window.
        xdotool({"mousemove", "--window", screen, "500", "400"});
        xdotool({"windowfocus", "--sync", screen});
    }
    void xdotool(std::vector<std::string> args) {
        const auto r = console_test::xdotool(x, std::move(args), dir.path().string());
        ASSERT_EQ(r.code, 0) << r.err;
    }
    // The latest title the window was given.
    std::string title() const {
        std::string last;
        for (const std::string& line : console_test::lines(weston.log())) {
            const size_t at = line.find(".set_title(\"ZENOBAR");
            if (line.find("xdg_toplevel@") != std::string::npos && at != std::string::npos)
                last = line.substr(at + 12, line.size() - at - 14);
        }
        return last;
    }
    bool titled(const std::string& wanted) {
        return Eventually(20000, [&] { return title() == wanted; });
    }
    // weston moves its pointer by the X pointer's motion: pushed into the output's corner, then
    // moved to (x, y) of the output.
    void pointTo(int px, int py) {
        xdotool({"mousemove", "1270", "1000", "sleep", "0.1", "mousemove", "0", "0", "sleep", "0.1",
                 "mousemove", std::to_string(px), std::to_string(py)});
    }
    // The seat's keyboard reaches the window once weston has given it the focus: a key the
    // probe only reports, until one comes through.
    void keysComeThrough(const console_test::Process& p) {
        const size_t before = console_test::lines(console_test::slurp(p.out)).size();
        for (int i = 0; i < 50; ++i) {
            xdotool({"key", "n"});
            for (int wait = 0; wait < 10; ++wait) {
                if (console_test::lines(console_test::slurp(p.out)).size() > before) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        ADD_FAILURE() << "no key reached the window";
    }
    console_test::XServer x;
    Weston weston;
    console_test::TempDir dir;
    std::string screen;  // weston's X window
};

TEST_F(WaylandInput, KeysPointerCaptureFullScreenAndSnapshotThroughTheCompositorsSeat) {
    const console_test::Process p =
        console_test::start({console_test::probePath(), "SMOKE"},
                            {{"ZB_VIDEO", "window"},
                             {"WAYLAND_DISPLAY", weston.environment().at("WAYLAND_DISPLAY")},
                             {"XDG_RUNTIME_DIR", weston.environment().at("XDG_RUNTIME_DIR")},
                             {"ZB_SNAPDIR", dir.path().string()}},
                            dir.path().string());
    ASSERT_TRUE(console_test::saw(p, "mouse -1 2", 1500));
    ASSERT_TRUE(titled("ZENOBAR - SMOKE"));
    keysComeThrough(p);
    // Keys as the X11 window names them: the layout's characters, the PC's extended keys.
    struct Press {
        const char* keys;
        const char* seen;
    };
    for (const Press& k :
         {Press{"F1", "key 0 59"}, Press{"a", "key 97 0"}, Press{"alt+x", "key 0 45"},
          Press{"ctrl+Left", "key 0 115"}, Press{"ctrl+Return", "key 10 0"},
          Press{"shift+b", "key 66 0"}, Press{"3", "key 51 0"}}) {
        xdotool({"key", k.keys});
        EXPECT_TRUE(console_test::saw(p, k.seen, 1500)) << k.keys;
    }
    // Where the page (now colour 3) shows on the output.
    Rgb shot;
    Stretch page;
    ASSERT_TRUE(Eventually(20000,
                           [&] {
                               page = weston.screenshot(shot) ? longestRun(shot, kCyan) : Stretch{};
                               return page.width == 640;
                           }))
        << "the page is " << page.width << " wide";
    // A click into the page takes the pointer (the click is the window's); its motion then
    // counts in page pixels (350 of the window's 480 lines); Ctrl+Alt lets it go.
    pointTo(page.x + 320, page.y + 200);
    xdotool({"click", "1"});
    EXPECT_TRUE(titled("ZENOBAR - SMOKE (Ctrl+Alt lets the pointer go)"));
    xdotool({"mousemove_relative", "--", "40", "48"});
    EXPECT_TRUE(console_test::saw(p, "motion 40 35", 1500));
    xdotool({"click", "3"});
    EXPECT_TRUE(console_test::saw(p, "buttons 2 at ", 1500));
    EXPECT_FALSE(console_test::saw(p, "buttons 1 at ", 1)) << "the capturing click";
    xdotool({"key", "ctrl+alt"});
    EXPECT_TRUE(titled("ZENOBAR - SMOKE"));
    xdotool({"mousemove_relative", "--", "8", "8"});
    EXPECT_FALSE(console_test::saw(p, "motion 8 ", 25)) << "motion while the pointer was free";
    // Another window taking the focus lets it go too.
    xdotool({"click", "1"});
    EXPECT_TRUE(titled("ZENOBAR - SMOKE (Ctrl+Alt lets the pointer go)"));
    if (console_test::onPath("weston-simple-shm")) {
        const console_test::Process other = console_test::start(
            {"/usr/bin/env", "weston-simple-shm"}, weston.environment(), dir.path().string());
        EXPECT_TRUE(titled("ZENOBAR - SMOKE"));
        ::kill(other.pid, SIGTERM);
        console_test::finish(other);
        keysComeThrough(p);
    } else {
        xdotool({"key", "ctrl+alt"});
    }
    // Alt+Enter: full screen, the page as high as the output.
    xdotool({"key", "alt+Return"});
    EXPECT_TRUE(Eventually(
        20000, [&] { return weston.screenshot(shot) && longestRun(shot, kCyan).width == 800; }));
    // And again: the window as large as before (weston leaves the size to the window).
    xdotool({"key", "alt+Return"});
    EXPECT_TRUE(Eventually(20000,
                           [&] {
                               page = weston.screenshot(shot) ? longestRun(shot, kCyan) : Stretch{};
                               return page.width == 640;
                           }))
        << "the page is " << page.width << " wide after full screen";
    // A held key repeats at the compositor's pace (Wayland leaves repeating to the window).
    const auto count = [&](const std::string& line) {
        const auto all = console_test::lines(console_test::slurp(p.out));
        return std::count(all.begin(), all.end(), line);
    };
    const auto before = count("key 0 77");
    xdotool({"keydown", "Right", "sleep", "1.5", "keyup", "Right"});
    EXPECT_TRUE(Eventually(20000, [&] { return count("key 0 77") >= before + 5; }))
        << count("key 0 77") - before << " presses of Right seen";
    // F12: a snapshot of the page, not passed to the program.
    xdotool({"key", "F12"});
    console_test::Png snap;
    EXPECT_TRUE(
        Eventually(20000, [&] { return console_test::readPng(dir.file("smoke-0001.png"), snap); }));
    EXPECT_EQ(snap.width, 640);
    EXPECT_EQ(snap.height, 350);
    // The text screen shows in the same window and takes keys too.
    xdotool({"key", "x"});
    EXPECT_TRUE(console_test::saw(p, "hello", 1500));
    EXPECT_TRUE(Eventually(20000, [&] {
        const Stretch text = weston.screenshot(shot) ? longestRun(shot, 0xAAAAAA) : Stretch{};
        return text.width > 0 && longestRun(shot, kCyan).width == 0;
    })) << "the text screen's grey letters on black, the page gone";
    xdotool({"key", "q"});
    const console_test::Outcome r = shell_window::FinishWithin(p, 30000);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find("key 0 134"), std::string::npos) << "F12 reached the program";
}

// How the window's pictures went to the compositor, from weston's protocol log: the most
// pictures committed while one frame callback was outstanding (from the picture that asked for
// it to its done).
int picturesAFrame(const std::string& log) {
    // The window's surface is the one made an xdg_surface by the client that named the window.
    std::string client, surface;
    for (const std::string& line : console_test::lines(log))
        if (line.find(".set_title(\"ZENOBAR") != std::string::npos) {
            client = line.substr(line.find("client "), line.find(" rq ") - line.find("client "));
            break;
        }
    for (const std::string& line : console_test::lines(log))
        if (const size_t at = line.find(".get_xdg_surface(new id ");
            !client.empty() && line.find(client + " ") != std::string::npos &&
            at != std::string::npos) {
            const size_t from = line.find("wl_surface@", at);
            surface = line.substr(from, line.find(')', from) - from);
        }
    if (surface.empty()) return -1;
    int most = 0, pictures = 0;
    bool attached = false;
    std::string callback;  // outstanding
    for (const std::string& line : console_test::lines(log)) {
        if (line.find(client + " ") == std::string::npos) continue;
        if (line.find(" rq " + surface + ".attach(") != std::string::npos) attached = true;
        if (const size_t at = line.find(" rq " + surface + ".frame(new id ");
            at != std::string::npos && callback.empty())
            callback = line.substr(line.find("wl_callback@", at),
                                   line.find(')', at) - line.find("wl_callback@", at));
        if (line.find(" rq " + surface + ".commit()") != std::string::npos && attached) {
            attached = false;
            if (!callback.empty()) most = std::max(most, ++pictures);
        }
        if (!callback.empty() && line.find(" ev " + callback + ".done(") != std::string::npos) {
            callback.clear();
            pictures = 0;
        }
    }
    return most;
}

// A picture that comes while the compositor has not yet shown the one before replaces it at
// once rather than waiting for the frame callback (and then the repaint after it, a whole frame
// late); at most once a frame, so that the window is drawn at most twice a frame. Four pages
// (digit keys, 1 ms apart) until two came within a frame.
TEST_F(WaylandInput, APictureReplacesOneNotYetShownAtMostOnceAFrame) {
    const console_test::Process p =
        console_test::start({console_test::probePath(), "FAST"},
                            {{"ZB_VIDEO", "window"},
                             {"WAYLAND_DISPLAY", weston.environment().at("WAYLAND_DISPLAY")},
                             {"XDG_RUNTIME_DIR", weston.environment().at("XDG_RUNTIME_DIR")}},
                            dir.path().string());
    ASSERT_TRUE(console_test::saw(p, "mouse -1 2", 1500));
    ASSERT_TRUE(titled("ZENOBAR - FAST"));
    keysComeThrough(p);
    int most = 0;
    for (int pair = 0; pair < 30 && most < 2; ++pair) {
        xdotool({"key", "--delay", "1", "1", "2", "3", "4"});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        most = picturesAFrame(weston.log());
        ASSERT_LE(most, 2) << "more than two pictures in one frame";
    }
    EXPECT_EQ(most, 2) << "no picture replaced one not yet shown";
    xdotool({"key", "q"});
    EXPECT_EQ(shell_window::FinishWithin(p, 30000).code, 0);
}

}  // namespace
}  // namespace wayland_window
