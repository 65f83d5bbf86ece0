// What the console draws and writes: the text screen, snapshots, and where the page sits in
// the window.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/console/palette.h"
#include "platform/console/snapshot.h"
#include "platform/console/tests/run_helpers.h"
#include "platform/console/textscreen.h"
#include "platform/console/window/fit.h"

namespace console {
namespace {

std::string row(const TextScreen& t, int r, int n = 8) {
    std::string s;
    for (int c = 0; c < n; ++c) s += static_cast<char>(t.cell(c, r));
    return s;
}

TEST(TextScreen, TeletypeControlsAndScrolling) {
    TextScreen t;
    t.write("ab\rX\tY\nline2\b!\r\n");
    EXPECT_EQ(row(t, 0, 10), "Xb      Y ");
    EXPECT_EQ(row(t, 1), "line!   ");
    EXPECT_EQ(t.cursorRow(), 2);
    EXPECT_EQ(t.cursorColumn(), 0);
    for (int i = 0; i < 30; ++i) t.write("r" + std::to_string(i) + "\n");
    EXPECT_EQ(row(t, 0, 3), "r6 ") << "the top lines scrolled away";
    EXPECT_EQ(row(t, 23, 3), "r29");
    EXPECT_EQ(t.cursorRow(), 24);
    t.write(std::string(85, 'w'));
    EXPECT_EQ(t.cursorRow(), 24);
    EXPECT_EQ(t.cursorColumn(), 5) << "a full line wraps";
    t.write(std::string(70, 'x') + "\tT");
    EXPECT_EQ(t.cell(0, 24), 'T') << "a tab from the last tab stop goes on the next line";
    EXPECT_EQ(t.cell(79, 23), ' ');
    t.clear();
    EXPECT_EQ(row(t, 0), "        ");
    EXPECT_EQ(t.cursorRow(), 0);
}

TEST(TextScreen, RendersGlyphsAndTheCursorInTheTextColour) {
    TextScreen t;
    t.write("H");
    std::vector<uint8_t> px;
    t.render(px, false);
    ASSERT_EQ(px.size(), 640u * 200u);
    int lit = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) lit += px[y * 640 + x] == TextScreen::kForeground;
    EXPECT_GT(lit, 8);
    EXPECT_EQ(px[7 * 640 + 8], 0) << "no cursor unless asked";
    t.render(px, true);
    EXPECT_EQ(px[7 * 640 + 8], TextScreen::kForeground) << "underline cursor in cell 1";
}

TEST(Snapshot, PixelValuesAreColourNumbersWithTheDisplaysPalette) {
    console_test::TempDir dir;
    struct Case {
        int colours;
        size_t palette;
    };
    for (const Case c : {Case{16, 16}, Case{2, 2}}) {
        std::vector<uint8_t> px(20 * 3);
        for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>(i % c.colours);
        const std::string path = dir.file("s" + std::to_string(c.colours) + ".png");
        std::string error;
        ASSERT_TRUE(writeSnapshot(path, Screen{px.data(), 20, 3, c.colours}, error)) << error;
        console_test::Png png;
        ASSERT_TRUE(console_test::readPng(path, png));
        EXPECT_TRUE(png.indexed);
        EXPECT_EQ(png.width, 20);
        EXPECT_EQ(png.height, 3);
        ASSERT_EQ(png.palette.size(), c.palette);
        for (int i = 0; i < c.colours; ++i) {
            const Rgb rgb = paletteColour(c.colours, static_cast<uint8_t>(i));
            EXPECT_EQ(png.palette[i], (rgb.r << 16) | (rgb.g << 8) | rgb.b);
        }
        for (size_t i = 0; i < px.size(); ++i) EXPECT_EQ(png.pixels[i], px[i]) << i;
    }
}

TEST(Snapshot, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
    console_test::TempDir dir;
    std::vector<uint8_t> px(4, 1);
    std::string error;
    const std::string path = dir.file("missing/s.png");
    EXPECT_FALSE(writeSnapshot(path, Screen{px.data(), 2, 2, 16}, error));
    EXPECT_NE(error.find("missing/s.png.tmp"), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(Fit, FourToThreeAtWholeMultiplesOfTheWidth) {
    struct Case {
        int pw, ph, ww, wh;
        window::Rect want;
    };
    const Case cases[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}},
        {640, 350, 1280, 960, {0, 0, 1280, 960}},      // EGA stretched, not squashed
        {640, 200, 1920, 1080, {320, 60, 1280, 960}},  // full HD: 2x, centred
        {720, 348, 1500, 1200, {30, 60, 1440, 1080}},  // Hercules 2x
        {640, 480, 1000, 1000, {180, 260, 640, 480}},
        {640, 480, 400, 600, {0, 150, 400, 300}},  // smaller than 1x: shrunk, still 4:3
        {640, 480, 0, 0, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const window::Rect r = window::fitPage(c.pw, c.ph, c.ww, c.wh);
        EXPECT_EQ(r.x, c.want.x) << c.pw << "x" << c.ph << " in " << c.ww << "x" << c.wh;
        EXPECT_EQ(r.y, c.want.y) << c.pw << "x" << c.ph << " in " << c.ww << "x" << c.wh;
        EXPECT_EQ(r.w, c.want.w) << c.pw << "x" << c.ph << " in " << c.ww << "x" << c.wh;
        EXPECT_EQ(r.h, c.want.h) << c.pw << "x" << c.ph << " in " << c.ww << "x" << c.wh;
    }
}

}  // namespace
}  // namespace console
