// CHKZB run as a user runs it: in the installation directory of a fixture installation,
// comparing its whole output, its exit code and the beeps in the trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/installation.h"
#include "tests/support/sample_database.h"

namespace {

using zbtest::Installation;
using zbtest::slotLine;
using Lines = std::vector<std::string>;

const std::string kTitle = "CHKZB version 1.1";
const std::string kBad = "Errors found.  Please investigate.";

// Runs CHKZB and checks what holds for every run: exit code 0, one 500 Hz beep per problem
// line, and nothing written to the installation.
Lines runCheck(const Installation& inst, const zbtest::fs::path& cwd = {}) {
    inst.clearTrace();
    const zbtest::RunResult result = inst.run("chkzb", {}, cwd);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const Lines lines = zbtest::splitLines(result.out);
    int problems = 0;
    for (const std::string& line : lines) problems += line.starts_with("    ") ? 1 : 0;
    EXPECT_EQ(zbtest::countLinesStartingWith(inst.trace(), "tone 500"), problems);
    EXPECT_FALSE(inst.exists("ZBDEL.TMP"));
    return lines;
}

// The head of the output up to the page stage for a 2.3 installation.
Lines headUntilPages() {
    return {kTitle,
            "ZENOBAR version is 2.30",
            "Checking ZB.USR...",
            "Checking ZB.CMD...",
            "Checking ZB.BAT...",
            "Checking ZBFREE.DAT..."};
}

Lines concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Chkzb, ConsistentDatabaseHasNoErrors) {
    Installation inst;
    zbtest::writeSampleDatabase(inst);
    EXPECT_EQ(runCheck(inst),
              concat(headUntilPages(),
                     {"Checking ZB01.DAT...", "Checking ZB02.DAT...", "", "No errors found."}));
    EXPECT_EQ(inst.trace().find("tone"), std::string::npos);
}

TEST(Chkzb, MissingUserCommandsStopsAfterThatStage) {
    Installation inst;
    zbtest::writeSampleDatabase(inst);
    inst.remove("ZB.USR");
    inst.remove("ZB.CMD");  // not examined any more
    EXPECT_EQ(runCheck(inst), (Lines{kTitle, "ZENOBAR version is 2.30", "Checking ZB.USR...",
                                     "    Missing ZB.USR", "", kBad}));
    EXPECT_EQ(zbtest::countLinesStartingWith(inst.trace(), "tone 500"), 1);
}

TEST(Chkzb, DuplicatesAreCountedPerEarlierOccurrence) {
    Installation inst;
    zbtest::writeSampleDatabase(inst);
    inst.writeLines("ZB.USR",
                    {":B01", "zbedit E", ":R01", "wp", ":P02", ":R01", "x", ":B02", ":R01", ":"});
    EXPECT_EQ(runCheck(inst),
              (Lines{kTitle, "ZENOBAR version is 2.30", "Checking ZB.USR...",
                     "    Duplicate R01 found in ZB.USR", "    Duplicate R01 found in ZB.USR",
                     "    Duplicate R01 found in ZB.USR", "", kBad}));
}

TEST(Chkzb, DuplicateHeadersAndLabelsOfLaterFiles) {
    struct Case {
        std::string file;
        Lines content;
        Lines expectedTail;
    };
    const std::vector<Case> cases = {
        {"ZB.CMD",
         {":R01", "&wp", ":P02", ":R01", ":"},
         {"Checking ZB.CMD...", "    Duplicate R01 found in ZB.CMD", "", kBad}},
        // Labels are the four characters after the colon: ":ZB01x" repeats ":ZB01".
        {"ZB.BAT",
         {":top", "zb_c E", ":ZB01", "goto top", ":ZB02", ":ZB02", ":ZB01x", ":ZBFF", "cd \\"},
         {"Checking ZB.CMD...", "Checking ZB.BAT...", "    Duplicate ZB02 found in ZB.BAT",
          "    Duplicate ZB01 found in ZB.BAT", "", kBad}},
    };
    for (const Case& c : cases) {
        Installation inst;
        zbtest::writeSampleDatabase(inst);
        inst.writeLines(c.file, c.content);
        EXPECT_EQ(runCheck(inst),
                  concat({kTitle, "ZENOBAR version is 2.30", "Checking ZB.USR..."}, c.expectedTail))
            << c.file;
    }
}

TEST(Chkzb, BatchFileInTheDriveRootIsAccepted) {
    Installation inst;
    zbtest::writeSampleDatabase(inst);
    std::filesystem::rename(inst.dir() / "ZB.BAT", inst.drive() / "ZB.BAT");
    EXPECT_EQ(runCheck(inst).back(), "No errors found.");

    inst.remove(inst.drive() / "ZB.BAT");
    const Lines lines = runCheck(inst);
    EXPECT_EQ(Lines(lines.end() - 4, lines.end()),
              (Lines{"Checking ZB.BAT...", "    Missing ZB.BAT", "", kBad}));
}

TEST(Chkzb, MissingSlotTable) {
    Installation inst;
    zbtest::writeSampleDatabase(inst);
    inst.remove("ZBFREE.DAT");
    EXPECT_EQ(runCheck(inst), concat(headUntilPages(), {"    ZBFREE.DAT missing", "", kBad}));
}

TEST(Chkzb, OutsideTheInstallationDirectory) {
    Installation inst;
    zbtest::writeSampleDatabase(inst);
    EXPECT_EQ(runCheck(inst, inst.drive()),
              (Lines{kTitle, "    Run CHKZB in ZENOBAR directory", "", kBad}));
}

TEST(Chkzb, VersionFromTheHeaderNamesThePages) {
    struct Case {
        std::string header;
        std::string version;
        std::string pageTen;  // how page ten is named
    };
    const std::vector<Case> cases = {
        {"A10N03", "2.1 or earlier", "ZB10.DAT"},
        {"A10N0", "2.1 or earlier", "ZB10.DAT"},
        {"A10N03220", "2.20", "ZB0A.DAT"},
        {"A10N03230", "2.30", "ZB0A.DAT"},
    };
    for (const Case& c : cases) {
        Installation inst;
        zbtest::writeSampleDatabase(inst);
        Lines root = zbtest::sampleRootPage();
        root[0] = c.header;
        inst.writeLines("ZB01.DAT", root);
        inst.writeLines("ZBFREE.DAT", {slotLine({1, 2}), slotLine({1, 2}), slotLine({1, 2, 10})});
        inst.writeLines(c.pageTen, {"S01S", "Go to", "previous", "menu"});
        const Lines lines = runCheck(inst);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1], "ZENOBAR version is " + c.version);
        EXPECT_EQ(Lines(lines.begin() + 6, lines.end()),
                  (Lines{"Checking ZB01.DAT...", "Checking ZB02.DAT...",
                         "Checking " + c.pageTen + "...", "", "No errors found."}))
            << c.header;
    }
}

TEST(Chkzb, PageStageReportsEveryProblemOfEveryUsedPage) {
    Installation inst;
    zbtest::writeSampleDatabase(inst);
    // Page 03 is marked used but missing; page 05 exists but is free and so never examined.
    inst.writeLines("ZBFREE.DAT", {slotLine({1, 2}), slotLine({1, 2}), slotLine({1, 2, 3, 4})});
    inst.writeLines("ZB01.DAT",
                    {"A10N03230", "B01SE", "Icon", "editor", "",     "0", "B03S", "", "",     "",
                     "R05SQM",    "",      "",     "",       "P02S", "",  "",     "", "S04S", "",
                     "",          "",      "B03C", "",       "",     "",  "0",    "0"});
    inst.writeLines("ZB04.DAT", {"S06S", "Go to", "previous", "menu", "R01S", "", "", ""});
    inst.writeLines("ZB05.DAT", {"B77S", "", "", ""});
    EXPECT_EQ(
        runCheck(inst),
        concat(headUntilPages(),
               {"Checking ZB01.DAT...", "    B03 from ZB01.DAT not found in ZB.USR",
                "    B03 from ZB01.DAT not found in ZB.BAT",
                "    R05 from ZB01.DAT not found in ZB.USR",
                "    R05 from ZB01.DAT not found in ZB.CMD", "    Duplicate B03 found in ZB01.DAT",
                "    B03 from ZB01.DAT not found in ZB.USR",
                "    B03 from ZB01.DAT not found in ZB.BAT", "Checking ZB02.DAT...",
                "Checking ZB03.DAT...", "    Missing ZB03.DAT", "Checking ZB04.DAT...",
                "    ZB06.DAT from ZB04.DAT not found", "", kBad}));
}

TEST(Chkzb, DamagedFilesNeverStopTheRun) {
    const std::string longLine(300, 'X');
    const std::string garbage("\x01\xff\x00\x7f:B\x80\x1b\r\r\n\n\xfe\x00\x1a\x0d", 17);
    struct Case {
        std::string name;
        std::string file;
        std::string bytes;
        Lines expectedTail;
    };
    const std::vector<Case> cases = {
        {"no end line",
         "ZB.USR",
         zbtest::joinDosLines({":B01", ":R01", ":P02", ":B02"}),
         {"Checking ZB02.DAT...", "", "No errors found."}},
        {"no ZBFF line",
         "ZB.BAT",
         zbtest::joinDosLines({":top", ":ZB01", ":ZB02"}),
         {"Checking ZB02.DAT...", "", "No errors found."}},
        {"no line end at all",
         "ZB.CMD",
         ":R01\r\n:P02",
         {"Checking ZB02.DAT...", "", "No errors found."}},
        {"300-character lines",
         "ZB.USR",
         zbtest::joinDosLines({":B01" + longLine, longLine, ":R01", ":P02", ":B02", ":"}),
         {"Checking ZB02.DAT...", "", "No errors found."}},
        {"short slot lines",
         "ZBFREE.DAT",
         zbtest::joinDosLines({"X", "X", "X"}),
         {"Checking ZBFREE.DAT...", "Checking ZB01.DAT...", "", "No errors found."}},
        {"two slot lines",
         "ZBFREE.DAT",
         zbtest::joinDosLines({"X", "XX"}),
         {"Checking ZBFREE.DAT...", "", "No errors found."}},
        {"binary page", "ZB02.DAT", garbage, {}},
        {"binary slot table", "ZBFREE.DAT", garbage, {}},
        {"empty root page", "ZB01.DAT", "", {}},
    };
    for (const Case& c : cases) {
        Installation inst;
        zbtest::writeSampleDatabase(inst);
        inst.writeBytes(c.file, c.bytes);
        const Lines lines = runCheck(inst);
        ASSERT_GE(lines.size(), c.expectedTail.size() + 1) << c.name;
        if (c.expectedTail.empty()) {
            EXPECT_TRUE(lines.back() == kBad || lines.back() == "No errors found.") << c.name;
        } else {
            EXPECT_EQ(Lines(lines.end() - c.expectedTail.size(), lines.end()), c.expectedTail)
                << c.name;
        }
    }
}

TEST(Chkzb, SlotLineIsReadUpTo255Characters) {
    Installation inst;
    zbtest::writeSampleDatabase(inst);
    inst.writeLines("ZBFREE.DAT", {slotLine({1}), slotLine({1}), std::string(300, 'X')});
    const Lines lines = runCheck(inst);
    // Besides ZB.USR, ZB.CMD, ZB.BAT and ZBFREE.DAT, pages 01 to FF.
    EXPECT_EQ(zbtest::countLinesStartingWith(zbtest::joinDosLines(lines), "Checking ZB"), 4 + 255);
    EXPECT_EQ(lines[lines.size() - 4], "Checking ZBFF.DAT...");
    EXPECT_EQ(lines[lines.size() - 3], "    Missing ZBFF.DAT");
}

TEST(Chkzb, PageCodesFromFilesNeverLeaveTheDirectory) {
    Installation inst;
    zbtest::writeSampleDatabase(inst);
    // A sub-folder ZB holding X.DAT: the entry S\X would name ZB\X.DAT in it.
    std::filesystem::create_directories(inst.dir() / "ZB");
    inst.writeLines(inst.dir() / "ZB" / "X.DAT", {"S01S", "", "", ""});
    inst.writeLines("ZB02.DAT", {"S01S", "Go to", "previous", "menu", "S\\X", "", "", "", "S..", "",
                                 "", "", "S:", "", "", ""});
    const Lines lines = runCheck(inst);
    EXPECT_EQ(Lines(lines.end() - 6, lines.end()),
              (Lines{"Checking ZB02.DAT...", "    ZB\\X.DAT from ZB02.DAT not found",
                     "    ZB...DAT from ZB02.DAT not found", "    ZB:.DAT from ZB02.DAT not found",
                     "", kBad}));
}

}  // namespace
