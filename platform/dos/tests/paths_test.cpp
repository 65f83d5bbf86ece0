// Paths, names, lookup, find first/next.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>

#include <set>

#include "platform/dos/internal.h"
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

// Every case with the kernel's openat2 and with the walk of a kernel without it.
class DosLinks : public DosTree, public ::testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        DosTree::SetUp();
        dos::internal::useOpenat2(GetParam());
        put("outside/SECRET.TXT", "secret");
        put("c/OTHER/REAL.TXT", "inside");
        fs::create_symlink(root_ + "/outside/SECRET.TXT", root_ + "/c/ZB/OUT.TXT");
        fs::create_symlink("../../outside/SECRET.TXT", root_ + "/c/ZB/UP.TXT");
        fs::create_symlink("../OTHER/REAL.TXT", root_ + "/c/ZB/IN.TXT");
        fs::create_directory_symlink(root_ + "/outside", root_ + "/c/ZB/LINKED");
        fs::create_directory_symlink("../OTHER", root_ + "/c/ZB/INDIR");
    }
    void TearDown() override {
        dos::internal::useOpenat2(true);
        DosTree::TearDown();
    }
    // The outside file as it was: content, mode and no DOS attribute.
    void expectOutsideUntouched() {
        EXPECT_EQ(get("outside/SECRET.TXT"), "secret");
        size_t entries = 0;
        for (const auto& e : fs::directory_iterator(root_ + "/outside")) entries += e.exists();
        EXPECT_EQ(entries, 1u);
        struct stat st {};
        ASSERT_EQ(::stat((root_ + "/outside/SECRET.TXT").c_str(), &st), 0);
        EXPECT_NE(st.st_mode & 0200, 0u);
        char buf[16];
        EXPECT_LT(
            ::getxattr((root_ + "/outside/SECRET.TXT").c_str(), "user.DOSATTRIB", buf, sizeof buf),
            0);
    }
};

TEST_P(DosLinks, ALinkIsFollowedOnlyWhileItStaysInsideItsDrive) {
    dos::TextFile f;
    std::string line;
    for (const char* name : {"OUT.TXT", "UP.TXT"}) {
        EXPECT_FALSE(dos::exists(name)) << name;
        EXPECT_EQ(f.openRead(name), dos::kFileNotFound) << name;
        EXPECT_EQ(f.append(name), dos::kFileNotFound) << name;
        EXPECT_EQ(f.create(name), dos::kAccessDenied) << name;
        EXPECT_EQ(dos::erase(name), dos::kFileNotFound) << name;
        EXPECT_EQ(dos::setAttr(name, dos::kHidden), dos::kAccessDenied) << name;
    }
    EXPECT_EQ(f.openRead("LINKED\\SECRET.TXT"), dos::kPathNotFound);
    EXPECT_EQ(f.create("LINKED\\NEW.TXT"), dos::kPathNotFound);
    EXPECT_EQ(dos::changeDir("LINKED"), dos::kPathNotFound);
    EXPECT_EQ(dos::makeDir("LINKED\\SUB"), dos::kPathNotFound);
    int fd = -1;
    EXPECT_EQ(dos::openHandle("LINKED\\NEW.TXT", dos::HandleMode::kWrite, fd), dos::kPathNotFound);
    expectOutsideUntouched();

    // Inside the drive a link is followed like any path.
    ASSERT_EQ(f.openRead("IN.TXT"), dos::kOk);
    ASSERT_TRUE(f.readLine(line));
    EXPECT_EQ(line, "inside");
    ASSERT_EQ(f.openRead("INDIR\\REAL.TXT"), dos::kOk);
    EXPECT_EQ(dos::changeDir("INDIR"), dos::kOk);
    EXPECT_EQ(dos::changeDir("\\ZB"), dos::kOk);
    std::string names;
    dos::SearchRec r;
    for (dos::Error e = dos::findFirst("*.*", dos::kAnyFile, r); e == dos::kOk;
         e = dos::findNext(r))
        names += r.name + " ";
    EXPECT_EQ(names, "IN.TXT INDIR ");

    // Attribute changes never go through a link; erasing one takes the name only.
    EXPECT_EQ(dos::setAttr("IN.TXT", dos::kHidden), dos::kAccessDenied);
    uint8_t attr = 0;
    ASSERT_EQ(dos::getAttr("\\OTHER\\REAL.TXT", attr), dos::kOk);
    EXPECT_EQ(attr, dos::kArchive);
    EXPECT_EQ(dos::erase("IN.TXT"), dos::kOk);
    EXPECT_EQ(get("c/OTHER/REAL.TXT"), "inside");
}

TEST_P(DosLinks, TemporariesAreMadeNewAndNeverWrittenThroughAnEntryInTheirPlace) {
    put("c/ZB/ZB.USR", "old\r\n");
    fs::create_symlink(root_ + "/outside/SECRET.TXT", root_ + "/c/ZB/ZBUSR.TMP");
    fs::create_symlink("../OTHER/REAL.TXT", root_ + "/c/ZB/ZBCMD.TMP");
    for (const char* temp : {"ZBUSR.TMP", "ZBCMD.TMP"}) {
        dos::TextFile f;
        ASSERT_EQ(f.createNew(temp), dos::kOk) << temp;
        EXPECT_EQ(f.writeLine("new"), dos::kOk);
        EXPECT_EQ(f.close(), dos::kOk);
        EXPECT_FALSE(fs::is_symlink(root_ + "/c/ZB/" + temp)) << temp;
    }
    ASSERT_EQ(dos::replaceFromTemp("ZBUSR.TMP", "ZB.USR"), dos::kOk);
    EXPECT_FALSE(fs::is_symlink(root_ + "/c/ZB/ZB.USR"));
    EXPECT_EQ(get("c/ZB/ZB.USR"), "new\r\n");
    EXPECT_EQ(get("c/OTHER/REAL.TXT"), "inside");
    // A link in the temporary's place is never renamed over the file it was to replace.
    fs::create_symlink("../OTHER/REAL.TXT", root_ + "/c/ZB/ZBBAT.TMP");
    put("c/ZB/ZB.BAT", "keep\r\n");
    EXPECT_EQ(dos::replaceFromTemp("ZBBAT.TMP", "ZB.BAT"), dos::kFileNotFound);
    EXPECT_EQ(get("c/ZB/ZB.BAT"), "keep\r\n");
    expectOutsideUntouched();
}

INSTANTIATE_TEST_SUITE_P(Kernel, DosLinks, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "openat2" : "walk"; });

TEST_F(DosTree, OnlyRegularFilesAreFiles) {
    // A database file that names a device would be read for ever.
    fs::create_symlink("/dev/zero", root_ + "/c/ZB/ZB.USR");
    std::vector<std::string> devices{"ZB.USR"};
    if (::geteuid() == 0 &&
        ::mknod((root_ + "/c/ZB/ZERO.DAT").c_str(), S_IFCHR | 0666, ::makedev(1, 5)) == 0) {
        devices.push_back("ZERO.DAT");
        fs::create_symlink("ZERO.DAT", root_ + "/c/ZB/LINK.DAT");
        devices.push_back("LINK.DAT");
    }
    dos::TextFile f;
    dos::BlockFile b;
    for (const std::string& name : devices) {
        EXPECT_FALSE(dos::exists(name)) << name;
        EXPECT_EQ(f.openRead(name), dos::kFileNotFound) << name;
        EXPECT_EQ(b.openReadWrite(name), dos::kFileNotFound) << name;
        EXPECT_EQ(f.create(name), dos::kAccessDenied) << name;
        int fd = -1;
        EXPECT_EQ(dos::openHandle(name, dos::HandleMode::kAppend, fd), dos::kAccessDenied) << name;
    }
    dos::SearchRec r;
    EXPECT_EQ(dos::findFirst("*.*", dos::kAnyFile, r), dos::kNoMoreFiles);
}
