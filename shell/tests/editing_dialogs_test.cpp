// The editing dialogs as they look on each display, and "Appearance" with the icon editor
// started (a stand-in that writes a picture), and without one.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/builds/zb_c.h"
#include "shell/tests/menu_keys.h"
#include "shell/tests/shell_run.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;

struct Display {
    const char* program;
    char letter;
};
void PrintTo(const Display& d, std::ostream* os) {
    *os << d.program << " " << d.letter;
}

// Each dialog as it opens, on the test menu's Check menus icon (B02, slot 3) where one is
// needed.
struct Dialog {
    const char* name;
    Keys keys;
};
std::vector<Dialog> Dialogs(char display) {
    const Keys create = Item(1, 1);
    // Kind, run mode and the label lines (two on CGA) answered with Enter.
    Keys toCommands = create;
    toCommands.insert(toCommands.end(), display == 'G' ? 4 : 5, "key Enter");
    return {
        {"icon_kind", create},
        {"run_resident", Join({create, {"key Enter"}})},
        {"labels", Join({create, {"key Enter", "key Enter", "type New"}})},
        {"commands", Join({toCommands, {"type echo 50% & \"more\" $x @y :z"}})},
        {"verify", Join({Choose(3), {"key Del"}})},
        {"access_level", Join({Choose(3), Item(1, 2)})},
        {"one_key", Join({Choose(3), Item(1, 4)})},
        {"picture_kind", Join({Choose(3), Item(2, 4)})},
        {"holds_icons", Join({Choose(1), {"key Del", "type y", "key Enter"}})},
    };
}

class DialogsOn : public ::testing::TestWithParam<Display> {};

TEST_P(DialogsOn, EveryDisplay) {
    const Display& d = GetParam();
    Installation zb;
    zb.installMenu(d.letter);
    for (const Dialog& dialog : Dialogs(d.letter)) {
        SCOPED_TRACE(dialog.name);
        const std::string snap = std::string(dialog.name) + ".png";
        zb.run(d.program, {std::string(1, d.letter)},
               Join({dialog.keys, {"wait 100", "snap " + snap}}));
        ExpectScreen(
            zb, snap,
            std::string(1, static_cast<char>(std::tolower(d.letter))) + "_dialog_" + dialog.name);
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, DialogsOn,
                         ::testing::Values(Display{"zb_c", 'E'}, Display{"zb_c", 'V'},
                                           Display{"zb_g", 'G'}, Display{"zb_h", 'H'}),
                         [](const auto& info) { return std::string(1, info.param.letter); });

int Stripes(int x, int y) {
    return (x / 4 + y / 3) % 16;
}

// The stand-in editor: notes its arguments in ARGS.TXT, keeps the picture it was started with as
// BEFORE.ICN and puts its own.
void InstallStandInEditor(const Installation& zb) {
    zb.writeBytes("STRIPES.ICN", MakeBlock(62, 33, 4, Stripes));
    const std::string script =
        "#!/bin/sh\necho \"$@\" >ARGS.TXT\ncp \"$2$1.ICN\" BEFORE.ICN\ncp STRIPES.ICN "
        "\"$2$1.ICN\"\n";
    zb.writeBytes("ZBEDIT.EXE", std::vector<uint8_t>(script.begin(), script.end()));
    fs::permissions(zb.hostPath("ZBEDIT.EXE"), fs::perms::owner_exec, fs::perm_options::add);
}

TEST(Appearance, CustomPictureThroughTheEditorAndBackToStandard) {
    Installation zb;
    zb.installMenu('E');
    InstallStandInEditor(zb);
    Result r = zb.run("zb_c", {"E"},
                      Join({Choose(3),
                            Item(2, 4),
                            {"type c", "key Enter", "wait 100", "snap custom.png", "key F9"}}));
    EXPECT_EQ(zb.read("ARGS.TXT"), "E B02\n");
    EXPECT_TRUE(r.lines("tone 220").empty());
    // The editor started from the standard picture, saved from the cell.
    EXPECT_EQ(zb.read("BEFORE.ICN").size(), 1062u);
    EXPECT_EQ(zb.read("B02E.ICN"), zb.read("STRIPES.ICN"));
    EXPECT_NE(zb.read("ZB01.DAT").find("\r\nB02CC\r\n"), std::string::npos);
    const Png custom = zb.snap("custom.png");
    const Box cell = SlotCell(shell::kZbC.displays[0], 3);
    for (int y = 0; y <= 32; ++y)
        for (int x = 0; x <= 61; ++x)
            ASSERT_EQ(custom.at(cell.left + x, cell.top + y), Stripes(x, y)) << x << "," << y;

    // Back to the standard picture: the file stays.
    r = zb.run("zb_c", {"E"}, Join({Choose(3), Item(2, 4), {"type s", "key Enter", "key F9"}}));
    EXPECT_TRUE(r.lines("tone 220").empty());
    EXPECT_NE(zb.read("ZB01.DAT").find("\r\nB02SC\r\n"), std::string::npos);
    EXPECT_TRUE(zb.exists("B02E.ICN"));
}

TEST(Appearance, WithoutTheEditorNothingChanges) {
    Installation zb;
    zb.installMenu('E');
    fs::remove(zb.hostPath("ZBEDIT.EXE"));
    const std::string page = zb.read("ZB01.DAT");
    const Result r =
        zb.run("zb_c", {"E"},
               Join({Choose(3),
                     Item(2, 4),
                     {"type c", "key Enter", "wait 100", "snap after.png", "key F9"}}));
    EXPECT_EQ(r.lines("tone 220").size(), 1u);
    EXPECT_EQ(zb.read("ZB01.DAT"), page);
    EXPECT_FALSE(zb.exists("B02E.ICN"));
}

}  // namespace
}  // namespace shell_test
