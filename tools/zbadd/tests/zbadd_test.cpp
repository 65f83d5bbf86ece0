// ZBADD run as the shell runs it, on fixture installations; whole files are compared.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "tools/zbadd/tests/capacity.h"
#include "tools/zbadd/tests/tool_fixture.h"

namespace {

using tooltest::batchHead;
using tooltest::concat;
using tooltest::Lines;
using tooltest::slots;

// An installation with batch icons `batch` (ascending), each section holding "rem NN", and the
// slot table marking them; resident code 1 and page 1 in use.
class ZbaddTest : public ::testing::Test {
  protected:
    void install(const std::vector<int>& batch) {
        Lines chain, sections;
        for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
            char line[40];
            std::snprintf(line, sizeof line, "if errorlevel %d goto ZB%02X", *it, *it);
            chain.push_back(line);
        }
        for (int code : batch) {
            char label[8];
            std::snprintf(label, sizeof label, ":ZB%02X", code);
            sections.insert(sections.end(), {label, "rem " + std::string(label + 3), "goto top"});
        }
        bat = concat({batchHead(), chain, {"goto ZBFF"}, sections, {":ZBFF", "cd \\"}});
        fx.write("ZB.BAT", bat);
        fx.write("ZBFREE.DAT", {slots({1}), slots(batch), slots({1})});
        fx.write("ZB.USR", {":B01", "zbedit E", ":R01", "wp", ":"});
        fx.write("ZB.CMD", {":R01", "&wp", ":"});
    }
    // Adds an icon of `type` with the command lines `commands`; expects exit code `code`.
    void add(const std::string& type, const Lines& commands, int code) {
        fx.write("ZB.TMP", commands);
        tooltest::Run run = fx.run("zbadd", {type});
        EXPECT_EQ(run.code, code);
        EXPECT_EQ(run.out, "");
    }

    tooltest::ToolFixture fx;
    Lines bat;
};

TEST_F(ZbaddTest, ReusesTheLowestFreeCodeInChainAndSections) {
    install({1, 2, 4});
    add("B", {"dir"}, 3);
    EXPECT_EQ(fx.read("ZB.BAT"),
              concat({batchHead(),
                      {"if errorlevel 4 goto ZB04", "if errorlevel 3 goto ZB03",
                       "if errorlevel 2 goto ZB02", "if errorlevel 1 goto ZB01", "goto ZBFF",
                       ":ZB01", "rem 01", "goto top", ":ZB02", "rem 02", "goto top", ":ZB03", "dir",
                       "goto top", ":ZB04", "rem 04", "goto top", ":ZBFF", "cd \\"}}));
    EXPECT_EQ(fx.read("ZB.USR"), (Lines{":B01", "zbedit E", ":R01", "wp", ":B03", "dir", ":"}));
    EXPECT_EQ(fx.read("ZBFREE.DAT"), (Lines{slots({1}), slots({1, 2, 3, 4}), slots({1})}));
    EXPECT_EQ(fx.read("ZB.CMD"), (Lines{":R01", "&wp", ":"}));
    EXPECT_EQ(fx.names(), (Lines{"ZB.BAT", "ZB.CMD", "ZB.TMP", "ZB.USR", "ZBFREE.DAT"}));
}

TEST_F(ZbaddTest, ChainNumbersAreDecimalAndLabelsHexadecimal) {
    std::vector<int> used;
    for (int code = 1; code <= 25; ++code) used.push_back(code);
    used.push_back(27);
    install(used);
    add("B", {"dir"}, 26);
    const Lines merged = fx.read("ZB.BAT");
    auto at = [&](const std::string& line) {
        return std::find(merged.begin(), merged.end(), line) - merged.begin();
    };
    EXPECT_EQ(at("if errorlevel 26 goto ZB1A"), at("if errorlevel 27 goto ZB1B") + 1);
    EXPECT_EQ(at("if errorlevel 25 goto ZB19"), at("if errorlevel 26 goto ZB1A") + 1);
    EXPECT_EQ(at(":ZB1A"), at(":ZB19") + 3);
    EXPECT_EQ(at(":ZB1B"), at(":ZB1A") + 3);
    EXPECT_EQ(merged[at(":ZB1A") + 1], "dir");
    EXPECT_EQ(merged.size(), bat.size() + 4);
}

TEST_F(ZbaddTest, ConvertsResidentCommandsWhereTheyWillRun) {
    install({1});
    fx.mkdir('C', "UTIL");
    fx.writeBytes(fx.drive('C') / "UTIL" / "WP.EXE", "MZ");
    fx.writeBytes(fx.drive('C') / "UTIL" / "CALC.COM", "");
    fx.write(fx.drive('C') / "UTIL" / "SETUP.BAT", {"echo setup"});
    add("R",
        {"cd\\util", "wp report", "wp", "wp ", "calc 1+1", "setup now", "edit %1", "zb", "quit",
         "cd nowhere", "cd util", "cd..", "cdplayer", "ZB"},
        2);
    EXPECT_EQ(fx.read("ZB.CMD"),
              (Lines{":R01", "&wp", ":R02", "@\\util", "$wp.exe report ", "$wp.exe ", "$wp.exe  ",
                     "$calc.com 1+1 ", "&setup now", "&edit %1", "&quit",
                     "cd nowhere REM dir error", "@\\util", "@..", "&cdplayer", ":"}));
    EXPECT_EQ(fx.read("ZB.USR"), (Lines{":B01",      "zbedit E",  ":R01",     "wp",   ":R02",
                                        "cd\\util",  "wp report", "wp",       "wp ",  "calc 1+1",
                                        "setup now", "edit %1",   "zb",       "quit", "cd nowhere",
                                        "cd util",   "cd..",      "cdplayer", "ZB",   ":"}));
    EXPECT_EQ(fx.read("ZB.BAT"), bat);
    EXPECT_EQ(fx.read("ZBFREE.DAT")[0], slots({1, 2}));
}

TEST_F(ZbaddTest, ConvertsBatchCommandsAndInlinesBatchFiles) {
    install({1});
    fx.mkdir('C', "UTIL");
    fx.write("SETUP.BAT", {"echo one", "echo two"});
    fx.write(fx.drive('C') / "UTIL" / "SETUP.BAT", {"echo in util"});
    add("B", {"setup", "cd\\util", "setup", "cd util", "cd ..", "cd nowhere", "zb", "wp report"},
        2);
    const Lines section{":ZB02",        "echo one",  "echo two", "cd \\util",
                        "echo in util", "cd \\util", "cd ..",    "cd nowhere REM dir error",
                        "wp report",    "goto top"};
    EXPECT_EQ(fx.read("ZB.BAT"), concat({batchHead(),
                                         {"if errorlevel 2 goto ZB02", "if errorlevel 1 goto ZB01",
                                          "goto ZBFF", ":ZB01", "rem 01", "goto top"},
                                         section,
                                         {":ZBFF", "cd \\"}}));
}

TEST_F(ZbaddTest, NeverInlinesItsOwnBatchFile) {
    // Only "zb" and "ZB" are left out; any other name of ZB.BAT is a command that starts the
    // menu over, kept as typed instead of a second copy of the loop and its labels.
    install({1});
    add("B", {"Zb", "zB now", "c:\\zb\\zb"}, 2);
    EXPECT_EQ(fx.read("ZB.BAT"), concat({batchHead(),
                                         {"if errorlevel 2 goto ZB02", "if errorlevel 1 goto ZB01",
                                          "goto ZBFF", ":ZB01", "rem 01", "goto top", ":ZB02", "Zb",
                                          "zB now", "c:\\zb\\zb", "goto top", ":ZBFF", "cd \\"}}));
    // A resident icon leaves it to the command processor, as any batch file.
    add("R", {"Zb"}, 2);
    EXPECT_EQ(fx.read("ZB.CMD"), (Lines{":R01", "&wp", ":R02", "&Zb", ":"}));
}

TEST_F(ZbaddTest, ReturnsToTheInstallationDriveAfterADriveChange) {
    install({1});
    fx.addDrive('D');
    fx.mkdir('D', "GAMES");
    add("B", {"d:", "cd \\games", "play"}, 2);
    const Lines merged = fx.read("ZB.BAT");
    const Lines expected{":ZB02", "d:", "cd \\games", "play", "C:", "goto top", ":ZBFF", "cd \\"};
    EXPECT_EQ(Lines(merged.end() - expected.size(), merged.end()), expected);

    // Back on C before the end: no drive line. A drive that is not there is kept as written,
    // and the lines after it are converted on the drive that stays current (C has no \games).
    add("B", {"d:", "c:", "dir"}, 3);
    add("B", {"q:", "cd \\games", "play"}, 4);
    const Lines later = fx.read("ZB.BAT");
    const Lines tail{
        ":ZB03", "d:", "c:",       "dir",   "goto top", ":ZB04", "q:", "cd \\games REM dir error",
        "play",  "C:", "goto top", ":ZBFF", "cd \\"};
    EXPECT_EQ(Lines(later.end() - tail.size(), later.end()), tail);

    add("R", {"d:", "cd \\games", "play"}, 2);
    // A directory change with a drive letter makes that drive current for the lines after it.
    fx.writeBytes(fx.drive('D') / "GAMES" / "PLAY.EXE", "");
    add("R", {"cd d:\\games", "play fast"}, 3);
    EXPECT_EQ(fx.read("ZB.CMD"), (Lines{":R01", "&wp", ":R02", "@d:", "@\\games", "&play", ":R03",
                                        "@d:\\games", "$play.exe fast ", ":"}));
}

TEST_F(ZbaddTest, CreatesASubMenuPage) {
    install({1});
    fx.write("ZBFREE.DAT", {slots({1}), slots({1}), slots({1, 2})});
    tooltest::Run run = fx.run("zbadd", {"S01"});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(fx.read("ZB03.DAT"), (Lines{"S01S", "Go to", "previous", "menu"}));
    EXPECT_EQ(fx.read("ZBFREE.DAT"), (Lines{slots({1}), slots({1}), slots({1, 2, 3})}));
    EXPECT_EQ(fx.read("ZB.BAT"), bat);
    EXPECT_EQ(fx.names(), (Lines{"ZB.BAT", "ZB.CMD", "ZB.USR", "ZB03.DAT", "ZBFREE.DAT"}));
}

TEST_F(ZbaddTest, AnEmptyHandOverFileIsOneEmptyCommand) {
    install({1});
    fx.writeBytes("ZB.TMP", "");
    EXPECT_EQ(fx.run("zbadd", {"B"}).code, 2);
    fx.writeBytes("ZB.TMP", "");
    EXPECT_EQ(fx.run("zbadd", {"P"}).code, 2);
    EXPECT_EQ(fx.read("ZB.USR"),
              (Lines{":B01", "zbedit E", ":R01", "wp", ":B02", "", ":P02", "", ":"}));
    EXPECT_EQ(fx.read("ZB.CMD"), (Lines{":R01", "&wp", ":P02", "&", ":"}));
    const Lines merged = fx.read("ZB.BAT");
    EXPECT_EQ(Lines(merged.end() - 5, merged.end()),
              (Lines{":ZB02", "", "goto top", ":ZBFF", "cd \\"}));
}

TEST_F(ZbaddTest, KeepsFiftyCharacterLinesAndCutsLongerThanEighty) {
    install({1});
    const std::string fifty(50, 'f'), eighty(80, 'e');
    fx.write("ZB.USR", {":B01", fifty, eighty + "X", ":", "after the end line"});
    fx.write("ZB.CMD", {":R01", eighty + "XYZ", ":"});
    add("R", {fifty, eighty + "Q"}, 2);
    EXPECT_EQ(fx.read("ZB.USR"), (Lines{":B01", fifty, eighty, ":R02", fifty, eighty, ":"}));
    EXPECT_EQ(fx.read("ZB.CMD"), (Lines{":R01", eighty, ":R02", "&" + fifty, "&" + eighty, ":"}));
}

TEST_F(ZbaddTest, RefusesWrongCallsWithoutTouchingAFile) {
    install({1});
    fx.write("ZB.TMP", {"dir"});
    const Lines before = fx.names();
    const std::vector<Lines> calls{{},      {"B", "R"}, {"S.."},  {"B/x"}, {"S0\\"},
                                   {"S0:"}, {"SFF"},    {"S00"},  {"S"},   {"b"},
                                   {"X"},   {"BB"},     {"S01/"}, {"RR"}};
    for (const Lines& args : calls) {
        tooltest::Run run = fx.run("zbadd", args);
        EXPECT_EQ(run.code, 0) << testing::PrintToString(args);
        EXPECT_EQ(run.out, "Run ZB.BAT\r\n") << testing::PrintToString(args);
    }
    EXPECT_EQ(fx.names(), before);
    EXPECT_EQ(fx.read("ZB.BAT"), bat);
    EXPECT_EQ(fx.read("ZBFREE.DAT"), (Lines{slots({1}), slots({1}), slots({1})}));
}

TEST_F(ZbaddTest, WithNoFreeCodeNothingChanges) {
    install({1});
    const std::string full(254, 'X');
    fx.write("ZBFREE.DAT", {full, full, full});
    for (const char* type : {"B", "R", "S01"}) {
        fx.write("ZB.TMP", {"dir"});
        tooltest::Run run = fx.run("zbadd", {type});
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out, "No free icon code left\r\n");
    }
    EXPECT_EQ(fx.read("ZBFREE.DAT"), (Lines{full, full, full}));
    EXPECT_EQ(fx.read("ZB.BAT"), bat);
    EXPECT_EQ(fx.read("ZB.USR"), (Lines{":B01", "zbedit E", ":R01", "wp", ":"}));
    // A damaged line longer than 254 characters never hands out the leave code 255.
    fx.write("ZBFREE.DAT", {full, full + "0", full});
    EXPECT_EQ(fx.run("zbadd", {"B"}).code, 0);
}

TEST_F(ZbaddTest, ASectionLeftUnderAFreeCodeIsReplaced) {
    install({1});
    fx.write("ZB.BAT", concat({batchHead(),
                               {"if errorlevel 2 goto ZB02", "if errorlevel 1 goto ZB01",
                                "goto ZBFF", ":ZB01", "rem 01", "goto top", ":ZB02", "old",
                                "goto top", ":ZBFF", "cd \\"}}));
    add("B", {"new"}, 2);
    EXPECT_EQ(fx.read("ZB.BAT"), concat({batchHead(),
                                         {"if errorlevel 2 goto ZB02", "if errorlevel 1 goto ZB01",
                                          "goto ZBFF", ":ZB01", "rem 01", "goto top", ":ZB02",
                                          "new", "goto top", ":ZBFF", "cd \\"}}));
}

TEST_F(ZbaddTest, DamagedFilesAreScannedToTheirEnd) {
    install({1});
    // No EndLine, no "ZBFF" line, a line of 300 characters and binary garbage.
    const std::string garbage("\x01\x02\xff\xfe\x7f", 5);
    fx.write("ZB.USR", {":B01", std::string(300, 'u'), garbage});
    fx.write("ZB.BAT", {":top", "zb_c E", garbage, std::string(300, 'b')});
    add("B", {"dir"}, 2);
    EXPECT_EQ(fx.read("ZB.USR"),
              (Lines{":B01", std::string(80, 'u'), garbage, ":B02", "dir", ":"}));
    EXPECT_EQ(fx.read("ZB.BAT"), (Lines{":top", "zb_c E", garbage, std::string(80, 'b'),
                                        "if errorlevel 2 goto ZB02", ":ZB02", "dir", "goto top"}));
    fx.write("ZB.BAT", {":top", "if errorlevel 255 goto ZBFF", "if errorlevel 1 goto ZB01"});
    // A chain that runs to the end of the file: its last line is held behind the new section.
    add("B", {"ver"}, 3);
    EXPECT_EQ(fx.read("ZB.BAT"),
              (Lines{":top", "if errorlevel 255 goto ZBFF", "if errorlevel 3 goto ZB03", ":ZB03",
                     "ver", "goto top", "if errorlevel 1 goto ZB01"}));
}

// All or nothing: a run stopped by a missing or unreplaceable file changes no file, above all
// not the slot table (the code would stay marked, and the shell reads the run-time error's
// number as the new icon's code).
TEST_F(ZbaddTest, ARunStoppedByAFileErrorChangesNothing) {
    install({1});
    fx.write("ZB01.DAT", {"A10N03230", "B01S", "Icon", "editor", ""});
    const char* const files[] = {"ZB.BAT", "ZB.USR", "ZB.CMD", "ZBFREE.DAT", "ZB01.DAT"};
    std::map<std::string, std::string> before;
    for (const char* name : files) before[name] = fx.bytes(name);
    const struct {
        const char* type;
        const char* readOnly;  // "" for none
        const char* missing;   // "" for none
        int code;
    } cases[] = {
        {"B", "", "ZB.TMP", 2}, {"R", "", "ZB.TMP", 2},     {"R", "", "ZB.CMD", 2},
        {"B", "ZB.USR", "", 5}, {"B", "ZB.BAT", "", 5},     {"B", "ZBFREE.DAT", "", 5},
        {"R", "ZB.CMD", "", 5}, {"P", "ZBFREE.DAT", "", 5}, {"S", "ZBFREE.DAT", "", 5},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.type) + " " + c.readOnly + c.missing;
        fx.write("ZB.TMP", {"dir"});
        if (*c.missing) std::filesystem::rename(fx.at(c.missing), fx.at("saved"));
        if (*c.readOnly) {
            ASSERT_EQ(chmod(fx.at(c.readOnly).c_str(), 0444), 0);
        }
        const tooltest::Run run = fx.run("zbadd", {*c.type == 'S' ? "S01" : c.type});
        EXPECT_EQ(run.code, c.code) << what;
        EXPECT_EQ(run.out, "Runtime error " + std::to_string(c.code) + "\r\n") << what;
        if (*c.readOnly) {
            ASSERT_EQ(chmod(fx.at(c.readOnly).c_str(), 0644), 0);
        }
        if (*c.missing) std::filesystem::rename(fx.at("saved"), fx.at(c.missing));
        for (const char* name : files)
            EXPECT_EQ(fx.bytes(name), before[name]) << what << ": " << name << " changed";
        EXPECT_FALSE(fx.exists("ZB02.DAT")) << what;
    }
}

TEST_F(ZbaddTest, AFullDiskChangesNothing) {
    tooltest::writeCapacityInstallation(fx, 0x80);
    std::map<std::string, std::string> before;
    for (const std::string& name : fx.names()) before[name] = fx.bytes(name);
    // The new section's files hold kilobytes; a sub-menu's, only the slot table's 768 bytes.
    const std::pair<const char*, rlim_t> cases[] = {{"B", 2048}, {"R", 2048}, {"S01", 512}};
    for (const auto& [type, bytes] : cases) {
        const tooltest::Run run = fx.runOnFullDisk("zbadd", {type}, bytes);
        EXPECT_EQ(run.code, 101) << type;
        EXPECT_EQ(run.out, "Runtime error 101\r\n") << type;
        for (const auto& [name, content] : before)
            EXPECT_EQ(fx.bytes(name), content) << type << ": " << name << " changed";
    }
}

// A deletion stopped halfway (by a crash, or by an older ZBDEL) can leave a section under a
// free code; the next icon given the code must not run it.
TEST_F(ZbaddTest, StaleSectionsOfTheNewCodeAreDropped) {
    install({1});
    fx.write("ZB.USR", {":B01", "zbedit E", ":B02", "format c:", ":R01", "wp", ":P02", "old p",
                        ":R02", "old r", ":"});
    fx.write("ZB.CMD", {":R01", "&wp", ":P02", "&old p", ":R02", "&old r", ":"});
    add("B", {"dir"}, 2);
    EXPECT_EQ(fx.read("ZB.USR"), (Lines{":B01", "zbedit E", ":R01", "wp", ":P02", "old p", ":R02",
                                        "old r", ":B02", "dir", ":"}));
    add("R", {"ver"}, 2);
    EXPECT_EQ(fx.read("ZB.USR"),
              (Lines{":B01", "zbedit E", ":R01", "wp", ":B02", "dir", ":R02", "ver", ":"}));
    EXPECT_EQ(fx.read("ZB.CMD"), (Lines{":R01", "&wp", ":R02", "&ver", ":"}));
}

TEST_F(ZbaddTest, LinksAtTheTemporariesNamesTakeNothingOutOfTheDrive) {
    install({1, 2});
    const auto outside = fx.mkdir('Q', "ELSEWHERE");  // a folder of no mapped drive
    for (const char* temp : {"ZBUSR.TMP", "ZBBAT.TMP", "ZBFREE.TMP"}) {
        fx.writeBytes(outside / temp, "theirs\r\n");
        std::filesystem::create_symlink(outside / temp, fx.at(temp));
    }
    add("B", {"dir"}, 3);
    for (const char* temp : {"ZBUSR.TMP", "ZBBAT.TMP", "ZBFREE.TMP"})
        EXPECT_EQ(fx.bytes(outside / temp), "theirs\r\n") << temp;
    for (const char* file : {"ZB.USR", "ZB.BAT", "ZBFREE.DAT"})
        EXPECT_FALSE(std::filesystem::is_symlink(fx.at(file))) << file;
    EXPECT_EQ(fx.read("ZB.USR"), (Lines{":B01", "zbedit E", ":R01", "wp", ":B03", "dir", ":"}));
    EXPECT_EQ(fx.read("ZBFREE.DAT"), (Lines{slots({1}), slots({1, 2, 3}), slots({1})}));
}

}  // namespace
