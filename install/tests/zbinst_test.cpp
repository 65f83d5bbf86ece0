// ZBINST from the built disk on temporary drives: complete installation, reinstallation and
// quitting for every display, compared as whole trees (names, bytes, DOS attributes); the
// questions' answer rules, AUTOEXEC.BAT and bad input. After every installation CHKZB finds it
// clean and the shell starts and ends on it.
#include <gtest/gtest.h>

#include <algorithm>

#include "install/tests/zbinst_fixture.h"

namespace zbinst_test {
namespace {

using zbtest::joinDosLines;
using zbtest::splitLines;

const std::vector<std::string> kQuestions = {
    "ZENOBAR 2.3 Installation",
    "Install ZENOBAR to which drive? [RETURN] for C: ",
    "Install ZENOBAR to which subdirectory? [RETURN] for \\ZB ",
    "OK to add ZB to AUTOEXEC.BAT? (Y or N) ",
    "Install from which floppy drive? [RETURN] for A:",
};
const std::vector<std::string> kDisplayQuestion = {
    "Which graphics card does this computer use?",
    "",
    "  1. Monochrome graphics 720x348 (Hercules compatible)",
    "  2. CGA 640 x 200",
    "  3. EGA color 640x350",
    "  4. VGA color 640x480",
    "",
};
const std::vector<std::string> kOptions = {
    "ZENOBAR subdirectory exists, please choose option-",
    "",
    "  1. Complete install, erase icon data & logo files",
    "  2. Re-install ZENOBAR, use existing icon data & logo files",
    "  3. Update version 2.X to version 2.3",
    "  4. Quit",
};

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class CompleteInstallation : public ::testing::TestWithParam<char> {};

// Enter to every question (EGA answers the display question, the others give the argument):
// C:\ZB from drive A, ZB added to a new AUTOEXEC.BAT.
TEST_P(CompleteInstallation, AllEnterInstallsTheDisplaysSet) {
    const char display = GetParam();
    Drives drives;
    const bool ask = display == 'E';
    const auto result = ask ? drives.run({"", "", "", "", "3"})
                            : drives.run({"", "", "", ""}, {std::string(1, display)});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    const Tree got = ReadTree(drives.zb());
    const Tree want = ExpectedTree(display);
    EXPECT_TRUE(got == want) << TreeDifference(got, want);
    EXPECT_EQ(ReadHost(drives.c() / "AUTOEXEC.BAT"), joinDosLines({"PATH=C:\\ZB", "ZB"}));
    std::vector<std::string> dialogue = kQuestions;
    if (ask) dialogue = Concat(dialogue, kDisplayQuestion);
    dialogue = Concat(dialogue, {"Checking AUTOEXEC.BAT...", "Creating AUTOEXEC.BAT...",
                                 "Creating ZENOBAR subdirectory...", "Copying program files...",
                                 "Creating ZB.BAT...", "ZENOBAR installed.", "", ""});
    EXPECT_TRUE(InOrder(result.out, dialogue));
    EXPECT_EQ(result.out.find("Which graphics card") != std::string::npos, ask) << result.out;
    EXPECT_EQ(result.out.find("subdirectory exists"), std::string::npos);
    EXPECT_EQ(drives.checkerVerdict(drives.zb()), "No errors found.");
    EXPECT_TRUE(drives.shellStartsAndEnds(drives.zb(), Shell(display) + " " + display));
}

INSTANTIATE_TEST_SUITE_P(Displays, CompleteInstallation, ::testing::Values('G', 'H', 'E', 'V'),
                         [](const auto& info) { return std::string(1, info.param); });

// The user's own files in an installation: a changed page, pictures, a logo, an old program.
void MakeItTheUsers(const fs::path& zb, char display) {
    const std::string d(1, display);
    std::string page = ReadHost(zb / "ZB01.DAT");
    page.replace(page.find("B01S\r\nLogo"), 10, "B01C\r\nMine");
    WriteHost(zb / "ZB01.DAT", page);
    WriteHost(zb / ("B01" + d + ".ICN"), "my picture");
    WriteHost(zb / ("ZB_" + d + ".APP"), "my standard picture");
    WriteHost(zb / ("ZB_" + d + ".LGO"), "my logo");
    WriteHost(zb / "ZB0A.DAT", "S01S\r\nGo to\r\nprevious\r\nmenu\r\n");
    WriteHost(zb / "ZBADD.EXE", "an old build");
    fs::remove(zb / ("ZB_" + d + ".CUR"));
}

class Reinstallation : public ::testing::TestWithParam<char> {};

TEST_P(Reinstallation, OptionTwoKeepsIconsAndLogoAndRenewsPrograms) {
    const char display = GetParam();
    const std::string d(1, display);
    Drives drives;
    ASSERT_EQ(drives.run({"", "", "N", ""}, {d}).exitCode, 0);
    MakeItTheUsers(drives.zb(), display);
    // A page hidden by ZBHIDDEN is made visible first.
    ASSERT_EQ(setxattr((drives.zb() / "ZB02.DAT").c_str(), "user.DOSATTRIB", "0x02", 4, 0), 0);
    Tree before = ReadTree(drives.zb());

    const auto result = drives.run({"", "", "N", "", "2"}, {d});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(InOrder(
        result.out, Concat(kOptions, {"", "Copying program files...", "ZENOBAR reinstalled."})));
    EXPECT_NE(result.out.find("ZENOBAR icon data files unhidden."), std::string::npos);
    // The programs and common archives again; the pointer back; icons, logo, icon list,
    // pages, ZB.CMD and ZBFREE.DAT as the user had them.
    const Tree want = ExpectedTree(display);
    Tree expected = before;
    for (const std::string& name : {std::string("ZBADD.EXE"), "ZB_" + d + ".CUR"})
        expected[name] = want.at(name);
    expected["ZB02.DAT"].attributes = "0x20";
    const Tree got = ReadTree(drives.zb());
    EXPECT_TRUE(got == expected) << TreeDifference(got, expected);
    EXPECT_FALSE(fs::exists(drives.c() / "AUTOEXEC.BAT"));
    EXPECT_EQ(drives.checkerVerdict(drives.zb()), "No errors found.");
    EXPECT_TRUE(drives.shellStartsAndEnds(drives.zb(), Shell(display) + " " + d));
}

INSTANTIATE_TEST_SUITE_P(Displays, Reinstallation, ::testing::Values('G', 'H', 'E', 'V'),
                         [](const auto& info) { return std::string(1, info.param); });

TEST(ExistingInstallation, OptionOneOverwritesWhatItCopiesAndKeepsExtraFiles) {
    Drives drives;
    ASSERT_EQ(drives.run({"", "", "N", ""}, {"E"}).exitCode, 0);
    MakeItTheUsers(drives.zb(), 'E');
    const Tree before = ReadTree(drives.zb());

    const auto result = drives.run({"", "", "N", "", "1"}, {"E"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(
        InOrder(result.out, Concat(kOptions, {"", "Creating ZB.BAT...", "ZENOBAR installed."})));
    Tree expected = ExpectedTree('E');
    for (const char* extra : {"B01E.ICN", "ZB0A.DAT"}) expected[extra] = before.at(extra);
    const Tree got = ReadTree(drives.zb());
    EXPECT_TRUE(got == expected) << TreeDifference(got, expected);
}

TEST(ExistingInstallation, QuitAndUnknownOptionsInstallNothingButKeepTheAutoexecChange) {
    for (const std::string option : {"4", "0", "7"}) {
        Drives drives;
        ASSERT_EQ(drives.run({"", "", "N", ""}, {"E"}).exitCode, 0);
        const Tree before = ReadTree(drives.zb());
        const auto result = drives.run({"", "", "", "", option}, {"E"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(InOrder(result.out, Concat(kOptions, {"", "ZENOBAR not installed."})));
        EXPECT_EQ(result.out.find("Copying"), std::string::npos) << option;
        EXPECT_TRUE(ReadTree(drives.zb()) == before) << option;
        // The AUTOEXEC.BAT question was acted on before the directory was looked at.
        EXPECT_EQ(ReadHost(drives.c() / "AUTOEXEC.BAT"), joinDosLines({"PATH=C:\\ZB", "ZB"}));
    }
}

TEST(Answers, SubdirectoryWithADriveAndTheDisplayArgument) {
    Drives drives;
    // D:MENU in the directory question is \MENU on the drive of the drive question.
    const auto result = drives.run({"d", "D:MENU", "", "a"}, {"V"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    const Tree got = ReadTree(drives.d() / "MENU");
    const Tree want = ExpectedTree('V', "D:", "\\MENU");
    EXPECT_TRUE(got == want) << TreeDifference(got, want);
    EXPECT_EQ(ReadHost(drives.d() / "AUTOEXEC.BAT"), joinDosLines({"PATH=D:\\MENU", "ZB"}));
    EXPECT_FALSE(fs::exists(drives.zb()));
    EXPECT_EQ(drives.checkerVerdict(drives.d() / "MENU"), "No errors found.");

    // Arguments that name no display ask; EGA and VGA share the program archive.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"X"}, {"v"}, {"E", "V"}}) {
        Drives other;
        const auto asked = other.run({"", "", "N", "", "3"}, args);
        EXPECT_NE(asked.out.find("Which graphics card"), std::string::npos) << args[0];
        EXPECT_TRUE(fs::exists(other.zb() / "ZB_C.EXE")) << args[0];
        EXPECT_TRUE(fs::exists(other.zb() / "CALE.ICN")) << args[0];
        EXPECT_FALSE(fs::exists(other.zb() / "CALV.ICN")) << args[0];
    }
}

TEST(Answers, AutoexecIsLeftAloneOnlyForALineZbOrzb) {
    struct Case {
        std::string name, before;
        bool added;
    };
    const std::vector<Case> cases = {
        {"ZB", "ECHO OFF\r\nZB\r\n", false},    {"zb", "zb\r\nPATH=C:\\DOS\r\n", false},
        {"Zb", "PATH=C:\\DOS\r\nZb\r\n", true}, {"ZB and a blank", "ZB \r\n", true},
        {"no line end", "PATH=C:\\DOS", true},  {"end-of-file mark", "PATH=C:\\DOS\r\n\x1a", true},
    };
    for (const Case& c : cases) {
        Drives drives;
        WriteHost(drives.c() / "AUTOEXEC.BAT", c.before);
        const auto result = drives.run({"", "", "y", ""}, {"E"});
        EXPECT_EQ(result.exitCode, 0) << c.name;
        std::string body = c.before.substr(0, c.before.find('\x1a'));
        if (c.added) {
            if (body.back() != '\n') body += "\r\n";
            body += "PATH=%PATH%;C:\\ZB\r\nZB\r\n";
        }
        EXPECT_EQ(ReadHost(drives.c() / "AUTOEXEC.BAT"), c.added ? body : c.before) << c.name;
        EXPECT_EQ(result.out.find("Adding ZB to AUTOEXEC.BAT...") != std::string::npos, c.added)
            << c.name;
        EXPECT_EQ(result.out.find("To have ZENOBAR start"), std::string::npos) << c.name;
    }

    // Declined: AUTOEXEC.BAT untouched, the advice after the final message.
    Drives drives;
    const auto result = drives.run({"", "\\MENU", "no thanks", ""}, {"H"});
    EXPECT_FALSE(fs::exists(drives.c() / "AUTOEXEC.BAT"));
    EXPECT_TRUE(InOrder(
        result.out, {"ZENOBAR installed.", "To have ZENOBAR start automatically, you should add",
                     "the command ZB to your AUTOEXEC.BAT file.  You should also",
                     "add the C:\\MENU directory to your PATH command.", "", ""}));
}

TEST(BadInput, EscapeNumbersLongAnswersAndMissingDrives) {
    {  // ESC alone at any text question: nothing changed.
        for (size_t at = 0; at < 4; ++at) {
            Drives drives;
            std::vector<std::string> answers = {"", "", "", ""};
            answers[at] = "\x1b";
            const auto result = drives.run(answers, {"E"});
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(splitLines(result.out).back(), "Not installed...") << at;
            EXPECT_TRUE(fs::is_empty(drives.c())) << at;
        }
    }
    {  // Letters for a number: the run-time error report.
        Drives drives;
        const auto result = drives.run({"", "", "N", "", "three"});
        EXPECT_EQ(result.exitCode, 106);
        EXPECT_NE(result.out.find("Runtime error 106"), std::string::npos) << result.out;
        EXPECT_TRUE(fs::is_empty(drives.c()));
    }
    {  // A display number outside 1 to 4, and the end of the input.
        for (const std::vector<std::string>& answers :
             {std::vector<std::string>{"", "", "N", "", "5"}, {"", "", "N", ""}}) {
            Drives drives;
            const auto result = drives.run(answers);
            EXPECT_EQ(splitLines(result.out).back(),
                      "This version supports Hercules, CGA, EGA, or VGA only.  Not installed.");
            EXPECT_TRUE(fs::is_empty(drives.c()));
        }
    }
    {  // 200-character answers: cut to their fields; drive Q is not mapped.
        Drives drives;
        const std::string longText(200, 'q');
        auto result = drives.run({longText, longText, longText, longText}, {"E"});
        EXPECT_EQ(result.exitCode, 15) << result.out;  // AUTOEXEC.BAT on Q: cannot be made
        result = drives.run({longText, longText, "N", ""}, {"E"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(
            InOrder(result.out, {"Destination drive not found...", "ZENOBAR not installed."}));
        result = drives.run({"", longText, "N", ""}, {"E"});
        EXPECT_EQ(result.exitCode, 0) << result.out;
        EXPECT_TRUE(fs::exists(drives.c() / std::string(8, 'Q') / "ZB.BAT"));  // \qqq..., 8.3
    }
    {  // A missing disk: no archives, no copies, the installation directory and ZB.BAT only.
        Drives drives;
        const auto result = drives.run({"", "", "N", "d"}, {"E"});
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_TRUE(InOrder(result.out, {"Copying program files...", "ZENOBAR installed."}));
        const Tree got = ReadTree(drives.zb());
        EXPECT_EQ(got.size(), 1u);
        EXPECT_EQ(got.count("ZB.BAT"), 1u);
    }
}

// A disk whose program archive is hostile: members with paths, drives and `..` are refused by
// the archiver, so nothing lands outside the installation directory.
TEST(BadInput, AHostileArchiveOnTheDiskWritesNothingOutsideTheInstallation) {
    Drives drives;
    const fs::path disk = drives.base() / "A";
    fs::create_directories(disk);
    for (const auto& e : fs::directory_iterator(kDisk))
        // Copies: a link that leads out of drive A is no file to the DOS layer.
        if (e.is_regular_file()) fs::copy_file(e.path(), disk / e.path().filename());
    fs::remove(disk / "ZB_C.ZIP");
    WriteHost(disk / "ZB_C.ZIP", StoredZip({{"../EVIL.TXT", "evil"},
                                            {"..\\AUTOEXEC.BAT", "evil"},
                                            {"C:\\EVIL.TXT", "evil"},
                                            {"/tmp/EVIL.TXT", "evil"},
                                            {"ZB_C.EXE", "not the shell"}}));
    const auto result =
        drives.run({"", "", "N", ""}, {"E"}, (kBin / "zbinst").string(), {}, disk.string());
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_NE(result.out.find("Skipped \"../EVIL.TXT\""), std::string::npos) << result.out;
    std::vector<std::string> onC;
    for (const auto& e : fs::directory_iterator(drives.c())) onC.push_back(e.path().filename());
    EXPECT_EQ(onC, std::vector<std::string>{"ZB"});
    for (const auto& e : fs::recursive_directory_iterator(drives.base()))
        EXPECT_EQ(e.path().filename().string().find("EVIL"), std::string::npos) << e.path();
    EXPECT_FALSE(fs::exists("/tmp/EVIL.TXT"));
    EXPECT_EQ(ReadHost(drives.zb() / "ZB_C.EXE"), "not the shell");
    EXPECT_EQ(ReadHost(drives.zb() / "ZB.USR"), ReadHost(kStage / "ZB_E.USR"));
}

// A read-only ZB.BAT is not replaced: the run-time error report, the old file kept.
TEST(BadInput, AReadOnlyStartupBatchFileEndsWithTheErrorReport) {
    Drives drives;
    ASSERT_EQ(drives.run({"", "", "N", ""}, {"E"}).exitCode, 0);
    WriteHost(drives.zb() / "ZB.BAT", "mine\r\n");
    ASSERT_EQ(setxattr((drives.zb() / "ZB.BAT").c_str(), "user.DOSATTRIB", "0x21", 4, 0), 0);
    const auto result = drives.run({"", "", "N", "", "1"}, {"E"});
    EXPECT_EQ(result.exitCode, 5) << result.out;
    EXPECT_NE(result.out.find("Runtime error 5"), std::string::npos) << result.out;
    EXPECT_EQ(ReadHost(drives.zb() / "ZB.BAT"), "mine\r\n");
    EXPECT_FALSE(fs::exists(drives.zb() / "ZB.TMP"));
}

}  // namespace
}  // namespace zbinst_test
