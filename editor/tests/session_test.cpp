// The editor reached from the menu: ZB.BAT runs the shell, its icon 01 starts the editor on the
// logo, and the shell comes back; an icon whose commands start the editor as "Appearance" does
// gets its custom picture drawn on the page after the save.
#include <gtest/gtest.h>

#include "editor/tests/editor_run.h"
#include "shell/tests/menu_keys.h"

namespace editor_test {
namespace {

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

std::string traceText(const Result& r) {
    std::string all;
    for (const std::string& line : r.trace) all += line + "\n";
    return all;
}

// Where `block` stands in the snapshot, drawn whole; {-1, -1} when nowhere.
std::pair<int, int> find(const Png& png, const std::vector<uint8_t>& block, int w, int h) {
    for (int y = 0; y + h <= png.height; ++y)
        for (int x = 0; x + w <= png.width; ++x) {
            bool same = true;
            for (int j = 0; j < h && same; ++j)
                for (int i = 0; i < w && same; ++i)
                    same = png.at(x + i, y + j) == blockPixel(block, 4, i, j);
            if (same) return {x, y};
        }
    return {-1, -1};
}

// The shell: the second icon of the first column ("Logo editor"), pressed twice.
void startLogoEditor(std::vector<std::string>& lines) {
    lines.insert(lines.end(), {"wait 100", "key G", "key 2", "key Enter", "key Enter"});
}

void append(std::vector<std::string>& lines, const Script& s) {
    lines.insert(lines.end(), s.lines().begin(), s.lines().end());
}

TEST(Session, LogoEditorFromTheRootPageInBothShapes) {
    Installation zb;
    ASSERT_TRUE(zb.makeDefault('E'));
    const std::vector<uint8_t> before = zb.readBytes("ZB_E.LGO");
    ASSERT_EQ(before.size(), 3022u);
    std::vector<std::string> lines;
    startLogoEditor(lines);
    // The editor on the wide logo: home is picture pixel (29, 17); a stroke of three pixels.
    Script wide(kE);
    wide.hold().line("mouse 3 0").line("mouse 3 0").release().nudge(6, 0);
    wide.choose(0, 4).quit();
    append(lines, wide);
    lines.insert(lines.end(), {"wait 100", "snap wide.png"});
    // Again, turned tall and saved.
    startLogoEditor(lines);
    Script tall(kE);
    tall.choose(3, 1).rebuilt().choose(0, 4).quit();
    append(lines, tall);
    lines.insert(lines.end(), {"wait 100", "snap tall.png", "key Alt+Q"});
    const Result r = zb.runProgram("zbcmd", {"ZB.BAT"}, lines);
    const std::string trace = traceText(r);
    EXPECT_TRUE(contains(trace, "start ZBEDIT E\n")) << trace;
    EXPECT_TRUE(contains(trace, "end ZBEDIT 0\n")) << trace;
    EXPECT_TRUE(contains(trace, "end ZB_C 1\n")) << trace;
    EXPECT_TRUE(contains(trace, "end ZB_C 255\n")) << trace;
    // The tall file: the top-left of the wide one with its stroke, background below.
    const std::vector<uint8_t> after = zb.readBytes("ZB_E.LGO");
    ASSERT_EQ(after.size(), 3022u);
    ASSERT_EQ(after[0], 98);
    for (int j = 0; j < 58; ++j)
        for (int i = 0; i < 99; ++i) {
            const bool stroke = j == 17 && i >= 29 && i <= 31;
            const int want = j >= 29 ? 7 : stroke ? 15 : blockPixel(before, 4, i, j);
            ASSERT_EQ(blockPixel(after, 4, i, j), want) << i << "," << j;
        }
    // The shell draws each shape as the editor saved it.
    std::vector<uint8_t> wideSaved = before;
    for (int i = 29; i <= 31; ++i) {
        const int rowBytes = (207 + 7) / 8, at = 4 + (17 * 4) * rowBytes + i / 8;
        for (int p = 0; p < 4; ++p)
            wideSaved[at + p * rowBytes] |= static_cast<uint8_t>(0x80 >> (i % 8));
    }
    EXPECT_NE(find(zb.snap("wide.png"), wideSaved, 207, 29), (std::pair<int, int>{-1, -1}));
    EXPECT_NE(find(zb.snap("tall.png"), after, 99, 58), (std::pair<int, int>{-1, -1}));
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
    // The chain goes from the highest code down: code 3 right after the line for 255.
    const size_t chain = bat.find("if errorlevel 255 goto ZBFF\r\n");
    const size_t end = bat.find("\r\n:ZBFF");
    ASSERT_NE(chain, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    bat.insert(end + 2, ":ZB03\r\nzbedit E B03\r\ngoto top\r\n");
    bat.insert(chain + 29, "if errorlevel 3 goto ZB03\r\n");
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
    const std::string trace = traceText(r);
    EXPECT_TRUE(contains(trace, "start ZBEDIT E B03\n")) << trace;
    EXPECT_TRUE(contains(trace, "end ZB_C 255\n")) << trace;
    const std::vector<uint8_t> saved = zb.readBytes("B03E.ICN");
    ASSERT_EQ(saved.size(), 1062u);
    EXPECT_EQ(blockPixel(saved, 4, 10, 12), 4);
    EXPECT_EQ(blockPixel(saved, 4, 12, 10), 4);
    EXPECT_EQ(blockPixel(saved, 4, 13, 10), 7);
    // The shell draws it on its page.
    EXPECT_NE(find(zb.snap("page.png"), saved, 62, 33), (std::pair<int, int>{-1, -1}));
}

// The shell's own "Appearance" on "Check menus" (R05, slot 3): the editor starts on the icon's
// standard picture, a red pixel and Save, and the shell's page shows the new picture.
TEST(Session, AppearanceOfTheShellEditsTheIconsPicture) {
    Installation zb;
    ASSERT_TRUE(zb.makeDefault('E'));
    std::vector<std::string> lines =
        shell_test::Join({shell_test::Choose(3), shell_test::Item(2, 4), {"type c", "key Enter"}});
    Script s(kE);
    s.to(kE.paletteX + 4 * kE.ux + 5, kE.paletteY + 5).press();  // red for the left button
    s.toPixel(kE.gridX, kE.gridY, 20, 20).press().choose(0, 4).quit();
    append(lines, s);
    lines.insert(lines.end(), {"wait 100", "snap page.png", "key F9"});
    const Result r = zb.runProgram("zb_c", {"E"}, lines);
    EXPECT_TRUE(contains(traceText(r), "start ZBEDIT E R05\n")) << traceText(r);
    const std::vector<uint8_t> saved = zb.readBytes("R05E.ICN");
    ASSERT_EQ(saved.size(), 1062u);
    EXPECT_EQ(blockPixel(saved, 4, 20, 20), 4);
    EXPECT_NE(find(zb.snap("page.png"), saved, 62, 33), (std::pair<int, int>{-1, -1}));
}

}  // namespace
}  // namespace editor_test
