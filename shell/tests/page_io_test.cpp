// LoadPage and SavePage on page files of a temporary installation: damaged files load what
// can be loaded, a save writes back only what changed, the settings go to the root page's
// header, and a hidden page file stays hidden.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"
#include "tests/support/files.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

class PageFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root_ / "ZB");
        ::setenv("ZB_DRIVE_C", root_.c_str(), 1);
        ::setenv("ZB_VIDEO", "headless", 1);
        ::unsetenv("ZB_SCRIPT");
        fs::current_path(root_ / "ZB");
        char name[] = "zb_c";
        char* argv[] = {name, nullptr};
        dos::init(1, argv, "ZB_C");
        graph::initOffscreen(graph::kEGA, graph::kEGAHi);
        ResetShellState();
        S.DisplayLetter = "E";
        S.ShellDir = dos::currentDir();
        S.MaxX = graph::getMaxX();
        S.MaxY = graph::getMaxY();
    }
    void TearDown() override { fs::current_path(fs::temp_directory_path()); }
    void write(const std::string& name, const std::string& text) {
        zbtest::writeHostFile(root_ / "ZB" / name, text);
    }
    std::string read(const std::string& name) { return zbtest::readHostFile(root_ / "ZB" / name); }
    zbtest::TempFolder folder_{"zbshell"};
    const fs::path root_ = folder_.path();
};

TEST_F(PageFiles, DamagedLinesLoadCutToTheModelsBounds) {
    std::string text = "AT105N230\r\nB0AS" + std::string(300, 'x') + "\r\n" +
                       std::string(300, 'y') + "\r\n\r\nz\r\n";
    for (int p = 2; p <= 50; ++p) text += "0\r\n";
    write("ZB01.DAT", text);
    InitShellOverlay();
    LoadPage();
    EXPECT_EQ(S.IconCount, 45);
    EXPECT_EQ(S.IconTable[1], "B0ASxxxxx");
    EXPECT_EQ(S.IconLabels[1][0], std::string(11, 'y'));
    EXPECT_EQ(S.IconLabels[1][2], "z");
    EXPECT_EQ(S.BlankAfter, 5);
    write("ZB01.DAT", "AT100N230\r\nB0BS\r\nOnly one\r\n");
    LoadPage();
    EXPECT_EQ(S.IconCount, 1);
    EXPECT_EQ(S.IconLabels[1][0], "Only one");
    EXPECT_EQ(S.IconLabels[1][1], "");
}

TEST_F(PageFiles, MissingCustomPictureIsSavedAsStandard) {
    const std::string page =
        "DF312S230\r\nB0AC A\r\nNo\r\npicture\r\n\r\n0\r\nB0BS\r\nb\r\n\r\n\r\n";
    write("ZB01.DAT", page);
    InitShellOverlay();
    LoadPage();
    DrawPageIcons(0);
    EXPECT_EQ(S.IconTable[1], "B0AS A");
    // Nothing changed that the user did: nothing is written.
    SavePage();
    EXPECT_EQ(read("ZB01.DAT"), page);
    S.PageDirty = true;
    SavePage();
    EXPECT_EQ(read("ZB01.DAT"),
              "DF312S230\r\nB0AS A\r\nNo\r\npicture\r\n\r\n0\r\nB0BS\r\nb\r\n\r\n\r\n");
    EXPECT_FALSE(S.PageDirty);
    EXPECT_FALSE(fs::exists(root_ / "ZB" / "ZBPAGE.TMP"));
}

TEST_F(PageFiles, SettingsOfASubMenuPageGoToTheRootHeader) {
    const std::string rootPage = "AT100N230\r\nS02S\r\nSub\r\n\r\n\r\n";
    const std::string subPage = "S01S\r\nGo to\r\nprevious\r\nmenu\r\n";
    write("ZB01.DAT", rootPage);
    write("ZB02.DAT", subPage);
    InitShellOverlay();
    S.CurrentPage = "02";
    LoadPage();
    S.AnalogClock = false;
    S.BlankAfter = 120;
    SavePage();
    EXPECT_EQ(read("ZB01.DAT"), "DT1AKN230\r\nS02S\r\nSub\r\n\r\n\r\n");
    EXPECT_EQ(read("ZB02.DAT"), subPage);
    EXPECT_EQ(S.SavedClockStyle, 'D');
}

TEST_F(PageFiles, HiddenPageStaysHiddenAndAFailedSaveKeepsTheChange) {
    write("ZB02.DAT", "S01S\r\nGo to\r\nprevious\r\nmenu\r\n");
    ASSERT_EQ(dos::setAttr("ZB02.DAT", dos::kHidden), dos::kOk);
    InitShellOverlay();
    S.CurrentPage = "02";
    LoadPage();
    S.IconTable[1] = "S01S Q";
    S.PageDirty = true;
    SavePage();
    uint8_t attr = 0;
    ASSERT_EQ(dos::getAttr("ZB02.DAT", attr), dos::kOk);
    EXPECT_TRUE(attr & dos::kHidden);
    EXPECT_EQ(read("ZB02.DAT").substr(0, 8), "S01S Q\r\n");
    // A read-only page cannot be replaced: the shell goes on, the change still marked.
    ASSERT_EQ(dos::setAttr("ZB02.DAT", dos::kReadOnly), dos::kOk);
    S.IconTable[1] = "S01S R";
    S.PageDirty = true;
    SavePage();
    EXPECT_TRUE(S.PageDirty);
    ASSERT_EQ(dos::setAttr("ZB02.DAT", dos::kArchive), dos::kOk);
}

// An icon chosen by a key (Alt+C here) in the same poll as a press: the press is spent on the
// choice. A press off the grid used to deselect after the key chose, and the shell ended with
// 255 instead of running the icon. Only the window delivers a key and a press in one poll, so
// the poll's result is set here directly.
TEST_F(PageFiles, KeyChoiceSurvivesAPressInTheSamePoll) {
    write("ZB01.DAT", "AT100N230\r\nB02SC\r\nCheck\r\nmenus\r\n\r\n");
    InitShellOverlay();
    LoadPage();
    FinishStartup();
    struct Case {
        int buttons, menuColumn, menuItem;
    } const cases[] = {{1, 0, 0}, {2, 0, 0}, {1, 0, 1}};  // off the grid, right, "Text Mode"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons * 100 + c.menuItem);
        S.PointerX = S.PointerY = 5;  // in the menu bar: a miss for the grid
        S.SelectedIcon = 1;
        S.SelectionMade = true;
        S.ClickLatch = false;
        S.MouseButtons = c.buttons;
        S.MenuColumn = c.menuColumn;
        S.MenuItem = c.menuItem;
        ActOnButtons();
        EXPECT_EQ(S.SelectedIcon, 1);
        EXPECT_TRUE(S.SelectionMade);
        EXPECT_FALSE(S.TextModeRequest);
        EXPECT_EQ(S.ClickLatch, c.buttons == 1);  // the left press counts as handled
    }
}

}  // namespace
}  // namespace shell
