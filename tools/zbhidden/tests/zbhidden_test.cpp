// ZBHIDDEN run on fixture installations: its dots and messages, and the DOS attributes it
// leaves on the page files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/installation.h"
#include "tests/support/sample_database.h"

namespace {

using zbtest::Installation;
using zbtest::slotLine;

// Runs zbhidden in throwaway installations and compares its exit code, its printed lines and the
// DOS attributes left on the page files. Each test first writes a ZBFREE.DAT, by hand or through
// the sample database, except the last, which leaves it out. The third line of that table decides
// which page codes get a dot; page files are named by the code in hexadecimal.
const std::string kHidden = "ZENOBAR icon data files hidden.";
const std::string kUnhidden = "ZENOBAR icon data files unhidden.";

// An installation whose page line marks 01, 02 and 0A used; ZB0B.DAT exists but is free.
void writePages(const Installation& inst) {
    // Code 10 is 0A in hexadecimal, so it stands for ZB0A.DAT. Code 11 stays unmarked, which makes
    // ZB0B.DAT the file that must not be touched.
    inst.writeLines("ZBFREE.DAT", {slotLine({1}), slotLine({1}), slotLine({1, 2, 10})});
    for (const char* name : {"ZB01.DAT", "ZB02.DAT", "ZB0A.DAT", "ZB0B.DAT"}) {
        inst.writeLines(name, {"S01S", "Go to", "previous", "menu"});
    }
}

TEST(Zbhidden, ArgumentDecidesHideOrUnhide) {
    struct Case {
        std::vector<std::string> args;
        bool hide;
    };
    const std::vector<Case> cases = {
        {{"/h"}, true}, {{"H"}, true}, {{"/ah"}, true},
        {{"x"}, false}, {{}, false},   {{"x", "h"}, false},  // only the first argument counts
    };
    for (const Case& c : cases) {
        Installation inst;
        writePages(inst);
        // Starts ZB02.DAT in the state opposite to the expected one, so a run that changes nothing
        // fails: hiding must turn 0x20 into 0x02, unhiding 0x22 into 0x20.
        inst.setDosAttributes("ZB02.DAT", c.hide ? "0x20" : "0x22");
        const zbtest::RunResult result = inst.run("zbhidden", c.args);
        const std::string what = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(result.exitCode, 0) << what;
        EXPECT_EQ(zbtest::splitLines(result.out),
                  (std::vector<std::string>{"...", c.hide ? kHidden : kUnhidden}))
            << what;
        for (const char* name : {"ZB01.DAT", "ZB02.DAT", "ZB0A.DAT"}) {
            EXPECT_EQ(inst.dosAttributes(name), c.hide ? "0x02" : "0x20") << what << " " << name;
        }
        // An empty string here means no attributes were recorded, so the free page was passed over
        // in both directions.
        EXPECT_EQ(inst.dosAttributes("ZB0B.DAT"), "") << what;
    }
}

TEST(Zbhidden, HidingSetsHiddenOnlyAndUnhidingClearsReadOnly) {
    Installation inst;
    writePages(inst);
    inst.run("zbhidden", {"h"});
    EXPECT_EQ(inst.dosAttributes("ZB0A.DAT"), "0x02");

    // 0x03 is read-only plus hidden. The chmod takes the write permission from the host file as
    // well, and unhiding has to undo both.
    inst.setDosAttributes("ZB0A.DAT", "0x03");
    chmod((inst.dir() / "ZB0A.DAT").c_str(), 0444);
    inst.run("zbhidden");
    EXPECT_EQ(inst.dosAttributes("ZB0A.DAT"), "0x20");
    struct stat info {};
    ASSERT_EQ(stat((inst.dir() / "ZB0A.DAT").c_str(), &info), 0);
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
}

TEST(Zbhidden, MissingPagesAndCodesAbove99ArePassedOver) {
    Installation inst;
    // Codes 03 (no file), 99 and 100 (files present): 01, 03 and 99 get a dot, 100 is never
    // looked at.
    inst.writeLines("ZBFREE.DAT", {"X", "X", slotLine({1, 3, 99, 100})});
    // 63 and 64 are hexadecimal for 99 and 100, the two sides of the limit.
    for (const char* name : {"ZB01.DAT", "ZB63.DAT", "ZB64.DAT"}) inst.writeLines(name, {"0"});
    const zbtest::RunResult result = inst.run("zbhidden", {"h"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(zbtest::splitLines(result.out), (std::vector<std::string>{"...", kHidden}));
    EXPECT_EQ(inst.dosAttributes("ZB63.DAT"), "0x02");
    EXPECT_EQ(inst.dosAttributes("ZB64.DAT"), "");
    EXPECT_FALSE(inst.exists("ZB03.DAT"));
}

TEST(Zbhidden, ShortOrDamagedSlotTable) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string dots;
    };
    // No page files exist here, so the dots follow from the table alone: "XX" on line three marks
    // codes 1 and 2 and gives two dots. The binary case passes its length because the string would
    // otherwise end at its leading NUL.
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"two lines", "XX\r\nXX\r\n", ""},
        {"third line without line end", "0\r\n0\r\nXX", ".."},
        {"300 characters", "0\r\n0\r\n" + std::string(300, 'X') + "\r\n", std::string(99, '.')},
        {"binary", std::string("\x00\xff\r\n\x1a\r\nXX", 10), ""},
    };
    for (const Case& c : cases) {
        Installation inst;
        inst.writeBytes("ZBFREE.DAT", c.bytes);
        const zbtest::RunResult result = inst.run("zbhidden", {"h"});
        EXPECT_EQ(result.exitCode, 0) << c.name;
        // With no dots the output still starts with an empty line before the message.
        EXPECT_EQ(zbtest::splitLines(result.out), (std::vector<std::string>{c.dots, kHidden}))
            << c.name;
    }
}

TEST(Zbhidden, HiddenPagesStillServeTheMenu) {
    Installation inst;
    zbtest::writeSampleDatabase(inst);
    ASSERT_EQ(inst.run("zbhidden", {"h"}).exitCode, 0);
    EXPECT_EQ(inst.dosAttributes("ZB02.DAT"), "0x02");
    const std::vector<std::string> out = zbtest::splitLines(inst.run("chkzb").out);
    // Stops the test here because back() on an empty vector is undefined.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "No errors found.");
}

TEST(Zbhidden, MissingSlotTableIsARuntimeError) {
    Installation inst;
    const zbtest::RunResult result = inst.run("zbhidden", {"h"});
    // The exit code is the run-time error number, 2 for a file not found.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.out.find("Runtime error"), std::string::npos) << result.out;
}

}  // namespace
