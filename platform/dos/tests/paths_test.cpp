// Paths, names, lookup, find first/next.
#include <fcntl.h>
#include <sys/stat.h>

#include <set>

#include "platform/dos/tests/fixture.h"

TEST_F(DosTree, PathsFoldDotsAndNeverClimbAboveTheRoot) {
    struct Case {
        const char* path;
        dos::Error error;
        const char* full;
    } cases[] = {
        {"ZB.BAT", dos::kOk, "C:\\ZB\\ZB.BAT"},
        {"..\\..\\..\\X", dos::kOk, "C:\\X"},
        {"\\", dos::kOk, "C:\\"},
        {"C:", dos::kOk, "C:\\ZB"},
        {"c:\\zb\\..\\.\\util\\", dos::kOk, "C:\\UTIL"},
        {"a/b", dos::kOk, "C:\\ZB\\A\\B"},
        {"longfilename.text", dos::kOk, "C:\\ZB\\LONGFILE.TEX"},
        {"D:FOO", dos::kInvalidDrive, ""},
        {"1:FOO", dos::kInvalidDrive, ""},
        {"", dos::kPathNotFound, ""},
        {"BAD|NAME", dos::kAccessDenied, ""},
        {"\\util ", dos::kOk, "C:\\UTIL"},
        {"\\util \\x.txt  ", dos::kOk, "C:\\UTIL\\X.TXT"},
        {"a b", dos::kAccessDenied, ""},
    };
    for (const Case& c : cases) {
        std::string full;
        EXPECT_EQ(dos::fullPath(c.path, full), c.error) << c.path;
        if (c.error == dos::kOk) {
            EXPECT_EQ(full, c.full) << c.path;
        }
    }
}

TEST_F(DosTree, DrivesKeepTheirOwnCurrentDirectoryAndChildrenInheritThem) {
    fs::create_directories(root_ + "/d/WORK");
    ::setenv("ZB_DRIVE_D", (root_ + "/d").c_str(), 1);
    chdirTo("/c/ZB");
    EXPECT_EQ(dos::currentDrive(), 'C');
    EXPECT_EQ(dos::changeDir("D:\\WORK"), dos::kOk);
    EXPECT_EQ(dos::currentDir(), "C:\\ZB");  // the drive's directory changed, not the drive
    EXPECT_EQ(dos::setDrive('D'), dos::kOk);
    EXPECT_EQ(dos::currentDir(), "D:\\WORK");
    EXPECT_EQ(dos::setDrive('Q'), dos::kInvalidDrive);
    EXPECT_EQ(dos::changeDir("\\NOWHERE"), dos::kPathNotFound);
    std::string out;
    EXPECT_EQ(dos::getDir('C', out), dos::kOk);
    EXPECT_EQ(out, "C:\\ZB");
}

TEST_F(DosTree, LookupIgnoresCaseAndCreatedNamesAreUpperCase83) {
    put("c/ZB/Zb.Bat", "x");
    put("c/ZB/SubDir/readme.txt", "y");
    dos::TextFile f;
    EXPECT_EQ(f.openRead("zb.bat"), dos::kOk);
    EXPECT_EQ(f.openRead("SUBDIR\\README.TXT"), dos::kOk);
    EXPECT_EQ(f.close(), dos::kOk);
    EXPECT_EQ(dos::changeDir("subdir"), dos::kOk);
    EXPECT_EQ(dos::currentDir(), "C:\\ZB\\SUBDIR");
    EXPECT_EQ(f.create("new file.text"), dos::kAccessDenied);  // a blank is no DOS character
    EXPECT_EQ(f.create("newfile.text"), dos::kOk);
    EXPECT_EQ(f.close(), dos::kOk);
    EXPECT_TRUE(fs::exists(root_ + "/c/ZB/SubDir/NEWFILE.TEX"));
    EXPECT_EQ(dos::makeDir("\\ZB\\verylongdirectory"), dos::kOk);
    EXPECT_TRUE(fs::is_directory(root_ + "/c/ZB/VERYLONG"));
    EXPECT_EQ(dos::makeDir("\\ZB\\VERYLONG"), dos::kAccessDenied);
}

TEST_F(DosTree, LongHostNamesAppearUnderStableAliases) {
    put("c/ZB/Long Name Folder/x.txt", "1");
    put("c/ZB/Long Name Other/y.txt", "2");
    put("c/ZB/archive.tar.gz", "3");
    put("c/ZB/.hidden", "4");
    dos::SearchRec r;
    std::set<std::string> names;
    for (dos::Error e = dos::findFirst("*.*", dos::kAnyFile, r); e == dos::kOk;
         e = dos::findNext(r))
        names.insert(r.name);
    EXPECT_EQ(names, (std::set<std::string>{"LONGNA~1", "LONGNA~2", "ARCHIV~1.GZ"}));
    std::string out;
    dos::TextFile f;
    EXPECT_EQ(f.openRead("LONGNA~2\\Y.TXT"), dos::kOk);
    ASSERT_TRUE(f.readLine(out));
    EXPECT_EQ(out, "2");
}

TEST(DosNames, WildcardsMatchAsDosDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "ZB.BAT", true},
        {"*.*", "README", true},
        {"*", "README", true},
        {"*", "ZB.BAT", false},
        {"???E.ICN", "ABCE.ICN", true},
        {"???E.ICN", "ABE.ICN", false},
        {"???E.ICN", "ABCDE.ICN", false},
        {"???E.ICN", "ABCV.ICN", false},
        {"ZB0?.DAT", "ZB01.DAT", true},
        {"ZB0?.DAT", "ZB1A.DAT", false},
        {"ZB*.DAT", "ZBFREE.DAT", true},
        {"zb?.b*", "ZB.BAT", true},
        {"A*B.TXT", "AXYZ.TXT", true},  // everything after `*` in a part is ignored, as in DOS
    };
    for (const Case& c : cases)
        EXPECT_EQ(dos::wildMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
    EXPECT_EQ(dos::to83("verylongname.text"), "VERYLONG.TEX");
    EXPECT_EQ(dos::to83("a.b.c"), "A.B");
    EXPECT_TRUE(dos::valid83("ZB01.DAT"));
    EXPECT_FALSE(dos::valid83("ZB01.DATA"));
    EXPECT_FALSE(dos::valid83("..\\X"));
}

TEST_F(DosTree, FindFirstHonoursTheAttributeFilterAndOrder) {
    put("c/ZB/ABCE.ICN", "a");
    put("c/ZB/XYZE.ICN", "b");
    put("c/ZB/ABE.ICN", "c");
    fs::create_directories(root_ + "/c/ZB/DIRE.ICN");
    ASSERT_EQ(dos::setAttr("XYZE.ICN", dos::kHidden | dos::kArchive), dos::kOk);
    auto list = [](const char* pattern, uint8_t attr) {
        std::string s;
        dos::SearchRec r;
        for (dos::Error e = dos::findFirst(pattern, attr, r); e == dos::kOk; e = dos::findNext(r))
            s += r.name + " ";
        return s;
    };
    EXPECT_EQ(list("???E.ICN", 0), "ABCE.ICN ");
    EXPECT_EQ(list("???E.ICN", dos::kAnyFile), "ABCE.ICN DIRE.ICN XYZE.ICN ");
    EXPECT_EQ(list("???E.ICN", dos::kHidden), "ABCE.ICN XYZE.ICN ");
    dos::SearchRec r;
    EXPECT_EQ(dos::findFirst("*.XYZ", dos::kAnyFile, r), dos::kNoMoreFiles);
    EXPECT_EQ(dos::findFirst("\\NONE\\*.*", dos::kAnyFile, r), dos::kPathNotFound);
}

TEST_F(DosTree, InheritedDirectoriesStayInsideTheirDrive) {
    fs::create_directories(root_ + "/d/WORK");
    put("SECRET.TXT", "outside every drive");
    ::setenv("ZB_DRIVE_D", (root_ + "/d").c_str(), 1);
    struct Case {
        const char* inherited;
        const char* seen;
    } cases[] = {
        {"\\work", "D:\\WORK"}, {"\\..", "D:\\"},  {"\\WORK\\..\\..", "D:\\"},
        {"\\GONE", "D:\\"},     {"\\A|B", "D:\\"}, {"WORK", "D:\\WORK"},
    };
    for (const Case& c : cases) {
        ::setenv("ZB_CURDIR_D", c.inherited, 1);
        chdirTo("/c/ZB");
        std::string dir;
        ASSERT_EQ(dos::getDir('D', dir), dos::kOk);
        EXPECT_EQ(dir, c.seen) << c.inherited;
        EXPECT_FALSE(dos::exists("D:..\\SECRET.TXT")) << c.inherited;
        EXPECT_FALSE(dos::exists("D:SECRET.TXT")) << c.inherited;
    }
    ::unsetenv("ZB_CURDIR_D");
}

TEST_F(DosTree, LinksThatLeadNowhereAndPipesAreNoFiles) {
    put("c/ZB/REAL.TXT", "r");
    ASSERT_EQ(::mkfifo((root_ + "/c/ZB/PIPE.TXT").c_str(), 0666), 0);
    fs::create_symlink("NOWHERE.TXT", root_ + "/c/ZB/DANGLE.TXT");
    fs::create_symlink("LOOP.TXT", root_ + "/c/ZB/LOOP.TXT");
    fs::create_directory_symlink(".", root_ + "/c/ZB/SELF");
    std::string names;
    dos::SearchRec r;
    for (dos::Error e = dos::findFirst("*.*", dos::kAnyFile, r); e == dos::kOk;
         e = dos::findNext(r))
        names += r.name + " ";
    EXPECT_EQ(names, "REAL.TXT SELF ");
    dos::TextFile f;
    for (const char* name : {"DANGLE.TXT", "LOOP.TXT", "PIPE.TXT"}) {
        EXPECT_FALSE(dos::exists(name)) << name;
        EXPECT_EQ(f.openRead(name), dos::kFileNotFound) << name;
        EXPECT_EQ(dos::erase(name), dos::kFileNotFound) << name;
    }
    EXPECT_EQ(f.create("PIPE.TXT"), dos::kAccessDenied);  // it would wait for a reader
    // A folder that holds itself is walked as deep as a path goes, and ends.
    std::string deep = "SELF";
    for (int i = 0; i < 12; ++i) deep += "\\SELF";
    EXPECT_TRUE(dos::exists(deep + "\\REAL.TXT"));
    EXPECT_EQ(dos::changeDir(deep), dos::kOk);
    for (int i = 0; i < 50; ++i) deep += "\\SELF";
    EXPECT_EQ(dos::changeDir(deep), dos::kPathNotFound);  // the host stops following the links
}

TEST_F(DosTree, HugeAndOutOfRangeFilesReportDosLimits) {
    put("c/ZB/HUGE.DAT", "");
    fs::resize_file(root_ + "/c/ZB/HUGE.DAT", (uint64_t{1} << 32) + 5);  // sparse
    put("c/ZB/FUTURE.TXT", "f");
    put("c/ZB/PAST.TXT", "p");
    auto stamp = [&](const char* name, time_t t) {
        const timespec times[2] = {{t, 0}, {t, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (root_ + "/c/ZB/" + name).c_str(), times, 0), 0);
    };
    stamp("FUTURE.TXT", 7258118400);  // 2200-01-01
    stamp("PAST.TXT", 86400 * 365);   // 1971
    dos::SearchRec r;
    ASSERT_EQ(dos::findFirst("HUGE.DAT", 0, r), dos::kOk);
    EXPECT_EQ(r.size, 0xFFFFFFFFu);
    dos::BlockFile b;
    uint32_t size = 0;
    ASSERT_EQ(b.openRead("HUGE.DAT"), dos::kOk);
    ASSERT_EQ(b.size(size), dos::kOk);
    EXPECT_EQ(size, 0xFFFFFFFFu);
    const uint32_t latest = 127u << 25 | 12u << 21 | 31u << 16 | 23u << 11 | 59u << 5 | 29u;
    const uint32_t earliest = 1u << 21 | 1u << 16;
    uint32_t packed = 0;
    ASSERT_EQ(dos::getFileTime("FUTURE.TXT", packed), dos::kOk);
    EXPECT_EQ(packed, latest);
    ASSERT_EQ(dos::getFileTime("PAST.TXT", packed), dos::kOk);
    EXPECT_EQ(packed, earliest);
    ASSERT_EQ(dos::findFirst("PAST.TXT", 0, r), dos::kOk);
    EXPECT_EQ(r.time, earliest);
}
