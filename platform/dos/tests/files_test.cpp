// Text and block files, errors, attributes, the atomic replace.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/xattr.h>

#include "platform/dos/tests/fixture.h"

TEST_F(DosTree, TextLinesEndInCrLfCrOrLfAndStopAtCtrlZ) {
    put("c/ZB/MIXED.TXT", std::string("one\r\ntwo\nthree\rfour\r\n\r\nlast") + '\x1a' + "junk");
    dos::TextFile f;
    ASSERT_EQ(f.openRead("mixed.txt"), dos::kOk);
    std::vector<std::string> lines;
    std::string line;
    while (f.readLine(line, 3)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "thr", "fou", "", "las"}));
    EXPECT_TRUE(f.eof());

    ASSERT_EQ(f.create("OUT.TXT"), dos::kOk);
    EXPECT_EQ(f.writeLine("a"), dos::kOk);
    EXPECT_EQ(f.write("b"), dos::kOk);
    EXPECT_EQ(f.writeLine(""), dos::kOk);
    EXPECT_EQ(f.close(), dos::kOk);
    EXPECT_EQ(get("c/ZB/OUT.TXT"), "a\r\nb\r\n");
    ASSERT_EQ(f.append("out.txt"), dos::kOk);
    EXPECT_EQ(f.writeLine("c"), dos::kOk);
    EXPECT_EQ(f.close(), dos::kOk);
    EXPECT_EQ(get("c/ZB/OUT.TXT"), "a\r\nb\r\nc\r\n");
}

TEST_F(DosTree, LongLinesAreCutAtTheBoundAndTheRestDropped) {
    put("c/ZB/LONG.TXT", std::string(300, 'x') + "\r\nnext\r\n");
    dos::TextFile f;
    ASSERT_EQ(f.openRead("LONG.TXT"), dos::kOk);
    std::string line;
    ASSERT_TRUE(f.readLine(line, 80));
    EXPECT_EQ(line, std::string(80, 'x'));
    ASSERT_TRUE(f.readLine(line, 80));
    EXPECT_EQ(line, "next");
    EXPECT_FALSE(f.readLine(line, 80));
}

TEST_F(DosTree, FailuresGiveDosErrorNumbers) {
    put("c/ZB/RO.TXT", "keep");
    ASSERT_EQ(dos::setAttr("RO.TXT", dos::kReadOnly), dos::kOk);
    dos::TextFile f;
    dos::BlockFile b;
    EXPECT_EQ(f.openRead("MISSING.TXT"), dos::kFileNotFound);
    EXPECT_EQ(f.openRead("\\NODIR\\X.TXT"), dos::kPathNotFound);
    EXPECT_EQ(f.openRead("Q:\\X.TXT"), dos::kInvalidDrive);
    EXPECT_EQ(f.create("A<B.TXT"), dos::kAccessDenied);
    EXPECT_EQ(f.create("RO.TXT"), dos::kAccessDenied);
    EXPECT_EQ(b.create("RO.TXT"), dos::kAccessDenied);
    EXPECT_EQ(dos::erase("RO.TXT"), dos::kAccessDenied);
    EXPECT_EQ(dos::erase("MISSING.TXT"), dos::kFileNotFound);
    EXPECT_EQ(f.create("\\ZB"), dos::kAccessDenied);
    EXPECT_EQ(get("c/ZB/RO.TXT"), "keep");
    // A disk with no room left: files may not grow at all meanwhile.
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const rlimit none{0, before.rlim_max};
    ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
    ASSERT_EQ(f.create("FULL.TXT"), dos::kOk);
    EXPECT_EQ(f.writeLine("no room"), dos::kOk);
    const dos::Error textClose = f.close();
    ASSERT_EQ(b.create("FULL.TXT"), dos::kOk);
    const dos::Error blockWrite = b.write("x", 1);
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, SIG_DFL);
    EXPECT_EQ(textClose, dos::kDiskWriteError);
    EXPECT_EQ(blockWrite, dos::kDiskWriteError);
}

TEST_F(DosTree, AttributesLiveInTheExtendedAttribute) {
    put("c/ZB/ZB02.DAT", "0\r\n");
    uint8_t attr = 0;
    ASSERT_EQ(dos::getAttr("ZB02.DAT", attr), dos::kOk);
    EXPECT_EQ(attr, dos::kArchive);
    ASSERT_EQ(dos::setAttr("zb02.dat", dos::kHidden | dos::kArchive), dos::kOk);
    char buf[16] = {};
    ASSERT_GT(::getxattr((root_ + "/c/ZB/ZB02.DAT").c_str(), "user.DOSATTRIB", buf, 15), 0);
    EXPECT_STREQ(buf, "0x22");
    ASSERT_EQ(dos::getAttr("ZB02.DAT", attr), dos::kOk);
    EXPECT_EQ(attr, dos::kHidden | dos::kArchive);
    ASSERT_EQ(dos::setAttr("ZB02.DAT", dos::kReadOnly | dos::kSystem), dos::kOk);
    EXPECT_EQ(fs::status(root_ + "/c/ZB/ZB02.DAT").permissions() & fs::perms::owner_write,
              fs::perms::none);
    ASSERT_EQ(dos::setAttr("ZB02.DAT", dos::kArchive), dos::kOk);
    dos::TextFile f;
    EXPECT_EQ(f.append("ZB02.DAT"), dos::kOk);
    EXPECT_EQ(dos::getAttr("NONE.DAT", attr), dos::kFileNotFound);
    ASSERT_EQ(dos::getAttr("\\ZB", attr), dos::kOk);
    EXPECT_EQ(attr, dos::kDirectory);
}

TEST_F(DosTree, FileTimesRoundTripInThePackedForm) {
    put("c/ZB/A.TXT", "a");
    const uint32_t packed =
        (1994u - 1980) << 25 | 7u << 21 | 15u << 16 | 13u << 11 | 45u << 5 | 10u;
    ASSERT_EQ(dos::setFileTime("A.TXT", packed), dos::kOk);
    uint32_t back = 0;
    ASSERT_EQ(dos::getFileTime("a.txt", back), dos::kOk);
    EXPECT_EQ(back, packed);
    EXPECT_EQ(dos::setFileTime("NONE.TXT", packed), dos::kFileNotFound);
}

TEST_F(DosTree, RenameAndReplaceFromTemporary) {
    put("c/ZB/zb.usr", "old\r\n");
    put("c/ZB/ZBUSR.TMP", "new\r\n");
    ASSERT_EQ(dos::replaceFromTemp("ZBUSR.TMP", "ZB.USR"), dos::kOk);
    EXPECT_EQ(get("c/ZB/zb.usr"), "new\r\n");  // replaced under its own host name
    EXPECT_FALSE(fs::exists(root_ + "/c/ZB/ZBUSR.TMP"));
    EXPECT_FALSE(fs::exists(root_ + "/c/ZB/ZB.USR"));
    EXPECT_EQ(dos::replaceFromTemp("ZBUSR.TMP", "ZB.USR"), dos::kFileNotFound);

    put("c/ZB/A.TXT", "a");
    put("c/ZB/B.TXT", "b");
    EXPECT_EQ(dos::rename("A.TXT", "B.TXT"), dos::kAccessDenied);
    EXPECT_EQ(dos::rename("NONE.TXT", "C.TXT"), dos::kFileNotFound);
    EXPECT_EQ(dos::rename("a.txt", "c.txt"), dos::kOk);
    EXPECT_TRUE(fs::exists(root_ + "/c/ZB/C.TXT"));

    put("c/ZB/ZB02.DAT", "old");
    put("c/ZB/ZB02.TMP", "new");
    ASSERT_EQ(dos::setAttr("ZB02.DAT", dos::kHidden | dos::kArchive), dos::kOk);
    ASSERT_EQ(dos::replaceFromTemp("ZB02.TMP", "ZB02.DAT"), dos::kOk);
    uint8_t attr = 0;
    ASSERT_EQ(dos::getAttr("ZB02.DAT", attr), dos::kOk);
    EXPECT_EQ(attr, dos::kHidden | dos::kArchive);

    put("c/ZB/RO.DAT", "ro");
    put("c/ZB/RO.TMP", "rw");
    ASSERT_EQ(dos::setAttr("RO.DAT", dos::kReadOnly), dos::kOk);
    EXPECT_EQ(dos::replaceFromTemp("RO.TMP", "RO.DAT"), dos::kAccessDenied);
    EXPECT_EQ(get("c/ZB/RO.DAT"), "ro");
}

TEST_F(DosTree, AWriterKilledBeforeTheRenameLeavesTheOldFile) {
    put("c/ZB/ZB.CMD", ":R01\r\n&quit\r\n:\r\n");
    for (int round = 0; round < 20; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            dos::TextFile t;
            EXPECT_EQ(t.create("ZBCMD.TMP"), dos::kOk);
            for (int i = 0;; ++i) {
                EXPECT_EQ(t.writeLine(std::string(70, 'x')), dos::kOk);
                if (i % 500 == 499) {
                    EXPECT_EQ(t.close(), dos::kOk);
                    EXPECT_EQ(dos::replaceFromTemp("ZBCMD.TMP", "ZB.CMD"), dos::kOk);
                    EXPECT_EQ(t.create("ZBCMD.TMP"), dos::kOk);
                }
            }
        }
        ::usleep(1000 + round * 700);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const std::string now = get("c/ZB/ZB.CMD");
        const bool old = now == ":R01\r\n&quit\r\n:\r\n";
        std::string whole;
        for (int i = 0; i < 500; ++i) whole += std::string(70, 'x') + "\r\n";
        EXPECT_TRUE(old || now == whole) << "round " << round << " size " << now.size();
    }
}

TEST_F(DosTree, AppendWritesOverTheEndMarkOfTheLastBlock) {
    const std::string early = std::string("a\r\n") + '\x1a' + std::string(200, 'x');
    struct Case {
        std::string before, after;
    } cases[] = {
        {"PATH=C:\\DOS\r\n\x1a", "PATH=C:\\DOS\r\nZB\r\n"},
        {"ECHO OFF\r\n\x1a\x1a\x1a", "ECHO OFF\r\nZB\r\n"},
        {"ECHO OFF\r\n", "ECHO OFF\r\nZB\r\n"},
        {"", "ZB\r\n"},
        {early, early + "ZB\r\n"},  // a mark before the last 128 bytes is data
    };
    for (const Case& c : cases) {
        put("c/AUTOEXEC.BAT", c.before);
        dos::TextFile f;
        ASSERT_EQ(f.append("\\AUTOEXEC.BAT"), dos::kOk);
        ASSERT_EQ(f.writeLine("ZB"), dos::kOk);
        ASSERT_EQ(f.close(), dos::kOk);
        EXPECT_EQ(get("c/AUTOEXEC.BAT"), c.after) << c.before.size();
    }
}

TEST_F(DosTree, ReadOnlyMarksComeAndGoForTheFilesOwner) {
    put("c/ZB/ZB02.DAT", "0\r\n");
    fs::create_directories(root_ + "/c/ZB/SUB");
    const uid_t nobody = 65534;
    if (::geteuid() == 0) {
        // As root every file is writable; the owner of the files must be an ordinary user.
        for (const auto& e : fs::recursive_directory_iterator(root_))
            ASSERT_EQ(::chown(e.path().c_str(), nobody, nobody), 0);
        ASSERT_EQ(::chown(root_.c_str(), nobody, nobody), 0);
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(90);
        uint8_t attr = 0;
        if (dos::setAttr("ZB02.DAT", dos::kReadOnly | dos::kArchive) != dos::kOk) ::_exit(91);
        if (dos::getAttr("ZB02.DAT", attr) != dos::kOk || attr != (dos::kReadOnly | dos::kArchive))
            ::_exit(92);
        if (dos::setAttr("ZB02.DAT", dos::kArchive) != dos::kOk) ::_exit(93);  // unhiding clears it
        dos::TextFile f;
        if (f.append("ZB02.DAT") != dos::kOk || f.writeLine("1") != dos::kOk ||
            f.close() != dos::kOk)
            ::_exit(94);
        // A read-only folder still takes new files, as on DOS.
        if (dos::setAttr("SUB", dos::kReadOnly) != dos::kOk) ::_exit(95);
        if (dos::getAttr("SUB", attr) != dos::kOk || attr != (dos::kReadOnly | dos::kDirectory))
            ::_exit(96);
        if (f.create("SUB\\NEW.TXT") != dos::kOk || f.close() != dos::kOk) ::_exit(97);
        ::_exit(0);
    }
    int status = -1;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(get("c/ZB/ZB02.DAT"), "0\r\n1\r\n");
}

// A read that fails (here: a process's own memory file, which a read at offset 0 refuses with
// an I/O error) surfaces at that read: as the run-time error report for a checked reader, or
// as the end of the file and the error from close() for a reader that answers it itself.
TEST_F(DosTree, AFailedReadSurfacesAtTheRead) {
    if (::access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc/self/mem to read";
    ::setenv("ZB_DRIVE_P", "/proc/self", 1);
    chdirTo("/c/ZB");
    dos::TextFile f;
    std::string line = "stale";
    ASSERT_EQ(f.openRead("P:\\MEM", dos::ReadErrors::kAtClose), dos::kOk);
    EXPECT_FALSE(f.readLine(line));
    EXPECT_EQ(line, "");
    EXPECT_TRUE(f.eof());
    EXPECT_EQ(f.close(), dos::kDiskReadError);

    struct Case {
        const char* what;
        bool (*read)(dos::TextFile&);
    };
    const Case cases[] = {
        {"readLine",
         [](dos::TextFile& t) {
             std::string l;
             return t.readLine(l);
         }},
        {"eof", [](dos::TextFile& t) { return t.eof(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                dos::TextFile checked;
                if (checked.openRead("P:\\MEM") != dos::kOk) std::_Exit(1);
                c.read(checked);
                std::_Exit(0);  // the read went by unreported
            },
            ::testing::ExitedWithCode(100), "");
    }
    ::unsetenv("ZB_DRIVE_P");
}
