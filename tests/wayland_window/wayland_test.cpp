// The session's window on a Wayland compositor, as a user meets it: weston of the test's own,
// headless (no keyboard, no pointer, none of the optional protocols but the viewporter,
// relative motion and pointer locking; no frame of its own, so libdecor draws one), the output
// read back through weston's screenshooter, the protocol read in weston's log. Skipped where
// weston cannot start.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/console/tests/x_server.h"
#include "tests/shell_window/window_fixture.h"
#include "tests/wayland_window/compositor.h"

namespace wayland_window {
namespace {

using shell_window::Eventually;
using shell_window::FinishWithin;
using shell_window::Rgb;

constexpr uint32_t kMenuBarBlue = 0x0000AA;

// The window hosts (zbwindow) whose session's socket lies in `runtime`.
std::vector<pid_t> hostsIn(const std::string& runtime) {
    std::vector<pid_t> hosts;
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        // A process that ends while it is read fails the read (ESRCH): it is no host.
        std::string cmdline;
        try {
            std::ifstream in(e.path() / "cmdline");
            cmdline.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        } catch (const std::ios_base::failure&) {
            continue;
        }
        if (cmdline.find("zbwindow") != std::string::npos &&
            cmdline.find(runtime) != std::string::npos)
            hosts.push_back(std::stoi(name));
    }
    return hosts;
}

// Whether the log shows a toplevel titled `title` (the desktop's own are never so titled).
bool toplevelTitled(const std::string& log, const std::string& title) {
    for (const std::string& line : console_test::lines(log))
        if (line.find("xdg_toplevel@") != std::string::npos &&
            line.find(".set_title(\"" + title + "\")") != std::string::npos)
            return true;
    return false;
}

class WaylandSession : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::string made = zb.make('E');
        ASSERT_EQ(made, "");
    }
    void Start(const Output& output) {
        if (const std::string why = weston.start(output); !why.empty()) GTEST_SKIP() << why;
        session = console_test::start({ZB_BIN_DIR "/zbcmd", "ZB.BAT"},
                                      zb.environment("sdl", weston.environment()), zb.zbDir());
    }
    Weston weston;
    shell_window::Installation zb;
    console_test::Process session;
};

struct Size {
    Output output;
    int pagePx;  // the page's width on the output
    const char* why;
};
const Size kSizes[] = {
    {{800, 600, 1}, 640, "2x does not fit 800x600, and 1x nearly fills its room"},
    {{1024, 768, 1}, 920, "2x (1280x960) does not fit 1024x768: the page takes the room"},
    {{1920, 1200, 1}, 1280, "2x fits 1920x1200 with room for panels"},
    {{1024, 768, 2}, 1840, "a 2048x1536 output at scale 2 is 1024x768 to the eye, drawn at 2x"},
};

TEST_F(WaylandSession, TheShellsPageOnAToplevelSizedForTheOutputUntilTheCompositorGoes) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(size.why);
        Start(size.output);
        if (IsSkipped()) return;
        // The page is 4:3 below its bar: the bar's line and the page's last line are
        // pagePx * 3 / 4 apart (the bar is the page's first line). The shell draws its page
        // in steps, so a picture with the bar may not hold the page's last line yet.
        Rgb shot;
        Stretch bar;
        bool endsAt43 = false;
        EXPECT_TRUE(Eventually(
            20000,
            [&] {
                bar = weston.screenshot(shot) ? longestRun(shot, kMenuBarBlue) : Stretch{};
                if (bar.width != size.pagePx) return false;
                const int bottom = bar.y + size.pagePx * 3 / 4 - 1;
                endsAt43 = bottom < shot.height &&
                           shot.at(bar.x + size.pagePx / 2, bottom) != shot.at(bar.x - 3, bottom);
                return endsAt43;
            }))
            << "the menu bar is " << bar.width << " pixels wide";
        EXPECT_TRUE(endsAt43) << "the page ends where the 4:3 rectangle does";
        const std::string log = weston.log();
        EXPECT_TRUE(toplevelTitled(log, "ZENOBAR - ZB_C"));
        EXPECT_NE(log.find("set_app_id(\"zenobar\")"), std::string::npos);
        if (size.output.scale > 1) {
            EXPECT_NE(log.find("set_buffer_scale(" + std::to_string(size.output.scale) + ")"),
                      std::string::npos);
        }
        // The compositor goes away: every program is powered off with a line, the host ends.
        const std::vector<pid_t> hosts = hostsIn(weston.environment().at("XDG_RUNTIME_DIR"));
        EXPECT_EQ(hosts.size(), 1u);
        weston.stop();
        const console_test::Outcome r = FinishWithin(session, 30000);
        EXPECT_NE(r.code, -1) << "the session outlived its compositor";
        EXPECT_NE(r.err.find("the session's display has gone"), std::string::npos) << r.err;
        EXPECT_TRUE(Eventually(20000, [&] {
            for (const pid_t h : hosts)
                if (::kill(h, 0) == 0) return false;
            return true;
        })) << "the window host outlived its compositor";
    }
}

// Which display system the window is made on (ZB_WINDOW), with the console's probe.
class WindowSystem : public ::testing::Test {
  protected:
    Weston weston;
    console_test::TempDir dir;
};

struct Case {
    const char* window;   // ZB_WINDOW
    bool compositor;      // WAYLAND_DISPLAY names the test's weston (else one that is not there)
    bool x;               // DISPLAY names an X server of the test's own
    const char* where;    // "wayland", "x11", or the error the probe is powered off with
    const char* warning;  // a line on standard error, or ""
};
const Case kCases[] = {
    {"", true, false, "wayland", ""},
    {"auto", true, true, "wayland", ""},
    {"wayland", true, true, "wayland", ""},
    {"x11", true, true, "x11", ""},
    {"", false, true, "x11", ""},
    {"x11", true, false, "cannot open a window: cannot open the X display", ""},
    {"wayland", false, true, "cannot open a window: cannot reach the Wayland compositor", ""},
    {"sideways", true, false, "wayland",
     "ZB_WINDOW=sideways is no window system (auto, wayland or x11): auto it is"},
};

TEST_F(WindowSystem, TheSettingAndTheDisplaysChooseTheWindowSystem) {
    if (const std::string why = weston.start(Output{}); !why.empty()) GTEST_SKIP() << why;
    console_test::XServer x;
    const bool haveX = console_test::startForWindowTest(x).empty();
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string("ZB_WINDOW=") + c.window + (c.compositor ? " compositor" : "") +
                     (c.x ? " X" : ""));
        if (c.x && !haveX) continue;
        const std::string name = "PROBE" + std::to_string(++n);
        std::map<std::string, std::string> env = weston.environment();
        env["ZB_VIDEO"] = "sdl";
        if (c.window[0] != '\0') env["ZB_WINDOW"] = c.window;
        if (!c.compositor) env["WAYLAND_DISPLAY"] = "nobody-here";
        if (c.x) env["DISPLAY"] = x.display();
        const console_test::Process p =
            console_test::start({console_test::probePath(), name}, env, dir.path().string());
        const std::string where = c.where;
        std::string err;
        if (where == "wayland" || where == "x11") {
            ASSERT_TRUE(console_test::saw(p, "mouse -1 2", 1500)) << console_test::slurp(p.err);
            bool onWayland = false, onX = false;
            Eventually(20000, [&] {
                onWayland = toplevelTitled(weston.log(), "ZENOBAR - " + name);
                onX = c.x && console_test::xdotool(x, {"search", "--name", "ZENOBAR - " + name},
                                                   dir.path().string())
                                     .code == 0;
                return onWayland || onX;
            });
            EXPECT_EQ(onWayland, where == "wayland");
            EXPECT_EQ(onX, where == "x11");
            ::kill(p.pid, SIGTERM);
            err = FinishWithin(p, 30000).err;
        } else {
            const console_test::Outcome r = FinishWithin(p, 30000);
            EXPECT_EQ(r.code, 255);
            EXPECT_NE(r.err.find(name + ": " + where), std::string::npos) << r.err;
            err = r.err;
        }
        if (c.warning[0] != '\0') {
            EXPECT_NE(err.find(c.warning), std::string::npos) << err;
        }
    }
}

// A compositor without desktop windows (weston's full-screen shell offers no xdg-shell): the
// program is powered off with a line that says so, and nothing waits.
TEST(WaylandWithoutDesktopWindows, TheProgramIsPoweredOffWithALine) {
    Weston weston;
    if (const std::string why = weston.start(Output{}, "", "fullscreen-shell.so"); !why.empty())
        GTEST_SKIP() << why;
    console_test::TempDir dir;
    std::map<std::string, std::string> env = weston.environment();
    env["ZB_VIDEO"] = "window";
    env["ZB_WINDOW"] = "wayland";
    const console_test::Outcome r = FinishWithin(
        console_test::start({console_test::probePath(), "BARE"}, env, dir.path().string()), 30000);
    EXPECT_EQ(r.code, 255);
    EXPECT_NE(r.err.find("BARE: cannot open a window: the Wayland compositor has no xdg-shell"),
              std::string::npos)
        << r.err;
}

}  // namespace
}  // namespace wayland_window
