// The session's window at the sizes users give it, as they see it: the shell through ZB.BAT (or
// the console's probe) on a virtual X server of the test's own, real X input (xdotool), the
// window's pixels read back and held against the visible page of the same moment (its F12
// snapshot) drawn at the window's size. Full screen runs under openbox where it is installed.
// Skipped when Xvfb or xdotool is missing or no server starts.
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/console/window/scale.h"
#include "tests/shell_window/window_fixture.h"
#include "tests/shell_window/x_reader.h"
#include "tests/window_sizes/x_client.h"

namespace window_sizes {
namespace {

using console::window::placeOf;
using console::window::Rect;
using console::window::Scaler;
using console::window::Scaling;
using console::window::Span;
using console_test::Png;
using shell_window::Eventually;
using shell_window::Rgb;
namespace fs = std::filesystem;

const std::string kTitle = "ZENOBAR - ZB_C";
constexpr uint32_t kMenuBarBlue = 0x0000AA, kPageGrey = 0xAAAAAA;

class WindowSizes : public ::testing::Test {
  protected:
    // A server with a screen of `screen` ("WxH"), with openbox on it when `wm` and installed.
    void Serve(const std::string& screen, bool wm = false) {
        if (!shell_window::onPath("Xvfb") || !shell_window::onPath("xdotool"))
            GTEST_SKIP() << "needs Xvfb and xdotool";
        if (!x_.start(screen + "x24")) GTEST_SKIP() << "no X server could start";
        ASSERT_TRUE(reader_.open(x_.display()));
        ASSERT_TRUE(client_.open(x_.display()));
        if (wm && shell_window::onPath("openbox")) {
            wm_ =
                console_test::start({"/usr/bin/env", "openbox"}, {{"DISPLAY", x_.display()}}, "/");
            wm_started_ = true;
            ASSERT_TRUE(Eventually(10000, [&] { return client_.managed(); })) << "openbox";
        }
    }
    void TearDown() override {
        if (started_) shell_window::FinishWithin(session_, 1);
        if (wm_started_) {
            ::kill(wm_.pid, SIGTERM);
            shell_window::FinishWithin(wm_, 5000);
        }
    }
    void Xdotool(std::vector<std::string> args) {
        const auto r = console_test::xdotool(x_, std::move(args), zb_.file(""));
        ASSERT_EQ(r.code, 0) << r.err;
        out_ = r.out;
    }

    // ZB.BAT as the user starts it, until its window shows the shell's page.
    void StartShell(const std::map<std::string, std::string>& more = {}) {
        Launch(more);
        if (HasFatalFailure()) return;
        ShowsPage();
    }
    void Launch(const std::map<std::string, std::string>& more = {}) {
        ASSERT_EQ(zb_.make(), "");
        fs::create_directories(zb_.file("snaps"));
        std::map<std::string, std::string> env = {{"DISPLAY", x_.display()},
                                                  {"ZB_SNAPDIR", zb_.file("snaps")}};
        for (const auto& [name, value] : more) env[name] = value;
        session_ = console_test::start({ZB_BIN_DIR "/zbcmd", "ZB.BAT"},
                                       zb_.environment("window", env), zb_.zbDir());
        started_ = true;
    }
    void ShowsPage() {
        Xdotool({"search", "--sync", "--onlyvisible", "--name", "^" + kTitle + "$"});
        window_ = std::stoul(console_test::lines(out_).at(0));
        ASSERT_TRUE(Eventually(10000, [&] {
            Rgb corner;
            return reader_.grab(window_, 0, 0, 4, 4, corner) && corner.at(2, 2) == kMenuBarBlue;
        })) << "no window showing the shell's page";
        Xdotool({"windowfocus", "--sync", std::to_string(window_)});
    }

    void AppearsWithItsPage() {
        client_.watchMaps();
        Launch();
        uint32_t colour = 0;
        ASSERT_TRUE(client_.firstMappedColour(kTitle, 10000, colour)) << "no window became visible";
        EXPECT_EQ(colour, kMenuBarBlue);
        ShowsPage();
    }

    // Waits until the window is w x h.
    bool Sized(int w, int h) {
        return Eventually(5000, [&] {
            int width = 0, height = 0;
            return reader_.size(window_, width, height) && width == w && height == h;
        });
    }
    // (Moved to the corner first: a window reaching beyond the screen cannot be read back.)
    void Resize(int w, int h) {
        Xdotool({"windowmove", std::to_string(window_), "0", "0"});
        Xdotool({"windowsize", std::to_string(window_), std::to_string(w), std::to_string(h)});
        ASSERT_TRUE(Sized(w, h)) << w << "x" << h;
    }

    // The page the window shows (its F12 snapshot) and the window's pixels of the same moment:
    // read between two snapshots that agree (the clock ticks).
    void Shown(Png& page, Rgb& window) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            Png before, after;
            ASSERT_TRUE(Snap(before));
            ASSERT_TRUE(reader_.grab(window_, window));
            ASSERT_TRUE(Snap(after));
            if (before.pixels == after.pixels) {
                page = after;
                return;
            }
        }
        FAIL() << "the page never stood still";
    }
    bool Snap(Png& png) {
        char name[32];
        std::snprintf(name, sizeof name, "zb_c-%04d.png", ++snaps_);
        const std::string path = zb_.file("snaps/") + name;
        Xdotool({"key", "F12"});
        return Eventually(5000,
                          [&] { return fs::exists(path) && console_test::readPng(path, png); });
    }

    console_test::XServer x_;
    shell_window::Installation zb_;
    shell_window::XReader reader_;
    XClient client_;
    console_test::Process session_, wm_;
    bool started_ = false, wm_started_ = false;
    unsigned long window_ = 0;
    std::string out_;
    int snaps_ = 0;
};

// The window as the scaler draws `page` into it: black around the page.
Rgb Expected(Scaling scaling, const Png& page, int w, int h) {
    uint32_t lut[16] = {};
    for (size_t i = 0; i < page.palette.size() && i < 16; ++i)
        lut[i] = static_cast<uint32_t>(page.palette[i]);
    std::vector<uint8_t> pixels(page.pixels.begin(), page.pixels.end());
    Scaler scaler;
    scaler.layout(scaling, page.width, page.height, w, h);
    Rgb out;
    out.width = w;
    out.height = h;
    out.pixels.assign(static_cast<size_t>(w) * h, 0);
    scaler.draw(pixels.data(), lut, Span{0, h}, out.pixels.data(), static_cast<size_t>(w));
    return out;
}

int Differing(const Rgb& a, const Rgb& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) n += a.pixels[i] != b.pixels[i];
    return n;
}

// A process's resident memory in kB, -1 when it cannot be read.
long ResidentKb(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// The rectangle of the window that is not black.
Rect Lit(const Rgb& shown) {
    int x0 = shown.width, y0 = shown.height, x1 = -1, y1 = -1;
    for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x)
            if (shown.at(x, y) != 0)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x),
                y1 = std::max(y1, y);
    return x1 < 0 ? Rect{} : Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void ExpectFillsTheHeightAtFourToThree(const Rgb& shown, const char* what) {
    const Rect lit = Lit(shown);
    EXPECT_GE(lit.h, shown.height * 95 / 100) << what;
    EXPECT_NEAR(double(lit.w) / lit.h, 4.0 / 3.0, 0.01) << what;
}

TEST_F(WindowSizes, FullScreenOnALaptopFillsTheScreensHeight) {
    Serve("1366x768", true);
    if (IsSkipped()) return;
    StartShell();
    Xdotool({"key", "alt+Return"});
    ASSERT_TRUE(Sized(1366, 768)) << "full screen";
    Png page;
    Rgb shown;
    Shown(page, shown);
    ExpectFillsTheHeightAtFourToThree(shown, "full screen 1366x768");
    EXPECT_EQ(Differing(shown, Expected(Scaling::kSharp, page, 1366, 768)), 0);
}

TEST_F(WindowSizes, SharpDrawsThePageAtAnyWindowSize) {
    Serve("1920x1080");
    if (IsSkipped()) return;
    StartShell();
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1700, 950}, Case{500, 300}, Case{1000, 1000}, Case{1280, 960}}) {
        Resize(c.w, c.h);
        if (HasFatalFailure()) return;
        Png page;
        Rgb shown;
        Shown(page, shown);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_EQ(Differing(shown, Expected(Scaling::kSharp, page, c.w, c.h)), 0) << what;
        if (c.w * 3 >= c.h * 4) ExpectFillsTheHeightAtFourToThree(shown, what.c_str());
        // Smaller than the page, every pixel of the icons and their labels on the grey page
        // still shows: the window pixel over its centre is not plain grey. (The clock's face
        // is left out: its white and dark grey edges side by side mix to the page's grey.)
        const Rect place = placeOf(Scaling::kSharp, page.width, page.height, c.w, c.h);
        int drawn = 0, lost = 0;
        for (int y = 0; y < page.height; ++y)
            for (int x = 0; x < page.width; ++x) {
                const bool clock = x < 170 && y >= 10 && y <= 317;
                if (clock || page.palette[page.at(x, y)] == int(kPageGrey)) continue;
                ++drawn;
                const int wx = place.x + (2 * x + 1) * place.w / (2 * page.width);
                const int wy = place.y + (2 * y + 1) * place.h / (2 * page.height);
                lost += shown.at(wx, wy) == kPageGrey;
            }
        EXPECT_GT(drawn, 1000) << what;
        EXPECT_EQ(lost, 0) << what << ": page pixels that do not show";
    }
}

// Integer scaling: the largest whole multiple of the page width that fits (shrunk to fit when
// even 1x does not), nearest page pixel, centred on black.
TEST_F(WindowSizes, IntegerDrawsTheWholeMultiplesNearestPixel) {
    Serve("1920x1080");
    if (IsSkipped()) return;
    StartShell({{"ZB_SCALE", "integer"}});
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1280, 960}, Case{1700, 950}, Case{500, 300}}) {
        Resize(c.w, c.h);
        if (HasFatalFailure()) return;
        Png page;
        Rgb shown;
        Shown(page, shown);
        const Rect p = console::window::fitPage(page.width, page.height, c.w, c.h);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const bool inside = x >= p.x && x < p.x + p.w && y >= p.y && y < p.y + p.h;
                const uint32_t want =
                    inside ? uint32_t(page.palette[page.at((x - p.x) * page.width / p.w,
                                                           (y - p.y) * page.height / p.h)])
                           : 0;
                wrong += shown.at(x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << c.w << "x" << c.h;
    }
}

// The probe's window opened on a 4K screen under each way a desktop states its scale.
TEST_F(WindowSizes, FirstWindowFollowsTheDesktopsScale) {
    Serve("3840x2160");
    if (IsSkipped()) return;
    struct Case {
        const char* resources;
        std::map<std::string, std::string> env;
        int w, h;
    };
    const Case cases[] = {
        {"", {}, 2560, 1920},                                   // 4x, as on 1080p at 2x
        {"Xft.dpi:\t144\n", {}, 2592, 1944},                    // 1.5: the room of 2560x1440
        {"Xft.dpi:\t192\n", {{"GDK_SCALE", "3"}}, 2592, 1944},  // GDK_SCALE wins: of 1280x720
        {"", {{"QT_SCALE_FACTOR", "1.25"}}, 2400, 1800},        // 3x of 3072x1728
        {"Xft.dpi:\t144\n", {{"ZB_SCALE", "integer"}}, 1920, 1440},
        {"", {{"QT_SCALE_FACTOR", "1.25"}, {"ZB_SCALE", "integer"}}, 1920, 1440},
    };
    for (const Case& c : cases) {
        client_.setResources(c.resources);
        std::map<std::string, std::string> env = {{"ZB_VIDEO", "window"},
                                                  {"DISPLAY", x_.display()}};
        for (const auto& [name, value] : c.env) env[name] = value;
        const auto p = console_test::start({console_test::probePath(), "SCALE"}, env, zb_.file(""));
        ASSERT_TRUE(console_test::saw(p, "mouse -1 2"));
        Xdotool({"search", "--sync", "--onlyvisible", "--name", "^ZENOBAR - SCALE$"});
        const unsigned long w = std::stoul(console_test::lines(out_).at(0));
        int width = 0, height = 0;
        EXPECT_TRUE(reader_.size(w, width, height));
        EXPECT_EQ(width, c.w) << c.resources;
        EXPECT_EQ(height, c.h) << c.resources;
        Xdotool({"windowfocus", "--sync", std::to_string(w)});
        Xdotool({"key", "q"});
        EXPECT_EQ(shell_window::FinishWithin(p, 5000).code, 0);
    }
}

// The window is on the screen with its page from the moment it shows: a client that reads it
// as soon as the server says it became visible sees the shell's page, not an empty window;
// alone on the server and under openbox (which reparents it into its frame).
TEST_F(WindowSizes, TheWindowAppearsWithItsPage) {
    Serve("1920x1080");
    if (IsSkipped()) return;
    AppearsWithItsPage();
}

TEST_F(WindowSizes, TheWindowAppearsWithItsPageUnderOpenbox) {
    if (!shell_window::onPath("openbox")) GTEST_SKIP() << "needs openbox";
    Serve("1920x1080", true);
    if (IsSkipped()) return;
    AppearsWithItsPage();
}

// Resized to 1x1, to 8K and back as fast as xdotool can, the probe's window keeps showing its
// page at the size it ends at, the host stays small, and the program still takes keys.
TEST_F(WindowSizes, ResizedTo1x1AndTo8KManyTimesItStillShowsThePage) {
    Serve("1920x1080");
    if (IsSkipped()) return;
    const auto p =
        console_test::start({console_test::probePath(), "STORM"},
                            {{"ZB_VIDEO", "window"}, {"DISPLAY", x_.display()}}, zb_.file(""));
    ASSERT_TRUE(console_test::saw(p, "mouse -1 2"));
    Xdotool({"search", "--sync", "--onlyvisible", "--name", "^ZENOBAR - STORM$"});
    window_ = std::stoul(console_test::lines(out_).at(0));
    Xdotool({"windowfocus", "--sync", std::to_string(window_)});
    Xdotool({"key", "5"});  // the page magenta
    ASSERT_TRUE(console_test::saw(p, "key 53 "));
    std::vector<std::string> storm;
    const std::string w = std::to_string(window_);
    for (int i = 0; i < 40; ++i)
        for (const char* size : {"1 1", "7680 4320", "333 77"}) {
            const std::string s = size;
            storm.insert(storm.end(),
                         {"windowsize", w, s.substr(0, s.find(' ')), s.substr(s.find(' ') + 1)});
            // The first few sizes are held long enough to be drawn at.
            if (i < 5) storm.insert(storm.end(), {"sleep", "0.1"});
        }
    Xdotool(storm);
    Resize(800, 600);
    if (HasFatalFailure()) return;
    // A window at 8K takes the host a while to draw on a loaded machine: the storm's last
    // large sizes may still be being drawn when it ends.
    std::string seen = "nothing read";
    EXPECT_TRUE(
        Eventually(20000,
                   [&] {
                       Rgb shown;
                       if (!reader_.grab(window_, shown) || shown.width < 800 || shown.height < 600)
                           return false;
                       char text[64];
                       std::snprintf(text, sizeof text, "centre %06X, corners %06X %06X",
                                     shown.at(400, 300), shown.at(0, 0), shown.at(799, 599));
                       seen = text;
                       return shown.at(400, 300) == 0xAA00AA && shown.at(0, 0) == 0xAA00AA &&
                              shown.at(799, 599) == 0xAA00AA;
                   }))
        << "the page at 800x600: " << seen;
    Xdotool({"getwindowpid", w});
    const long hostKb = ResidentKb(std::stoi(out_));
    EXPECT_GT(hostKb, 0);
    EXPECT_LT(hostKb, 64 * 1024) << "the window host's resident memory";
    Xdotool({"key", "q"});
    EXPECT_EQ(shell_window::FinishWithin(p, 5000).code, 0);
}

}  // namespace
}  // namespace window_sizes
