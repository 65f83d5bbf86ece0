// Option 3 on installations of versions 2.1 and 2.2 written here from what those versions kept
// (2.1: decimal codes 01 to 99 with 99 for leaving, ZB.BAT in the drive's root; 2.2:
// hexadecimal codes, entries without the one-key letter), and on one that is already 2.3.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "install/tests/zbinst_fixture.h"

namespace zbinst_test {
namespace {

using zbtest::joinDosLines;
using zbtest::splitLines;

const std::string kArrow = std::string(1, static_cast<char>(196)) + ">";

// The 2.1 ZB.BAT of Write21 converted.
const std::vector<std::string> kConverted21Batch = {":top",
                                                    "echo off",
                                                    "cls",
                                                    "cd \\ZB",
                                                    "zb_c E",
                                                    "if errorlevel 255 goto ZBFF",
                                                    "if errorlevel 16 goto ZB10",
                                                    "if errorlevel 12 goto ZB0C",
                                                    "if errorlevel 1 goto ZB01",
                                                    "goto ZBFF",
                                                    ":ZB01",
                                                    "cd \\zb",
                                                    "zbedit E",
                                                    "goto top",
                                                    ":ZB0C",
                                                    "dir",
                                                    "goto top",
                                                    ":ZB10",
                                                    "ver",
                                                    "goto top",
                                                    ":ZBFF",
                                                    "cd \\"};

TEST(Update21, ConvertsPagesSectionsBatchFilePicturesAndSlotTable) {
    Drives drives;
    Write21(drives);
    const auto result = drives.run({"", "", "N", "", "3"}, {"E"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    const fs::path zb = drives.zb();

    EXPECT_EQ(Lines(zb / "ZB01.DAT"),
              (std::vector<std::string>{"AT100N230", "S0AS",   "Tools", "",     "",    "B01S",
                                        "Logo",      "editor", "",      "B0CS", "Dir", "",
                                        "",          "0",      "R01S",  "Quit", "",    "",
                                        "P0CS",      "Echo",   "",      ""}));
    // ZB16.DAT became ZB10.DAT after the old ZB10.DAT had become ZB0A.DAT.
    EXPECT_EQ(Lines(zb / "ZB0A.DAT"),
              (std::vector<std::string>{"S01S", "Go to", "previous", "menu", "S10S", "More", "", "",
                                        "B10S", "Version", "", ""}));
    EXPECT_EQ(Lines(zb / "ZB10.DAT"),
              (std::vector<std::string>{"S0AS", "Go to", "previous", "menu"}));
    EXPECT_FALSE(fs::exists(zb / "ZB16.DAT"));
    EXPECT_EQ(Lines(zb / "ZB.CMD"),
              (std::vector<std::string>{":R01", "&quit", ":P0C", "&echo %1", ":"}));
    EXPECT_EQ(Lines(zb / "ZB.USR"),
              (std::vector<std::string>{":B01", "zbedit E", ":B0C", "dir", ":B10", "ver", ":R01",
                                        "quit", ":P0C", "echo %1", ":"}));
    // The chain keeps its decimal tests; 99 becomes 255 and ZBFF.
    EXPECT_EQ(Lines(zb / "ZB.BAT"), kConverted21Batch);
    EXPECT_FALSE(fs::exists(drives.c() / "ZB.BAT"));
    for (const char* picture : {"B0CE.ICN", "S0AE.ICN", "S10E.ICN", "R01E.ICN", "P0CE.ICN"})
        EXPECT_TRUE(fs::exists(zb / picture)) << picture;
    EXPECT_EQ(ReadHost(zb / "S10E.ICN"), "S16E.ICN");
    for (const char* gone : {"B12E.ICN", "S16E.ICN", "P12E.ICN"})
        EXPECT_FALSE(fs::exists(zb / gone)) << gone;
    EXPECT_EQ(zbtest::countLinesStartingWith(result.out, "Renamed"), 4) << result.out;
    const auto slots = Lines(zb / "ZBFREE.DAT");
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[2], Slots({1, 10, 16}, 254));
    EXPECT_FALSE(fs::exists(zb / "ZB.TMP"));
    EXPECT_FALSE(fs::exists(zb / "ZBFREE.TMP"));

    EXPECT_TRUE(InOrder(
        result.out, {"Version 00N found.", "Updating ZB01.DAT...", "     B12S" + kArrow + "B0CS",
                     "Updating ZB10.DAT...", "Updating ZB16.DAT...", "Updating ZB.CMD...",
                     "     :P12" + kArrow + ":P0C", "Updating ZB.USR...", "Updating ZB.BAT",
                     "     ZB16" + kArrow + "ZB10", "     ZB12" + kArrow + "ZB0C",
                     "Renaming icons...", "ZBFREE.DAT updated...", "ZENOBAR updated."}));
    EXPECT_EQ(drives.checkerVerdict(zb), "No errors found.");
    EXPECT_TRUE(drives.shellStartsAndEnds(zb, "ZB_C E"));
}

// A 2.1 ZB.BAT that has lost the test for 99 in front of its chain: the first chain line is
// converted as the others are, and the test for 255 is put in front, so that leaving the menu
// ends the loop instead of jumping to a label that the conversion renamed.
TEST(Update21, AChainWithoutItsTestFor99GetsTheTestFor255) {
    Drives drives;
    Write21(drives);
    auto bat = Lines(drives.c() / "ZB.BAT");
    bat.erase(std::find(bat.begin(), bat.end(), "if errorlevel 99 goto ZB99"));
    Lines(drives.c() / "ZB.BAT", bat);
    const auto result = drives.run({"", "", "N", "", "3"}, {"E"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    EXPECT_EQ(Lines(drives.zb() / "ZB.BAT"), kConverted21Batch);
    EXPECT_TRUE(InOrder(result.out, {"Updating ZB.BAT", "     ZB16" + kArrow + "ZB10",
                                     "     ZB12" + kArrow + "ZB0C", "ZENOBAR updated."}));
}

// Pages missing, a section twice, and a ZB.BAT without "goto ZB99": the other pages are
// converted, the duplicate shows in CHKZB, and no batch section is lost.
TEST(Update21, DamagedInstallationsLoseNothing) {
    Drives drives;
    Write21(drives, true);
    const auto result = drives.run({"", "", "N", "", "3"}, {"E"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    EXPECT_TRUE(
        InOrder(result.out, {"Updating ZB01.DAT...", "Errors found- run complete reinstall.",
                             "Updating ZB10.DAT...", "ZENOBAR updated."}));
    const auto bat = Lines(drives.zb() / "ZB.BAT");
    for (const char* line : {"goto ZBFF", ":ZB01", ":ZB0C", ":ZB10", ":ZBFF", "ver"})
        EXPECT_NE(std::find(bat.begin(), bat.end(), line), bat.end()) << line;
    EXPECT_TRUE(fs::exists(drives.zb() / "ZB10.DAT"));
    const auto check = drives.run({}, {"/C", "CHKZB"}, (kBin / "zbcmd").string(), drives.zb());
    EXPECT_NE(check.out.find("Duplicate B0C found in ZB.USR"), std::string::npos) << check.out;
}

TEST(Update22, GivesEveryEntryItsOneKeyPlace) {
    Drives drives;
    ASSERT_EQ(drives.run({"", "", "N", ""}, {"V"}).exitCode, 0);
    const fs::path zb = drives.zb();
    // A 2.2 root page and sub-menu over the 2.3 files: entries without the one-key letter.
    Lines(zb / "ZB01.DAT", {"AT100N220", "S02S", "Programs", "", "", "B01S", "Logo", "editor", "",
                            "", "R01SA12", "Quit", "ZENOBAR", ""});
    Lines(zb / "ZB02.DAT", {"S01S", "Go to", "previous", "menu", "0", "R02SM", "Terminal", "", ""});
    const auto result = drives.run({"", "", "N", "", "3"}, {"V"});
    ASSERT_EQ(result.exitCode, 0);
    EXPECT_EQ(Lines(zb / "ZB01.DAT"),
              (std::vector<std::string>{"AT100N230", "S02S ", "Programs", "", "", "B01S ", "Logo",
                                        "editor", "", "R01S A12", "Quit", "ZENOBAR", ""}));
    EXPECT_EQ(Lines(zb / "ZB02.DAT"),
              (std::vector<std::string>{"S01S ", "Go to", "previous", "menu", "0", "R02S M",
                                        "Terminal", "", ""}));
    EXPECT_TRUE(InOrder(result.out, {"Version 220 found.", "Updating ZB01.DAT...",
                                     "     R01SA12" + kArrow + "R01S A12", "Updating ZB02.DAT...",
                                     "ZENOBAR updated."}));
    EXPECT_EQ(drives.checkerVerdict(zb), "No errors found.");
    EXPECT_TRUE(drives.shellStartsAndEnds(zb, "ZB_C V"));
}

// Refused before anything is copied: the user's standard pictures and icon library, which
// option 3 would unpack again, stay as they are.
TEST(Update23, AnInstallationThatIsCurrentIsLeftAsItIs) {
    Drives drives;
    ASSERT_EQ(drives.run({"", "", "N", ""}, {"E"}).exitCode, 0);
    const fs::path zb = drives.zb();
    Lines(zb / "ZB0A.DAT", {"S01S", "Go to", "previous", "menu"});
    Lines(zb / "ZBFREE.DAT",
          {Slots({1, 2, 3, 4, 5}, 254), Slots({1}, 254), Slots({1, 2, 10}, 254)});
    WriteHost(zb / "ZB_E.APP", "my standard picture");
    WriteHost(zb / "CALE.ICN", "my library picture");
    const Tree before = ReadTree(zb);
    const auto result = drives.run({"", "", "N", "", "3"}, {"E"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(InOrder(
        result.out, {"Version 230 found.", "Installed version is 2.3 already, nothing to update.",
                     "ZENOBAR not installed."}));
    EXPECT_EQ(result.out.find("Copying program files..."), std::string::npos) << result.out;
    Tree after = ReadTree(zb);
    for (auto& [name, state] : after) state.attributes.clear();  // the hider's archive marks
    Tree want = before;
    for (auto& [name, state] : want) state.attributes.clear();
    EXPECT_TRUE(after == want) << TreeDifference(after, want);

    // No ZBFREE.DAT: no 2.X installation.
    fs::remove(zb / "ZBFREE.DAT");
    fs::remove(zb / "ZB01.DAT");
    const auto none = drives.run({"", "", "N", "", "3"}, {"E"});
    EXPECT_TRUE(InOrder(none.out, {"Installed version is not 2.X, must do complete reinstall.",
                                   "ZENOBAR updated."}));
}

// Option 2 over a 2.1 installation converts only the old ZB.BAT in the root; the pages and
// sections stay as they were.
TEST(Update21, ReinstallationConvertsOnlyTheRootBatchFile) {
    Drives drives;
    Write21(drives);
    const auto pages = ReadHost(drives.zb() / "ZB10.DAT");
    const auto result = drives.run({"", "", "N", "", "2"}, {"E"});
    ASSERT_EQ(result.exitCode, 0) << result.out;
    EXPECT_TRUE(InOrder(
        result.out, {"Updating ZB.BAT", "     ZB12" + kArrow + "ZB0C", "ZENOBAR reinstalled."}));
    EXPECT_FALSE(fs::exists(drives.c() / "ZB.BAT"));
    const auto bat = Lines(drives.zb() / "ZB.BAT");
    EXPECT_NE(std::find(bat.begin(), bat.end(), "if errorlevel 12 goto ZB0C"), bat.end());
    EXPECT_EQ(ReadHost(drives.zb() / "ZB10.DAT"), pages);
    EXPECT_TRUE(fs::exists(drives.zb() / "ZB16.DAT"));
    EXPECT_EQ(Lines(drives.zb() / "ZB.USR")[1], "editlogo");
}

// An older installation, and the lines that begin its update's conversions, in order.
struct OldInstallation {
    const char* what;
    char display;
    std::function<void(const Drives&)> write;
    std::vector<std::string> steps;
};
const OldInstallation kOldInstallations[] = {
    {"2.1",
     'E',
     [](const Drives& d) { Write21(d); },
     {"Updating ZB01.DAT...", "Updating ZB10.DAT...", "Updating ZB16.DAT...", "Updating ZB.CMD...",
      "Updating ZB.USR...", "Updating ZB.BAT", "Renaming icons...", "ZBFREE.DAT updated..."}},
    {"2.2",
     'V',
     [](const Drives& d) { Write22(d, 'V'); },
     {"Updating ZB01.DAT...", "Updating ZB02.DAT..."}},
};

void PrintTo(const OldInstallation& old, std::ostream* os) {
    *os << old.what;
}

// An update killed at the start of each of its conversions, and at steps all through its end,
// where the installation is changed: option 3 run again ends with exactly the files, bytes and
// DOS attributes that one uninterrupted update leaves, in the installation and in the drive's
// root, and CHKZB finds nothing wrong.
class UpdateInterrupted : public ::testing::TestWithParam<OldInstallation> {};

TEST_P(UpdateInterrupted, RunAgainItEndsAsAnUninterruptedUpdate) {
    const OldInstallation& old = GetParam();
    const std::vector<std::string> answers = {"", "", "N", "", "3"};
    const std::vector<std::string> args = {std::string(1, old.display)};
    Drives whole;
    old.write(whole);
    // Where the last conversion's line comes, and how many calls the update makes after it.
    const test_support::Traced uninterrupted =
        whole.runKilled(answers, args, {0, old.steps.back(), 1L << 40});
    ASSERT_EQ(uninterrupted.exitCode, 0) << whole.out();
    ASSERT_GT(uninterrupted.writtenAt, 0) << whole.out();
    const Tree want = ReadTree(whole.zb()), wantRoot = ReadTree(whole.c());

    std::vector<std::pair<std::string, long>> kills;
    for (const std::string& step : old.steps) kills.emplace_back(step, 0);
    const long end = uninterrupted.calls - uninterrupted.writtenAt;
    for (long after = 1; after < end; after += std::max(1L, end / 10))
        kills.emplace_back(old.steps.back(), after);
    for (const auto& [step, after] : kills) {
        SCOPED_TRACE("killed " + std::to_string(after) + " calls after \"" + step + "\"");
        Drives drives;
        old.write(drives);
        ASSERT_TRUE(drives.runKilled(answers, args, {0, step, after}).killed) << drives.out();
        const auto again = drives.run(answers, args);
        EXPECT_EQ(again.exitCode, 0);
        // Killed once everything was done, the next run finds 2.3 and says so.
        EXPECT_TRUE(InOrder(again.out, {"ZENOBAR updated."}) ||
                    InOrder(again.out, {"Installed version is 2.3 already, nothing to update."}))
            << again.out;
        const Tree got = ReadTree(drives.zb()), gotRoot = ReadTree(drives.c());
        EXPECT_TRUE(got == want) << TreeDifference(got, want) << "\n" << again.out;
        EXPECT_TRUE(gotRoot == wantRoot) << TreeDifference(gotRoot, wantRoot);
        EXPECT_EQ(drives.checkerVerdict(drives.zb()), "No errors found.");
        if (::testing::Test::HasFailure()) return;
    }
    std::printf("%s: %zu kills of %ld calls\n", old.what, kills.size(), uninterrupted.calls);
}

INSTANTIATE_TEST_SUITE_P(Versions, UpdateInterrupted, ::testing::ValuesIn(kOldInstallations),
                         [](const auto& info) {
                             return info.param.display == 'E' ? "V21" : "V22";
                         });

// Option 3 on a 2.2 installation of every display (the 2.3 set with 2.2's pages): the whole
// tree afterwards is the complete installation with each page entry given its one-key place.
class Update22Tree : public ::testing::TestWithParam<char> {};

TEST_P(Update22Tree, IsTheDisplaysSetWithConvertedPages) {
    const char display = GetParam();
    const std::string d(1, display);
    Drives drives;
    ASSERT_EQ(drives.run({"", "", "N", ""}, {d}).exitCode, 0);
    Tree want = ExpectedTree(display);
    for (const char* name : {"ZB01.DAT", "ZB02.DAT"}) {
        // 2.2 wrote the header with "220" and entries without the one-key letter; the update
        // puts a blank in its place.
        std::vector<std::string> old = splitLines(want.at(name).bytes), converted = old;
        for (size_t i = 0; i < old.size(); ++i) {
            const bool header = i == 0 && std::string(name) == "ZB01.DAT";
            const size_t first = std::string(name) == "ZB01.DAT" ? 1 : 0;
            if (header) {
                old[i][7] = '2';
            } else if (i >= first && (i - first) % 4 == 0 && old[i].size() > 4) {
                old[i].erase(4, 1);
                converted[i][4] = ' ';
            } else if (i >= first && (i - first) % 4 == 0) {
                converted[i] += " ";
            }
        }
        Lines(drives.zb() / name, old);
        want[name].bytes = joinDosLines(converted);
    }
    const auto result = drives.run({"", "", "N", "", "3"}, {d});
    EXPECT_TRUE(InOrder(result.out, {"Version 220 found.", "ZENOBAR updated."}));
    const Tree got = ReadTree(drives.zb());
    EXPECT_TRUE(got == want) << TreeDifference(got, want);
    EXPECT_EQ(drives.checkerVerdict(drives.zb()), "No errors found.");
    EXPECT_TRUE(drives.shellStartsAndEnds(drives.zb(), Shell(display) + " " + d));
}

INSTANTIATE_TEST_SUITE_P(Displays, Update22Tree, ::testing::Values('G', 'H', 'E', 'V'),
                         [](const auto& info) { return std::string(1, info.param); });

}  // namespace
}  // namespace zbinst_test
