// One window for the whole session, as a user meets it: ZB.BAT run by zbcmd on the default
// installation, on a virtual X server of the test's own, keys as real X events (xdotool). The
// window's presented pixels are read back, and the text screen is read from them glyph by
// glyph. Skipped when Xvfb or xdotool is missing or no server starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/console/window/fit.h"
#include "platform/fonts/fonts.h"
#include "tests/session_window/watcher.h"
#include "tests/shell_window/window_session_test.h"
#include "tests/shell_window/x_reader.h"

namespace session_window {
namespace {

using shell_window::Eventually;
using shell_window::Rgb;
namespace fs = std::filesystem;

constexpr uint32_t kMenuBarBlue = 0x0000AA;
constexpr uint32_t kTextGrey = 0xAAAAAA;

class SessionWindow : public shell_window::WindowSessionTest {
  protected:
    void Start() {
        session_ = console_test::start({ZB_BIN_DIR "/zbcmd", "ZB.BAT"},
                                       zb_.environment("window", {{"DISPLAY", x_.display()}}),
                                       zb_.zbDir());
        started_ = true;
        ASSERT_TRUE(Eventually(10000, [&] {
            window_ = reader_.findWindow("ZENOBAR - ZB_C");
            return window_ != 0 && ShowsPage();
        })) << "no window showing the shell's page";
        ASSERT_TRUE(watcher_.open(x_.display(), window_));
        Xdotool({"windowfocus", "--sync", std::to_string(window_)});
    }

    // The icon in the right column, row `row`, launched with two Enters.
    void Choose(const std::string& row) {
        Xdotool({"key", "--delay", "40", "g", row});
        Rgb before, now;
        int width = 0, height = 0;
        ASSERT_TRUE(reader_.size(window_, width, height));
        const int left = width * 3 / 4;
        Eventually(500, [] { return false; });  // the pointer's move drawn
        ASSERT_TRUE(reader_.grab(window_, left, 0, width - left, height, before));
        Xdotool({"key", "Return"});
        Eventually(5000, [&] {
            return reader_.grab(window_, left, 0, width - left, height, now) &&
                   now.pixels != before.pixels;
        });
        Xdotool({"key", "Return"});
    }

    bool ShowsPage() {
        Rgb corner;
        return reader_.grab(window_, 0, 0, 4, 4, corner) && corner.at(2, 2) == kMenuBarBlue;
    }

    // The text screen as the window shows it: each cell's 8x8 pixels sampled at their centres
    // in the window and matched against the bitmap font ('?' for a cell matching no glyph).
    std::vector<std::string> TextRows() {
        Rgb shown;
        if (!reader_.grab(window_, shown)) return {};
        const console::window::Rect place =
            console::window::fitPage(640, 200, shown.width, shown.height);
        std::vector<std::string> rows;
        for (int row = 0; row < 25; ++row) {
            std::string text;
            for (int column = 0; column < 80; ++column) {
                uint8_t bits[8] = {};
                for (int y = 0; y < 8; ++y)
                    for (int x = 0; x < 8; ++x) {
                        const int px = column * 8 + x, py = row * 8 + y;
                        const int wx = place.x + (2 * px + 1) * place.w / 1280;
                        const int wy = place.y + (2 * py + 1) * place.h / 400;
                        if (shown.at(wx, wy) == kTextGrey) bits[y] |= 0x80 >> x;
                    }
                // The cursor is the cell's bottom line over the glyph.
                const bool cursor = bits[7] == 0xFF;
                char found = '?';
                for (int c = 32; c < 127 && found == '?'; ++c) {
                    const uint8_t* glyph = fonts::bitmapGlyph(static_cast<uint8_t>(c));
                    if (std::equal(bits, bits + 7, glyph) &&
                        (bits[7] == glyph[7] || (cursor && glyph[7] == 0)))
                        found = static_cast<char>(c);
                }
                text += found;
            }
            while (!text.empty() && text.back() == ' ') text.pop_back();
            rows.push_back(text);
        }
        return rows;
    }
    bool ShowsLine(const std::string& line) {
        const auto rows = TextRows();
        return std::find(rows.begin(), rows.end(), line) != rows.end();
    }

    static std::string Joined(const std::vector<std::string>& rows) {
        std::string text;
        for (const std::string& row : rows) text += row + "\n";
        return text;
    }

    std::vector<std::string> Trace() const {
        return console_test::lines(console_test::slurp(zb_.file("trace.txt")));
    }
    int Count(const std::string& line) const {
        const auto t = Trace();
        return static_cast<int>(std::count(t.begin(), t.end(), line));
    }

    Watcher watcher_;
};

TEST_F(SessionWindow, ShellChkzbPauseAndResidentRunShareOneWindowUntilItIsClosed) {
    // The installation was checked once as it was made (into the same trace).
    const int checks = Count("end CHKZB 0"), residents = Count("end ZBCMD 0");
    Start();

    // "Check menus" (right column, third row; Enter twice), a resident icon: the shell runs
    // CHKZB and `pause` itself - all in the same window, which now shows the text screen.
    // The second Enter goes once the first has lit the icon, so that both fall within the
    // shell's double-Enter time however busy the machine is.
    Choose("3");
    ASSERT_TRUE(Eventually(20000, [&] { return ShowsLine("Press any key to continue . . ."); }))
        << "no pause in the window:\n"
        << Joined(TextRows());
    const auto report = TextRows();
    for (const char* line : {"CHKZB version 1.1", "Checking ZB.CMD...", "No errors found."})
        EXPECT_NE(std::find(report.begin(), report.end(), line), report.end()) << line;
    EXPECT_EQ(reader_.findWindow("ZENOBAR - ZBCMD"), window_) << "the same window, retitled";
    EXPECT_EQ(Count("end CHKZB 0"), checks + 1);

    // A key in the window ends `pause`; the shell's page comes back.
    Xdotool({"key", "space"});
    ASSERT_TRUE(
        Eventually(10000, [&] { return Count("end ZBCMD 0") == residents + 1 && ShowsPage(); }));
    EXPECT_EQ(reader_.findWindow("ZENOBAR - ZB_C"), window_);

    // A resident run (the marker icon) leaves the window up while its child runs.
    Choose("5");
    ASSERT_TRUE(Eventually(10000, [&] { return fs::exists(zb_.marker()); }));
    ASSERT_TRUE(
        Eventually(10000, [&] { return Count("end ZBCMD 0") == residents + 2 && ShowsPage(); }));
    EXPECT_FALSE(watcher_.wentAway()) << "the window was unmapped on the way";

    // Closing the window ends the session: the shell and zbcmd are powered off, and ZB.BAT does
    // not start the shell again.
    const auto close =
        console_test::run({ZB_TEST_BIN_DIR "/console_xclose", std::to_string(window_)},
                          {{"DISPLAY", x_.display()}}, zb_.file(""));
    ASSERT_EQ(close.code, 0);
    const auto r = shell_window::FinishWithin(session_, 10000);
    started_ = false;
    EXPECT_EQ(r.code, 255) << r.err;
    EXPECT_NE(r.err.find("the window was closed"), std::string::npos) << r.err;
    EXPECT_EQ(Count("start ZB_C E"), 1);
    const auto trace = Trace();
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[trace.size() - 2], "end ZB_C 255");
    EXPECT_EQ(trace.back(), "end ZBCMD 255");
    // Standard output still got its copy of the text screen.
    EXPECT_NE(r.out.find("No errors found."), std::string::npos);
}

}  // namespace
}  // namespace session_window
