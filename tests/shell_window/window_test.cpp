// The shell in its window as a user meets it: the default installation, ZB.BAT run by the
// command processor, the shell's window on a virtual X server of the test's own, the pointer
// moved and keys pressed as real X events (xdotool), a resident icon launched, F12 snapshots
// and the window's presented pixels read back. The page drawn headless on the same
// installation is the reference. Skipped when Xvfb or xdotool is missing or no server starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "tests/shell_window/window_session_test.h"
#include "tests/shell_window/x_reader.h"

namespace shell_window {
namespace {

namespace fs = std::filesystem;
using console_test::Png;

constexpr int kPageWidth = 640, kPageHeight = 350;  // display E
const std::string kTitle = "ZENOBAR - ZB_C";
constexpr uint32_t kMenuBarBlue = 0x0000AA;

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};

// Where two snapshots differ inside `region`.
Box Difference(const Png& a, const Png& b, const Box& region) {
    Box box{a.width, a.height, -1, -1};
    for (int y = region.top; y <= region.bottom; ++y)
        for (int x = region.left; x <= region.right; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
            }
    return box;
}

// The places of the page where the clock does not tick: everything but the clock's corner
// above the logo. The pointer starts there too.
constexpr Box kStillParts[] = {
    {0, 0, kPageWidth - 1, 9}, {170, 10, kPageWidth - 1, 317}, {0, 318, kPageWidth - 1, 349}};
bool Still(int x, int y) {
    for (const Box& box : kStillParts)
        if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) return true;
    return false;
}
// The two right-hand icon columns, where the test points and clicks.
constexpr Box kIconColumns = {500, 10, kPageWidth - 1, 317};

// Pixels in `box` that differ between two snapshots.
int Mismatches(const Png& a, const Png& b, const Box& box) {
    int differ = 0;
    for (int y = box.top; y <= box.bottom; ++y)
        for (int x = box.left; x <= box.right; ++x) differ += a.at(x, y) != b.at(x, y);
    return differ;
}

void ExpectSamePage(const Png& expected, const Png& actual, const char* what) {
    ASSERT_EQ(actual.width, kPageWidth) << what;
    ASSERT_EQ(actual.height, kPageHeight) << what;
    for (const Box& box : kStillParts)
        EXPECT_EQ(Mismatches(expected, actual, box), 0)
            << what << ": in " << box.left << "," << box.top << "-" << box.right << ","
            << box.bottom;
}

class ShellWindow : public WindowSessionTest {
  protected:
    void SetUp() override {
        WindowSessionTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        fs::create_directories(zb_.file("snaps"));
    }

    // The page drawn headless on the same installation after `script` (which must end the
    // shell), as its snapshot `name` shows it.
    Png Headless(std::vector<std::string> script, const std::string& name) {
        std::string text;
        for (const std::string& line : script) text += line + "\n";
        std::ofstream(zb_.file("script.txt")) << text;
        const auto r =
            console_test::run({ZB_BIN_DIR "/zb_c", "E"},
                              zb_.environment("headless", {{"ZB_SCRIPT", zb_.file("script.txt")},
                                                           {"ZB_CLOCK", "2024-01-08 10:00:00"},
                                                           {"ZB_TRACE", zb_.file("headless.txt")}}),
                              zb_.zbDir());
        EXPECT_EQ(r.code, 255) << r.err;
        Png png;
        EXPECT_TRUE(console_test::readPng(zb_.file(name), png)) << name;
        return png;
    }

    // ZB.BAT as the user starts it, the shell's window on our server, with the keyboard focus.
    void StartSession() {
        session_ = console_test::start(
            {ZB_BIN_DIR "/zbcmd", "ZB.BAT"},
            zb_.environment("window",
                            {{"DISPLAY", x_.display()}, {"ZB_SNAPDIR", zb_.file("snaps")}}),
            zb_.zbDir());
        started_ = true;
        // Looked for until it shows the page: the window library may make the window anew
        // when it sets up its renderer.
        ASSERT_TRUE(Eventually(10000,
                               [&] {
                                   Rgb corner;
                                   window_ = reader_.findWindow(kTitle);
                                   return window_ != 0 &&
                                          reader_.grab(window_, 0, 0, 4, 4, corner) &&
                                          corner.at(2, 2) == kMenuBarBlue;
                               }))
            << "no window \"" << kTitle << "\" showing the page";
        Focus();
    }

    void Focus() { Xdotool({"windowfocus", "--sync", std::to_string(window_)}); }

    // A click into the page gives the window the pointer (that click is the window's own);
    // the title then says how to let it go.
    void Capture() {
        Xdotool({"click", "1"});
        ASSERT_TRUE(Eventually(5000, [&] {
            return reader_.findWindow(kTitle + " (Ctrl+Alt lets the pointer go)") == window_;
        })) << "the click did not capture the pointer";
    }

    int SnapCount() const {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(zb_.file("snaps")))
            count += entry.path().extension() == ".png";
        return count;
    }

    // F12 and the snapshot it wrote, taken again until `accept` holds: keys sent just before
    // may still wait in the shell's buffer when F12 comes, and the window takes F12 whenever
    // the shell reads the mouse, also while it draws a page. The last one taken when none
    // is accepted.
    Png Snap(const std::function<bool(const Png&)>& accept, const char* what) {
        Png png;
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int before = SnapCount();
            Xdotool({"key", "F12"});
            if (!Eventually(3000, [&] { return SnapCount() > before; })) {
                Focus();  // a window shown again may not have the focus back
                continue;
            }
            char name[32];
            std::snprintf(name, sizeof name, "snaps/zb_c-%04d.png", before + 1);
            if (console_test::readPng(zb_.file(name), png) && accept(png)) return png;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "no snapshot " << what;
        return png;
    }
    static bool Graphics(const Png& png) {
        return png.width == kPageWidth && png.height == kPageHeight;
    }
    Png SnapPage(const Png& reference, const char* what) {
        return Snap(
            [&](const Png& p) {
                if (!Graphics(p)) return false;
                for (const Box& box : kStillParts)
                    if (Mismatches(reference, p, box) != 0) return false;
                return true;
            },
            what);
    }
    // A snapshot that differs from `from` where the test points and clicks.
    Png SnapChanged(const Png& from, const char* what) {
        return Snap(
            [&](const Png& p) { return Graphics(p) && !Difference(from, p, kIconColumns).empty(); },
            what);
    }

    // What the window presents matches the page where the clock does not tick: every window
    // pixel whose page pixel lies inside a patch of one colour shows that colour of the
    // palette (edges blend when scaled).
    void ExpectPresented(const Png& page) {
        Rgb shown;
        ASSERT_TRUE(reader_.grab(window_, shown));
        ASSERT_EQ(shown.width * 3, shown.height * 4) << "the page fills a 4:3 window";
        int checked = 0, wrong = 0;
        for (int wy = 0; wy < shown.height; wy += 3)
            for (int wx = 0; wx < shown.width; wx += 3) {
                const int px = (2 * wx + 1) * kPageWidth / (2 * shown.width);
                const int py = (2 * wy + 1) * kPageHeight / (2 * shown.height);
                if (!Still(px, py) || px < 1 || py < 1 || px >= kPageWidth - 1 ||
                    py >= kPageHeight - 1)
                    continue;
                bool uniform = true;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        uniform = uniform && page.at(px + dx, py + dy) == page.at(px, py);
                if (!uniform) continue;
                ++checked;
                wrong += shown.at(wx, wy) != static_cast<uint32_t>(page.palette[page.at(px, py)]);
            }
        EXPECT_GT(checked, shown.width * shown.height / 20);
        EXPECT_EQ(wrong, 0) << "of " << checked << " window pixels";
    }

    std::vector<std::string> Trace() const {
        return console_test::lines(console_test::slurp(zb_.file("trace.txt")));
    }
};

TEST_F(ShellWindow, ResidentIconLaunchedWithRealXEventsThroughZbBat) {
    const Png reference = Headless({"wait 1000", "snap ref.png", "key Alt+Q"}, "ref.png");
    StartSession();

    // The first complete frame: the page of the installation, the menu bar blue.
    const Png first = SnapPage(reference, "of the first frame");
    ExpectSamePage(reference, first, "first frame");
    ASSERT_EQ(first.palette.size(), 16u);
    EXPECT_EQ(first.palette[first.at(0, 0)], kMenuBarBlue) << "menu bar";
    EXPECT_EQ(first.palette[first.at(200, 200)], 0xAAAAAA) << "page background";
    ExpectPresented(first);

    // Column and row keys put the pointer on the marker icon; two equal mouse moves shift the
    // pointer by the same motion, the window's pixels turned into page pixels.
    Xdotool({"key", "--delay", "30", "g", "5"});
    const Png onIcon = SnapChanged(first, "after the keys");
    Capture();
    const int moveX = -10, moveY = -10;
    const std::vector<std::string> move = {"mousemove_relative", "--", std::to_string(moveX),
                                           std::to_string(moveY)};
    Xdotool(move);
    const Png movedOnce = SnapChanged(onIcon, "after the mouse moved");
    Xdotool(move);
    const Png movedTwice = SnapChanged(movedOnce, "after the mouse moved again");
    const Box a = Difference(onIcon, movedOnce, kIconColumns),
              b = Difference(movedOnce, movedTwice, kIconColumns);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    int windowW = 0, windowH = 0;
    ASSERT_TRUE(reader_.size(window_, windowW, windowH));
    const int dx = b.left - a.left, dy = b.top - a.top;
    EXPECT_EQ(b.right - a.right, dx);
    EXPECT_EQ(b.bottom - a.bottom, dy);
    EXPECT_NEAR(dx, moveX * kPageWidth / windowW, 1);
    EXPECT_NEAR(dy, moveY * kPageHeight / windowH, 1);

    // Enter highlights the icon under the pointer; a second Enter within the same or the next
    // clock second launches the resident icon: its command runs, and the shell comes back to
    // its page with nothing selected and the pointer where it starts.
    Xdotool({"key", "Return"});
    const Png lit = SnapChanged(movedTwice, "of the highlight");
    Xdotool({"key", "Return"});
    EXPECT_TRUE(Eventually(10000, [&] { return fs::exists(zb_.marker()); }))
        << "the icon's command did not run";
    EXPECT_TRUE(Eventually(10000, [&] {
        const auto t = Trace();
        const auto run = std::find(t.begin(), t.end(), "start ZBCMD /C touch marker");
        return run != t.end() && std::find(run, t.end(), "end ZBCMD 0") != t.end();
    }));
    const Png back = SnapPage(reference, "after the resident run");
    ExpectSamePage(reference, back, "after the resident run");
    ExpectPresented(back);

    // The highlight was the one the headless shell shows after the same keys and motion.
    const std::string motion = "mouse " + std::to_string(dx) + " " + std::to_string(dy);
    const Png litReference = Headless(
        {"key G", "key 5", motion, motion, "key Enter", "snap lit.png", "key Alt+Q"}, "lit.png");
    EXPECT_EQ(Mismatches(litReference, lit, kIconColumns), 0);
    const Box cell = Difference(movedTwice, lit, kIconColumns);
    EXPECT_GT(cell.left, kPageWidth - 100) << "the highlight is in the rightmost column";
    EXPECT_GT(cell.right - cell.left, 50) << "a whole cell is inverted";
    EXPECT_GT(cell.bottom - cell.top, 20) << "a whole cell is inverted";

    // Alt+Q chooses Quit ("&quit"): the shell ends with 255 and ZB.BAT leaves its loop.
    Xdotool({"key", "alt+q"});
    const auto r = FinishWithin(session_, 10000);
    started_ = false;
    EXPECT_NE(r.code, -1) << "the session did not end";
    EXPECT_NE(r.out.find("Type ZB to return to ZENOBAR..."), std::string::npos) << r.out;
    const auto trace = Trace();
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "start ZB_C E"), 1)
        << "the shell ran once: the resident run happened inside it";
    EXPECT_NE(std::find(trace.begin(), trace.end(), "end ZB_C 255"), trace.end());
}

// A double click with the left button launches the icon under the pointer, as two Enters do.
TEST_F(ShellWindow, DoubleClickLaunchesTheIconUnderThePointer) {
    const Png reference = Headless({"wait 1000", "snap ref.png", "key Alt+Q"}, "ref.png");
    StartSession();
    const Png first = SnapPage(reference, "of the first frame");
    Xdotool({"key", "--delay", "30", "g", "5"});
    SnapChanged(first, "after the keys");
    Capture();
    Xdotool({"click", "--repeat", "2", "--delay", "150", "1"});
    EXPECT_TRUE(Eventually(5000, [&] { return fs::exists(zb_.marker()); }))
        << "the double click did not launch the icon";
    SnapPage(reference, "after the resident run");  // back on its page, where Alt+Q counts
    Xdotool({"key", "alt+q"});
    const auto r = FinishWithin(session_, 10000);
    started_ = false;
    EXPECT_NE(r.code, -1) << "the session did not end";
}

// "Set Colors" recolours the window: the palette goes with the frame to the window host, and
// the window shows the page's colour numbers in the scheme's colours.
TEST_F(ShellWindow, ColourSchemeRecoloursTheWindow) {
    const Png reference = Headless({"wait 1000", "snap ref.png", "key Alt+Q"}, "ref.png");
    StartSession();
    SnapPage(reference, "of the first frame");
    Xdotool({"key", "--delay", "30", "a", "0", "Down", "Down", "Down", "Down", "Return"});
    constexpr uint32_t kTeal = 0x55AAAA;  // the second scheme's background
    const Png teal = Snap(
        [](const Png& p) {
            return Graphics(p) && p.palette.size() == 16 && p.palette[p.at(300, 250)] == kTeal;
        },
        "in the second scheme");
    EXPECT_EQ(teal.at(300, 250), 7) << "the background keeps its colour number";
    ExpectPresented(teal);
    Xdotool({"key", "alt+q"});
    const auto r = FinishWithin(session_, 10000);
    started_ = false;
    EXPECT_NE(r.code, -1) << "the session did not end";
}

}  // namespace
}  // namespace shell_window
