// The editor reached from the menu: ZB.BAT runs the shell, its icon 01 starts the editor on the
// logo, and the shell comes back; an icon whose commands start the editor as "Appearance" does
// gets its custom picture drawn on the page after the save.
#include <gtest/gtest.h>

#include "editor/tests/editor_run.h"

namespace editor_test {
namespace {

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string Trace(const Result& r) {
    std::string all;
    for (const std::string& line : r.trace) all += line + "\n";
    return all;
}

TEST(Session, LogoEditorFromTheRootPageAndBack) {
    Installation zb;
    ASSERT_TRUE(zb.makeDefault('E'));
    const std::vector<uint8_t> before = zb.readBytes("ZB_E.LGO");
    ASSERT_EQ(before.size(), 3022u);
    // The shell: the second icon of the first column, pressed twice.
    Script s(kE);
    s.line("wait 100").key("G").key("2").key("Enter").key("Enter");
    // The editor on the wide logo: home is picture pixel (29, 17); a stroke of three pixels.
    s.hold().line("mouse 3 0").line("mouse 3 0").release().nudge(6, 0);
    s.choose(0, 4).quit();
    s.line("wait 100").key("Alt+Q");
    const Result r = zb.runProgram("zbcmd", {"ZB.BAT"}, s.lines());
    const std::string trace = Trace(r);
    EXPECT_TRUE(Contains(trace, "start ZBEDIT E\n")) << trace;
    EXPECT_TRUE(Contains(trace, "end ZBEDIT 0\n")) << trace;
    EXPECT_TRUE(Contains(trace, "end ZB_C 1\n")) << trace;
    EXPECT_TRUE(Contains(trace, "end ZB_C 255\n")) << trace;
    const std::vector<uint8_t> after = zb.readBytes("ZB_E.LGO");
    ASSERT_EQ(after.size(), 3022u);
    for (int j = 0; j < 29; ++j)
        for (int i = 0; i < 207; ++i) {
            const bool stroke = j == 17 && i >= 29 && i <= 31;
            ASSERT_EQ(BlockPixel(after, 4, i, j), stroke ? 15 : BlockPixel(before, 4, i, j))
                << i << "," << j;
        }
}

// Where `block` stands in the snapshot, drawn whole; {-1, -1} when nowhere.
std::pair<int, int> Find(const Png& png, const std::vector<uint8_t>& block, int w, int h) {
    for (int y = 0; y + h <= png.height; ++y)
        for (int x = 0; x + w <= png.width; ++x) {
            bool same = true;
            for (int j = 0; j < h && same; ++j)
                for (int i = 0; i < w && same; ++i)
                    same = png.at(x + i, y + j) == BlockPixel(block, 4, i, j);
            if (same) return {x, y};
        }
    return {-1, -1};
}

TEST(Session, CustomPictureDrawnSavedAndShownByTheShell) {
    Installation zb;
    ASSERT_TRUE(zb.makeDefault('E'));
    // A batch icon B03 with a custom picture, whose command starts the editor as the shell's
    // "Appearance" does: display letter and icon id.
    const auto dosLines = [](const std::vector<std::string>& lines) {
        std::vector<uint8_t> bytes;
        for (const std::string& line : lines) {
            bytes.insert(bytes.end(), line.begin(), line.end());
            bytes.push_back('\r');
            bytes.push_back('\n');
        }
        return bytes;
    };
    std::string bat(reinterpret_cast<const char*>(zb.readBytes("ZB.BAT").data()),
                    zb.readBytes("ZB.BAT").size());
    bat.replace(bat.find("if errorlevel 2 goto"), 0, "if errorlevel 3 goto ZB03\r\n");
    bat.replace(bat.find(":ZBFF"), 0, ":ZB03\r\nzbedit E B03\r\ngoto top\r\n");
    zb.writeBytes("ZB.BAT", std::vector<uint8_t>(bat.begin(), bat.end()));
    std::vector<uint8_t> page = zb.readBytes("ZB01.DAT");
    const std::vector<uint8_t> icon = dosLines({"B03C", "Mine", "", ""});
    page.insert(page.end(), icon.begin(), icon.end());
    zb.writeBytes("ZB01.DAT", page);

    Script s(kE);
    s.line("wait 100").key("G").key("5").key("Enter").key("Enter");
    // Red from the palette, a filled block of the brush's 3 x 3, saved.
    s.to(kE.paletteX + 4 * kE.ux + 5, kE.paletteY + 5).press();
    s.choose(1, 3).nudge(0, 3).press().nudge(0, 3).leaveMenu(120);
    s.brush = 9;
    s.toPixel(kE.gridX, kE.gridY, 10, 12).press().choose(0, 4).quit();
    s.line("wait 100").snap("page.png").key("Alt+Q");
    const Result r = zb.runProgram("zbcmd", {"ZB.BAT"}, s.lines());
    const std::string trace = Trace(r);
    EXPECT_TRUE(Contains(trace, "start ZBEDIT E B03\n")) << trace;
    EXPECT_TRUE(Contains(trace, "end ZB_C 255\n")) << trace;
    const std::vector<uint8_t> saved = zb.readBytes("B03E.ICN");
    ASSERT_EQ(saved.size(), 1062u);
    EXPECT_EQ(BlockPixel(saved, 4, 10, 12), 4);
    EXPECT_EQ(BlockPixel(saved, 4, 12, 10), 4);
    EXPECT_EQ(BlockPixel(saved, 4, 13, 10), 7);
    // The shell draws it on its page.
    EXPECT_NE(Find(zb.snap("page.png"), saved, 62, 33), (std::pair<int, int>{-1, -1}));
}

}  // namespace
}  // namespace editor_test
