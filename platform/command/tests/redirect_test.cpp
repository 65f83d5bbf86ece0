// Redirection and pipes, for internal commands, our programs and host programs.
#include "platform/command/tests/fixture.h"

namespace zbtest {
namespace {

using ZbcmdRedirect = DosFixture;

TEST_F(ZbcmdRedirect, OutputToFilesAppendAndNul) {
    write(c("T.BAT"),
          "@echo off\r\n"
          "echo one> out.txt\r\n"
          "echo two >>out.txt\r\n"
          "ver > nul\r\n"
          "type out.txt\r\n"
          "echo x > \\nodir\\f.txt\r\n"
          "sort < missing.txt\r\n");
    const Result r = run("T.BAT");
    EXPECT_EQ(read(c("OUT.TXT")), "one\r\ntwo \r\n");  // DOS text, the blank before >> kept
    EXPECT_EQ(r.out, "one\r\ntwo \r\nFile creation error\r\nFile not found\r\n");
}

TEST_F(ZbcmdRedirect, AppendingWritesOverTheEndMark) {
    write(c("AUTOEXEC.BAT"), "PATH=C:\\DOS\r\n\x1a");
    run("/C echo ZB>>autoexec.bat");
    EXPECT_EQ(read(c("AUTOEXEC.BAT")), "PATH=C:\\DOS\r\nZB\r\n");
}

TEST_F(ZbcmdRedirect, PipesRunStageAfterStage) {
    installStandin(c("RET.EXE"));
    write(c("NAMES.TXT"), "pear\r\napple\r\nfig\r\n");
    write(c("T.BAT"),
          "@echo off\r\n"
          "type names.txt | sort | tr -d \"\\r\" > sorted.txt\r\n"
          "ret 5 | tr A-Z a-z\r\n"
          "if not errorlevel 1 echo errorlevel from the last stage\r\n"
          "sort < names.txt | head -n 1\r\n"
          "echo into a pipe | echo internal commands read nothing\r\n");
    const Result r = run("T.BAT");
    EXPECT_EQ(read(c("SORTED.TXT")), "apple\nfig\npear\n");
    EXPECT_EQ(lines(r.out),
              (std::vector<std::string>{"ret.exe 5 -> 5", "errorlevel from the last stage", "apple",
                                        "internal commands read nothing"}));
}

TEST_F(ZbcmdRedirect, ASessionFromAPipeLeavesTheRestOfItsInputToItsPrograms) {
    // "head -n 1" reads the session's own standard input: it must find the next line there.
    const Result r = run("", "head -n 1\nfor the program\necho back at the prompt\nexit\n");
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{"C:\\>head -n 1", "for the program", "",
                                                      "C:\\>echo back at the prompt",
                                                      "back at the prompt", "", "C:\\>exit", ""}));
}

TEST_F(ZbcmdRedirect, NothingIsWrittenThroughALinkThatLeadsOutOfTheDrive) {
    const fs::path outside = base_ / "outside";
    write(outside / "FILE", "theirs");
    fs::create_directory_symlink(outside, c("LINKED"));
    fs::create_symlink(outside / "FILE", c("OUT.TXT"));
    const Result r = runBatch(
        "echo x > \\linked\\file\r\necho y > \\linked\\new\r\necho z >> out.txt\r\n"
        "copy out.txt in.txt\r\ntype \\linked\\file\r\n");
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{
                                "File creation error", "File creation error", "File creation error",
                                "File not found - OUT.TXT", "        0 file(s) copied",
                                "File not found - \\LINKED\\FILE"}));
    EXPECT_EQ(read(outside / "FILE"), "theirs");
    EXPECT_FALSE(fs::exists(outside / "NEW"));
    EXPECT_FALSE(fs::exists(c("IN.TXT")));
}

TEST_F(ZbcmdRedirect, ConAndNulAreDevicesForCopyAndType) {
    write(c("NOTE.TXT"), "note\r\n");
    Result r = run("/C copy note.txt con");
    EXPECT_EQ(r.out, "note\r\n        1 file(s) copied\r\n");
    r = run("/C copy con typed.txt", "first line\nsecond\x1a\nnot read\n");
    EXPECT_EQ(read(c("TYPED.TXT")), "first line\r\nsecond");
    EXPECT_EQ(lines(r.out),
              (std::vector<std::string>{"first line", "second\x1a", "        1 file(s) copied"}));
    r = run("/C type con", "shown again\n\x1a\n");
    EXPECT_EQ(r.out, "shown again\r\n\x1a\r\nshown again\r\n");
    r = run("/C copy note.txt nul");
    EXPECT_EQ(r.out, "        1 file(s) copied\r\n");
    r = run("/C copy nul empty.txt");
    EXPECT_EQ(read(c("EMPTY.TXT")), "");
    run("/C type nul");
    for (const char* name : {"CON", "NUL"}) EXPECT_FALSE(fs::exists(c(name))) << name;
}

}  // namespace
}  // namespace zbtest
