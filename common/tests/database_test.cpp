// The menu database helpers on files in a temporary drive C.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/batch_file.h"
#include "common/icon_code.h"
#include "common/page_file.h"
#include "common/sections.h"
#include "common/slot_table.h"
#include "common/tests/temp_drive.h"
#include "common/text_lines.h"

namespace {

namespace fs = std::filesystem;

using commontest::readHost;
using commontest::writeHost;
const fs::path& root() {
    return commontest::TempDrive::root();
}

TEST(IconCode, TwoUpperCaseHexDigits) {
    EXPECT_EQ(zb::iconCode(1), "01");
    EXPECT_EQ(zb::iconCode(26), "1A");
    EXPECT_EQ(zb::iconCode(254), "FE");
    EXPECT_EQ(zb::iconCode(255), "FF");
    for (int n = 0; n <= 255; ++n) EXPECT_EQ(zb::codeNumber(zb::iconCode(n)), n);
    // Anything but an upper-case digit counts -1, as the stored files have always been read.
    EXPECT_EQ(zb::codeNumber("1a"), 15);
    EXPECT_EQ(zb::codeNumber("op"), -17);
    EXPECT_EQ(zb::codeNumber("A"), 16 * 10 - 1);

    for (const char* good : {"01", "0A", "1A", "FE"}) EXPECT_TRUE(zb::isIconCode(good)) << good;
    for (const char* bad : {"00", "FF", "0a", "1", "01A", "..", "/x", ""}) {
        EXPECT_FALSE(zb::isIconCode(bad)) << bad;
    }
    EXPECT_TRUE(zb::isIconId("B1A"));
    EXPECT_TRUE(zb::isIconId("SFE"));
    for (const char* bad : {"X01", "b01", "B1a", "BFF", "B1A ", "S.."}) {
        EXPECT_FALSE(zb::isIconId(bad)) << bad;
    }
}

TEST(IconCode, TypeLettersChooseTheCodeSpace) {
    zb::CodeKind kind;
    ASSERT_TRUE(zb::kindOfType('R', kind));
    EXPECT_EQ(kind, zb::CodeKind::kResident);
    ASSERT_TRUE(zb::kindOfType('P', kind));
    EXPECT_EQ(kind, zb::CodeKind::kResident);
    ASSERT_TRUE(zb::kindOfType('B', kind));
    EXPECT_EQ(kind, zb::CodeKind::kBatch);
    ASSERT_TRUE(zb::kindOfType('S', kind));
    EXPECT_EQ(kind, zb::CodeKind::kPage);
    EXPECT_FALSE(zb::kindOfType('b', kind));
    EXPECT_FALSE(zb::kindOfType('X', kind));
}

TEST(SlotTable, ReadAllocateReleaseAndWriteWhole) {
    writeHost("ZBFREE.DAT", "XX0\r\nX0X0\r\n");  // a damaged table of two short lines
    zb::SlotTable table;
    ASSERT_EQ(zb::readSlotTable("ZBFREE.DAT", table), dos::kOk);
    EXPECT_EQ(table.lineCount, 2);
    EXPECT_EQ(zb::allocateSlot(table, zb::CodeKind::kBatch), 2);
    EXPECT_EQ(zb::allocateSlot(table, zb::CodeKind::kBatch), 4);
    EXPECT_EQ(zb::allocateSlot(table, zb::CodeKind::kBatch), 0);
    EXPECT_EQ(zb::allocateSlot(table, zb::CodeKind::kPage), 0);
    zb::releaseSlot(table, zb::CodeKind::kResident, 1);
    zb::releaseSlot(table, zb::CodeKind::kResident, 4);  // past the line: nothing
    zb::releaseSlot(table, zb::CodeKind::kResident, 0);
    ASSERT_EQ(zb::writeSlotTable("ZBFREE.DAT", "ZBFREE.TMP", table), dos::kOk);
    EXPECT_EQ(readHost("ZBFREE.DAT"), "0X0\r\nXXXX\r\n\r\n");
    EXPECT_FALSE(fs::exists(root() / "ZBFREE.TMP"));
    EXPECT_EQ(zb::readSlotTable("NOFREE.DAT", table), dos::kFileNotFound);
}

TEST(PageFile, PositionsWithAndWithoutHeader) {
    writeHost("ZB01.DAT",
              "A10N03230\r\nB01SE\r\nIcon\r\neditor\r\n\r\n0\r\nR05CWAabc\r\nWord\r\n\r\nx\r\n0\r\n"
              "0\r\nS02S\r\nGames\r\n");
    zb::PageFile page;
    ASSERT_EQ(zb::readPageFile("ZB01.DAT", true, zb::bound::kTools, page), dos::kOk);
    EXPECT_EQ(page.header, "A10N03230");
    ASSERT_EQ(page.positions.size(), 6u);
    EXPECT_EQ(page.positions[0].entry, "B01SE");
    EXPECT_EQ(page.positions[0].labels, (std::array<std::string, 3>{"Icon", "editor", ""}));
    EXPECT_TRUE(page.positions[1].empty());
    EXPECT_EQ(page.positions[2].labels[2], "x");
    EXPECT_TRUE(page.positions[4].empty());
    EXPECT_EQ(page.positions[5].labels, (std::array<std::string, 3>{"Games", "", ""}));

    // Written back, a label line missing at the end becomes an empty line.
    ASSERT_EQ(zb::writePageFile("ZB01.DAT", "ZB01.TMP", page), dos::kOk);
    EXPECT_EQ(readHost("ZB01.DAT"),
              "A10N03230\r\nB01SE\r\nIcon\r\neditor\r\n\r\n0\r\nR05CWAabc\r\nWord\r\n\r\nx\r\n0\r\n"
              "0\r\nS02S\r\nGames\r\n\r\n\r\n");

    // A sub-menu page has no header; a page never holds more than 45 positions.
    std::string many = "S01S\r\nGo to\r\nprevious\r\nmenu\r\n";
    for (int i = 0; i < 60; ++i) many += "0\r\n";
    writeHost("ZB02.DAT", many);
    ASSERT_EQ(zb::readPageFile("ZB02.DAT", false, zb::bound::kTools, page), dos::kOk);
    EXPECT_EQ(page.positions.size(), 45u);
    EXPECT_EQ(page.positions[0].entry, "S01S");
    EXPECT_EQ(zb::pageFileName(0x1A), "ZB1A.DAT");
}

TEST(PageFile, EntryFieldsFollowTheEntryLength) {
    const struct {
        const char* line;
        char key, access;
        const char* password;
    } cases[] = {
        {"B0AS", ' ', 0, ""},     {"B0ASW", 'W', 0, ""},          {"B0AS A", ' ', 'A', ""},
        {"B0ACWM", 'W', 'M', ""}, {"R05CWAabc", 'W', 'A', "abc"}, {"P06S Mx", ' ', 'M', "x"},
    };
    for (const auto& c : cases) {
        zb::IconEntry entry;
        ASSERT_TRUE(zb::parseIconEntry(c.line, entry)) << c.line;
        EXPECT_EQ(entry.key, c.key) << c.line;
        EXPECT_EQ(entry.access, c.access) << c.line;
        EXPECT_EQ(entry.password, c.password) << c.line;
        EXPECT_EQ(zb::formatIconEntry(entry), c.line);
    }
    zb::IconEntry entry;
    EXPECT_FALSE(zb::parseIconEntry("B0A", entry));
    EXPECT_EQ(zb::goBackPageLines("1A"),
              (std::array<std::string, 4>{"S1AS", "Go to", "previous", "menu"}));
}

TEST(Sections, TheFinderStopsAtTheNextColonOrTheEnd) {
    writeHost("ZB.USR", ":B01\r\nzbedit E\r\n:R05\r\n" + std::string(60, 'w') +
                            "\r\nsecond\r\n:\r\n:P06\r\nafter the end\r\n");
    std::vector<std::string> lines;
    bool found = false;
    ASSERT_EQ(zb::readSection("ZB.USR", "R05", zb::bound::kShell, lines, found), dos::kOk);
    EXPECT_TRUE(found);
    EXPECT_EQ(lines, (std::vector<std::string>{std::string(50, 'w'), "second"}));
    ASSERT_EQ(zb::readSection("ZB.USR", "P06", zb::bound::kShell, lines, found), dos::kOk);
    EXPECT_EQ(lines, (std::vector<std::string>{"after the end"}));
    ASSERT_EQ(zb::readSection("ZB.USR", "B02", zb::bound::kShell, lines, found), dos::kOk);
    EXPECT_FALSE(found);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(zb::readSection("ZB.CMD", "R05", zb::bound::kShell, lines, found),
              dos::kFileNotFound);
}

TEST(BatchFile, ChainAndLabelCodes) {
    EXPECT_EQ(zb::chainLine(26), "if errorlevel 26 goto ZB1A");
    EXPECT_EQ(zb::chainLine(254), "if errorlevel 254 goto ZBFE");
    EXPECT_EQ(zb::batchLabel(10), ":ZB0A");
    EXPECT_EQ(zb::chainLineCode("if errorlevel 26 goto ZB1A"), 26);
    EXPECT_EQ(zb::chainLineCode(zb::kChainHead), 255);
    EXPECT_EQ(zb::labelCode(":ZB1A"), 26);
    EXPECT_EQ(zb::labelCode(zb::kEndLabel), 255);
    EXPECT_EQ(zb::labelCode(":ZB"), -17);
    EXPECT_EQ(zb::chainLineCode("A"), zb::codeNumber("A"));
    EXPECT_TRUE(zb::isBatchLabel(":ZB0A"));
    EXPECT_FALSE(zb::isBatchLabel(zb::kTopLabel));
    EXPECT_TRUE(zb::labelHasCode(":ZB0A rem", "0A"));
    EXPECT_TRUE(zb::chainLineEndsIn("if errorlevel 10 goto ZB0A", "0A"));
    EXPECT_FALSE(zb::chainLineEndsIn("A", "0A"));
}

TEST(BatchFile, TheInstallersStartUpFile) {
    EXPECT_EQ(zb::newBatchFileLines("D:", "\\MENU", 'V'),
              (std::vector<std::string>{":top", "echo off", "cls", "D:", "cd \\MENU", "zb_c V",
                                        "if errorlevel 255 goto ZBFF", "if errorlevel 1 goto ZB01",
                                        "goto ZBFF", ":ZB01", "cd \\MENU", "zbedit V", "goto top",
                                        ":ZBFF", "cd \\"}));
    EXPECT_EQ(zb::shellCommandLine('H'), "zb_h H");
    EXPECT_EQ(zb::shellCommandLine('G'), "zb_g G");
    EXPECT_EQ(zb::shellCommandLine('E'), "zb_c E");
    EXPECT_EQ(zb::shellCommandLine('X'), "");
}

TEST(TextLines, RewriteKeepsTheOldFileUntilCommitAndJoinsDirectories) {
    writeHost("ZB.CMD", "old\r\n");
    zb::FileRewrite out;
    ASSERT_EQ(out.begin("ZBCMD.TMP"), dos::kOk);
    ASSERT_EQ(out.writeLine("new"), dos::kOk);
    EXPECT_EQ(readHost("ZB.CMD"), "old\r\n");
    ASSERT_EQ(out.commit("ZB.CMD"), dos::kOk);
    EXPECT_EQ(readHost("ZB.CMD"), "new\r\n");
    EXPECT_FALSE(fs::exists(root() / "ZBCMD.TMP"));
    // A failed start is kept and reported again by commit(); nothing is renamed.
    zb::FileRewrite bad;
    EXPECT_NE(bad.begin("NODIR\\X.TMP"), dos::kOk);
    EXPECT_NE(bad.writeLine("x"), dos::kOk);
    EXPECT_NE(bad.commit("ZB.CMD"), dos::kOk);
    EXPECT_EQ(readHost("ZB.CMD"), "new\r\n");

    EXPECT_EQ(zb::inDirectory("C:\\ZB", "ZB.BAT"), "C:\\ZB\\ZB.BAT");
    EXPECT_EQ(zb::inDirectory("C:\\", "ZB.BAT"), "C:\\ZB.BAT");
}

}  // namespace
