// The file commands: the installer's copy forms and the rest of copy, del, ren, type, dir,
// md, cd, rd.
#include <sys/xattr.h>

#include "platform/command/tests/fixture.h"

namespace zbtest {
namespace {

class ZbcmdFiles : public DosFixture {
  protected:
    void hide(const fs::path& file) {
        ASSERT_EQ(::setxattr(file.c_str(), "user.DOSATTRIB", "0x22", 4, 0), 0);
    }
};

TEST_F(ZbcmdFiles, InstallerCopyForms) {
    const fs::path a = drive('A');
    const std::string logo("\x00\x01\x1a\xff logo bytes\r\n", 17);
    write(a / "ZB_H.LGO", logo);
    write(a / "ZB_H.USR", ":B01\r\nzbedit H\r\n:\r\n");
    write(a / "ZB01_G.DAT", "page 1 cga\r\n");
    write(a / "ZB02_G.DAT", "page 2 cga\r\n");
    write(a / "ZB01.DAT", "page 1\r\n");
    write(a / "ZB10.DAT", "no match\r\n");
    fs::create_directories(c("ZB"));
    write(c("ZB/ZB.USR"), "old contents, longer than the new ones\r\n");

    Result r = run("/C COPY A:\\ZB_H.LGO", "", c("ZB"));
    EXPECT_EQ(r.out, "        1 file(s) copied\r\n");
    EXPECT_EQ(read(c("ZB/ZB_H.LGO")), logo);  // bytes as they are, end mark and all

    r = run("/C COPY A:\\ZB_H.USR ZB.USR", "", c("ZB"));
    EXPECT_EQ(r.out, "        1 file(s) copied\r\n");
    EXPECT_EQ(read(c("ZB/ZB.USR")), ":B01\r\nzbedit H\r\n:\r\n");

    r = run("/C COPY A:\\ZB0?_G.DAT ZB0?.DAT", "", c("ZB"));
    EXPECT_EQ(r.out, "A:\\ZB01_G.DAT\r\nA:\\ZB02_G.DAT\r\n        2 file(s) copied\r\n");
    EXPECT_EQ(read(c("ZB/ZB01.DAT")), "page 1 cga\r\n");
    EXPECT_EQ(read(c("ZB/ZB02.DAT")), "page 2 cga\r\n");

    r = run("/C COPY A:\\ZB0?.DAT", "", c("ZB"));
    EXPECT_EQ(r.out, "A:\\ZB01.DAT\r\n        1 file(s) copied\r\n");
    EXPECT_EQ(read(c("ZB/ZB01.DAT")), "page 1\r\n");
    EXPECT_FALSE(fs::exists(c("ZB/ZB10.DAT")));

    r = run("/C COPY A:\\ZBHELP.DAT", "", c("ZB"));
    EXPECT_EQ(r.out, "File not found - A:\\ZBHELP.DAT\r\n        0 file(s) copied\r\n");
    EXPECT_EQ(r.code, 0);
}

TEST_F(ZbcmdFiles, CopyJoinsIntoDirectoriesAndRefusesItself) {
    write(c("A.TXT"), "A\r\n\x1a");
    write(c("B.TXT"), "B\r\n");
    fs::create_directories(c("SUB"));
    Result r = run("/C copy a.txt + b.txt c.txt");
    EXPECT_EQ(r.out, "A.TXT\r\nB.TXT\r\n        1 file(s) copied\r\n");
    EXPECT_EQ(read(c("C.TXT")), "A\r\nB\r\n\x1a");  // text mode: end marks dropped, one added

    // Joining into one of its own sources keeps that source's old contents.
    r = run("/C copy c.txt+b.txt b.txt");
    EXPECT_EQ(read(c("B.TXT")), "A\r\nB\r\nB\r\n\x1a");
    EXPECT_FALSE(fs::exists(c("ZBCOPY.$$$")));

    r = run("/C copy a.txt sub");
    EXPECT_EQ(r.out, "        1 file(s) copied\r\n");
    EXPECT_EQ(read(c("SUB/A.TXT")), "A\r\n\x1a");

    r = run("/C copy a.txt");
    EXPECT_EQ(r.out, "File cannot be copied onto itself\r\n        0 file(s) copied\r\n");
    r = run("/C copy");
    EXPECT_EQ(r.out, "Required parameter missing\r\n");
    r = run("/C copy a.txt nodir\\x.txt");
    EXPECT_EQ(r.out, "File creation error\r\n        0 file(s) copied\r\n");
}

TEST_F(ZbcmdFiles, DelLeavesHiddenFilesAndAsksForAll) {
    for (const char* n : {"A.TXT", "B.TXT", "C.DOC", "H.TXT"}) write(c(n), "x");
    hide(c("H.TXT"));
    Result r = run("/C del *.txt");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(c("A.TXT")));
    EXPECT_TRUE(fs::exists(c("H.TXT")));
    EXPECT_TRUE(fs::exists(c("C.DOC")));

    r = run("/C del *.*", "n\n");
    EXPECT_EQ(r.out, "All files in directory will be deleted!\r\nAre you sure (Y/N)?n\r\n");
    EXPECT_TRUE(fs::exists(c("C.DOC")));
    r = run("/C del *.*", "y\n");
    EXPECT_FALSE(fs::exists(c("C.DOC")));
    EXPECT_TRUE(fs::exists(c("H.TXT")));

    r = run("/C del nothing.txt");
    EXPECT_EQ(r.out, "File not found\r\n");
}

TEST_F(ZbcmdFiles, RenWithWildcardsAndItsRefusals) {
    write(c("ONE.TXT"), "1");
    write(c("TWO.TXT"), "2");
    write(c("TWO.BAK"), "old");
    Result r = run("/C ren *.txt *.bak");
    EXPECT_EQ(r.out, "Duplicate file name or file not found\r\n");  // TWO.BAK is in the way
    EXPECT_EQ(read(c("ONE.BAK")), "1");
    EXPECT_EQ(read(c("TWO.TXT")), "2");
    r = run("/C ren one.bak sub\\one.txt");
    EXPECT_EQ(r.out, "Invalid parameter\r\n");
    r = run("/C ren one.bak");
    EXPECT_EQ(r.out, "Required parameter missing\r\n");
}

TEST_F(ZbcmdFiles, TypeStopsAtTheEndMark) {
    write(c("T.TXT"), "shown\r\n\x1ahidden\r\n");
    EXPECT_EQ(run("/C type t.txt").out, "shown\r\n");
    EXPECT_EQ(run("/C type none.txt").out, "File not found - NONE.TXT\r\n");
}

TEST_F(ZbcmdFiles, DirListsWithoutHiddenFiles) {
    write(c("ZB/ZB.BAT"), std::string(1234, 'x'));
    write(c("ZB/SECRET.DAT"), "x");
    hide(c("ZB/SECRET.DAT"));
    fs::create_directories(c("ZB/UTIL"));
    const std::vector<std::string> out = lines(run("/C dir \\zb").out);
    ASSERT_EQ(out.size(), 8u);
    EXPECT_EQ(out[1], " Volume in drive C has no label");
    EXPECT_EQ(out[2], " Directory of C:\\ZB");
    EXPECT_EQ(out[4].substr(0, 27), "UTIL         <DIR>         ");
    EXPECT_EQ(out[5].substr(0, 26), "ZB       BAT         1,234");
    EXPECT_EQ(out[6], "        2 file(s)          1,234 bytes");
    EXPECT_TRUE(out[7].ends_with(" bytes free"));
    EXPECT_EQ(lines(run("/C dir /w \\zb").out)[4], "[UTIL]          ZB.BAT");
    EXPECT_EQ(lines(run("/C dir \\zb\\*.xyz").out).back(), "File not found");
    EXPECT_EQ(run("/C dir /q").out, "Invalid switch - /Q\r\n");
}

TEST_F(ZbcmdFiles, DirectoryCommandsAndTheirMessages) {
    write(c("T.BAT"),
          "@echo off\r\n"
          "md new\r\n"
          "md new\r\n"
          "cd new\r\n"
          "cd\r\n"
          "rd \\new\r\n"
          "cd..\r\n"
          "cd nowhere\r\n"
          "echo x > new\\f.txt\r\n"
          "rd new\r\n"
          "del new\\f.txt\r\n"
          "rd new\r\n"
          "if not exist new\\nul echo removed\r\n"
          "md\r\n");
    EXPECT_EQ(lines(run("T.BAT").out),
              (std::vector<std::string>{"Unable to create directory", "C:\\NEW",
                                        "Attempt to remove current directory - C:\\NEW",
                                        "Invalid directory", "Invalid path, not directory,",
                                        "or directory not empty", "removed",
                                        "Required parameter missing"}));
}

}  // namespace
}  // namespace zbtest
