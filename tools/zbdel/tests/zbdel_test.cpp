// ZBDEL run as the shell runs it, on fixture installations; whole files are compared.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "tools/zbadd/tests/tool_fixture.h"

namespace {

using tooltest::batchHead;
using tooltest::concat;
using tooltest::Lines;
using tooltest::slots;

const Lines kChain{"if errorlevel 26 goto ZB1A", "if errorlevel 10 goto ZB0A",
                   "if errorlevel 1 goto ZB01", "goto ZBFF"};
const Lines kSection01{":ZB01", "cd \\ZB", "zbedit E", "goto top"};
const Lines kSection0A{":ZB0A", "cd \\games", "play", "goto top"};
const Lines kSection1A{":ZB1A", "dir", "goto top"};
const Lines kEnd{":ZBFF", "cd \\"};

// Batch icons 01, 0A, 1A; resident R05 and P06; page 01 and sub-menu page 02.
class ZbdelTest : public ::testing::Test {
  protected:
    ZbdelTest() {
        fx.write("ZB.BAT", concat({batchHead(), kChain, kSection01, kSection0A, kSection1A, kEnd}));
        fx.write("ZB.USR", {":B01", "zbedit E", ":B0A", "cd \\games", "play", ":R05", "wp", ":P06",
                            "edit %1", ":B1A", "dir", ":", "after the end line"});
        fx.write("ZB.CMD", {":R05", "&wp", ":P06", "&edit %1", ":", "after the end line"});
        fx.write("ZBFREE.DAT", {slots({5, 6}), slots({1, 10, 26, 254}), slots({1, 2})});
        fx.write("ZB02.DAT", {"S01S", "Go to", "previous", "menu", "0", "0"});
    }
    tooltest::Run del(const std::string& id) { return fx.run("zbdel", {id}); }

    tooltest::ToolFixture fx;
};

TEST_F(ZbdelTest, RemovesABatchIconsChainLineAndSection) {
    const tooltest::Run run = del("B0A");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(fx.read("ZB.BAT"),
              concat({batchHead(),
                      {"if errorlevel 26 goto ZB1A", "if errorlevel 1 goto ZB01", "goto ZBFF"},
                      kSection01,
                      kSection1A,
                      kEnd}));
    EXPECT_EQ(fx.read("ZB.USR"),
              (Lines{":B01", "zbedit E", ":R05", "wp", ":P06", "edit %1", ":B1A", "dir", ":"}));
    EXPECT_EQ(fx.read("ZBFREE.DAT"), (Lines{slots({5, 6}), slots({1, 26, 254}), slots({1, 2})}));
    EXPECT_EQ(fx.read("ZB.CMD"),
              (Lines{":R05", "&wp", ":P06", "&edit %1", ":", "after the end line"}));
    EXPECT_EQ(fx.names(), (Lines{"ZB.BAT", "ZB.CMD", "ZB.USR", "ZB02.DAT", "ZBFREE.DAT"}));
}

TEST_F(ZbdelTest, FreesTheCharacterAtTheCodesPosition) {
    const struct {
        const char* id;
        Lines table;
    } cases[] = {
        {"B1A", {slots({5, 6}), slots({1, 10, 254}), slots({1, 2})}},
        {"BFE", {slots({5, 6}), slots({1, 10, 26}), slots({1, 2})}},
        {"R05", {slots({6}), slots({1, 10, 26, 254}), slots({1, 2})}},
        {"P06", {slots({5}), slots({1, 10, 26, 254}), slots({1, 2})}},
    };
    const std::string table = fx.bytes("ZBFREE.DAT");
    for (const auto& c : cases) {
        fx.writeBytes("ZBFREE.DAT", table);
        EXPECT_EQ(del(c.id).code, 0) << c.id;
        EXPECT_EQ(fx.read("ZBFREE.DAT"), c.table) << c.id;
    }
    // A short line has no character there: nothing changes.
    fx.write("ZBFREE.DAT", {"XX", "X", ""});
    EXPECT_EQ(del("B1A").code, 0);
    EXPECT_EQ(fx.read("ZBFREE.DAT"), (Lines{"XX", "X", ""}));
}

TEST_F(ZbdelTest, RemovesAResidentIconsSectionsAndLeavesZbBat) {
    const std::string bat = fx.bytes("ZB.BAT");
    EXPECT_EQ(del("P06").code, 0);
    EXPECT_EQ(fx.read("ZB.USR"), (Lines{":B01", "zbedit E", ":B0A", "cd \\games", "play", ":R05",
                                        "wp", ":B1A", "dir", ":"}));
    EXPECT_EQ(fx.read("ZB.CMD"), (Lines{":R05", "&wp", ":"}));
    EXPECT_EQ(fx.bytes("ZB.BAT"), bat);
}

TEST_F(ZbdelTest, DeletesASubMenuOnlyWhileItHoldsNothingButItsLinkBack) {
    const std::string usr = fx.bytes("ZB.USR");
    EXPECT_EQ(del("S02").code, 0);
    EXPECT_FALSE(fx.exists("ZB02.DAT"));
    EXPECT_EQ(fx.read("ZBFREE.DAT")[2], slots({1}));
    EXPECT_EQ(fx.bytes("ZB.USR"), usr);

    fx.write("ZBFREE.DAT", {slots({}), slots({}), slots({1, 3})});
    const Lines page{"S01S", "Go to", "previous", "menu", "0", "B0AS", "Play", "", ""};
    fx.write("ZB03.DAT", page);
    EXPECT_EQ(del("S03").code, 2);
    EXPECT_EQ(fx.read("ZB03.DAT"), page);
    EXPECT_EQ(fx.read("ZBFREE.DAT")[2], slots({1, 3}));

    // A missing page file is the run-time error "file not found", read by the shell as 2.
    const tooltest::Run run = del("S04");
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "Runtime error 2\r\n");
}

TEST_F(ZbdelTest, WithoutZbBatTheOtherFilesAreStillUpdated) {
    std::filesystem::remove(fx.at("ZB.BAT"));
    EXPECT_EQ(del("B1A").code, 3);
    EXPECT_FALSE(fx.exists("ZB.BAT"));
    EXPECT_EQ(fx.read("ZBFREE.DAT")[1], slots({1, 10, 254}));
    EXPECT_EQ(fx.read("ZB.USR").size(), 10u);
}

TEST_F(ZbdelTest, WrongCallsChangeNothing) {
    const std::string bat = fx.bytes("ZB.BAT"), usr = fx.bytes("ZB.USR");
    const std::string table = fx.bytes("ZBFREE.DAT");
    const std::vector<Lines> calls{{},      {"B0A", "B1A"}, {"S.."},  {"S0\\"}, {"B/x"},
                                   {"b0a"}, {"B0a"},        {"X0A"},  {"BFF"},  {"B00"},
                                   {"S:0"}, {"B0"},         {"B0AXY"}};
    for (const Lines& args : calls) {
        const tooltest::Run run = fx.run("zbdel", args);
        EXPECT_EQ(run.code, 1) << testing::PrintToString(args);
        EXPECT_EQ(run.out, "For use by ZB.EXE only\r\n") << testing::PrintToString(args);
    }
    EXPECT_EQ(fx.bytes("ZB.BAT"), bat);
    EXPECT_EQ(fx.bytes("ZB.USR"), usr);
    EXPECT_EQ(fx.bytes("ZBFREE.DAT"), table);
    EXPECT_EQ(fx.names(), (Lines{"ZB.BAT", "ZB.CMD", "ZB.USR", "ZB02.DAT", "ZBFREE.DAT"}));
    // A fourth character is passed over, as the icon id is its first three.
    EXPECT_EQ(del("B0AS").code, 0);
    EXPECT_EQ(fx.read("ZBFREE.DAT")[1], slots({1, 26, 254}));
}

TEST_F(ZbdelTest, KeepsFiftyCharacterLinesAndCutsLongerThanEighty) {
    const std::string fifty(50, 'f'), eighty(80, 'e');
    fx.write("ZB.USR", {":B01", fifty, eighty + "XY", ":B0A", "play", ":"});
    fx.write("ZB.BAT", concat({batchHead(), kChain, kSection01, {eighty + "Z"}, kSection0A, kEnd}));
    EXPECT_EQ(del("B0A").code, 0);
    EXPECT_EQ(fx.read("ZB.USR"), (Lines{":B01", fifty, eighty, ":"}));
    EXPECT_EQ(fx.read("ZB.BAT"),
              concat({batchHead(),
                      {"if errorlevel 26 goto ZB1A", "if errorlevel 1 goto ZB01", "goto ZBFF"},
                      kSection01,
                      {eighty},
                      kEnd}));
}

TEST_F(ZbdelTest, DamagedFilesAreScannedToTheirEnd) {
    // No EndLine, the section last in the file, a section at the end of ZB.BAT without ":ZBFF",
    // a 300-character line and binary garbage.
    const std::string garbage("\x01\xff\x7f", 3);
    fx.write("ZB.USR", {":B01", std::string(300, 'u'), garbage, ":B0A", "play"});
    fx.write("ZB.BAT", concat({batchHead(), kChain, kSection01, {garbage}, kSection0A}));
    EXPECT_EQ(del("B0A").code, 0);
    EXPECT_EQ(fx.read("ZB.USR"), (Lines{":B01", std::string(80, 'u'), garbage}));
    EXPECT_EQ(fx.read("ZB.BAT"),
              concat({batchHead(),
                      {"if errorlevel 26 goto ZB1A", "if errorlevel 1 goto ZB01", "goto ZBFF"},
                      kSection01,
                      {garbage}}));
    // An icon whose sections are missing leaves the contents as they were.
    const Lines usr = fx.read("ZB.USR"), bat = fx.read("ZB.BAT");
    EXPECT_EQ(del("B33").code, 0);
    EXPECT_EQ(fx.read("ZB.USR"), usr);
    EXPECT_EQ(fx.read("ZB.BAT"), bat);
}

// All or nothing: a file that cannot be replaced stops the run before any file changes, so
// that no section outlives its freed code (the next icon given the code would run it).
TEST_F(ZbdelTest, AFileThatCannotBeReplacedChangesNothing) {
    const struct {
        const char* id;
        const char* readOnly;
    } cases[] = {{"B0A", "ZB.USR"},     {"B0A", "ZB.BAT"},  {"B0A", "ZBFREE.DAT"},
                 {"R05", "ZB.CMD"},     {"P06", "ZB.USR"},  {"P06", "ZBFREE.DAT"},
                 {"S02", "ZBFREE.DAT"}, {"S02", "ZB02.DAT"}};
    const char* const files[] = {"ZB.BAT", "ZB.USR", "ZB.CMD", "ZBFREE.DAT", "ZB02.DAT"};
    std::map<std::string, std::string> before;
    for (const char* name : files) before[name] = fx.bytes(name);
    for (const auto& c : cases) {
        ASSERT_EQ(chmod(fx.at(c.readOnly).c_str(), 0444), 0);
        const tooltest::Run run = del(c.id);
        EXPECT_EQ(run.code, 5) << c.id << " with " << c.readOnly << " read-only";
        EXPECT_EQ(run.out, "Runtime error 5\r\n") << c.id;
        for (const char* name : files)
            EXPECT_EQ(fx.bytes(name), before[name]) << c.id << ": " << name << " changed";
        ASSERT_EQ(chmod(fx.at(c.readOnly).c_str(), 0644), 0);
    }
}

TEST_F(ZbdelTest, AFullDiskChangesNothing) {
    std::map<std::string, std::string> before;
    for (const std::string& name : fx.names()) before[name] = fx.bytes(name);
    for (const char* id : {"B0A", "R05", "S02"}) {
        const tooltest::Run run = fx.runOnFullDisk("zbdel", {id}, 64);
        EXPECT_EQ(run.code, 101) << id;
        for (const auto& [name, bytes] : before)
            EXPECT_EQ(fx.bytes(name), bytes) << id << ": " << name << " changed";
        EXPECT_TRUE(fx.exists("ZB02.DAT")) << id;
    }
}

TEST_F(ZbdelTest, TheRootPageIsNeverDeleted) {
    fx.write("ZB01.DAT", {"A10N03230"});
    const std::string table = fx.bytes("ZBFREE.DAT");
    for (const char* id : {"S01", "S01S"}) {
        const tooltest::Run run = del(id);
        EXPECT_EQ(run.code, 1) << id;
        EXPECT_EQ(run.out, "For use by ZB.EXE only\r\n") << id;
    }
    EXPECT_EQ(fx.read("ZB01.DAT"), Lines{"A10N03230"});
    EXPECT_EQ(fx.bytes("ZBFREE.DAT"), table);
}

}  // namespace
