// for %v in (set) do command: the names of the set, wildcards, echo, redirection of each
// command, the ways a loop ends, and lines that are no for command.
#include <sys/xattr.h>

#include <algorithm>

#include "platform/command/tests/fixture.h"

namespace zbtest {
namespace {

using ZbcmdFor = DosFixture;

TEST_F(ZbcmdFor, NamesOfTheSetAndWildcardMatches) {
    write(c("B.TXT"), "b");
    write(c("A.TXT"), "a");
    write(c("C.TXT"), "c");
    write(c("HIDDEN.TXT"), "h");
    ASSERT_EQ(::setxattr(c("HIDDEN.TXT").c_str(), "user.DOSATTRIB", "0x22", 4, 0), 0);
    write(c("SUB/X.TXT"), "x");
    // Separators as DOS took them; %1 substituted first; the variable is one character, with
    // case: %%V is another one and stays.
    Result r = runBatch("for %%v in (one,two;three=four  %1) do echo [%%v] %%V\r\n", "five");
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{"[one] %V", "[two] %V", "[three] %V",
                                                      "[four] %V", "[five] %V"}));
    r = runBatch("for %%f in (*.txt sub\\*.t?t nothing*.xyz) do echo %%f\r\n");
    std::vector<std::string> names = lines(r.out);
    // The order of the directory, as dir lists it.
    std::vector<std::string> listed;
    for (const std::string& l : lines(run("/C dir *.txt").out))
        if (l.size() > 12 && l.substr(9, 3) == "TXT") listed.push_back(l.substr(0, 1) + ".TXT");
    ASSERT_EQ(names.size(), 4u) << r.out;
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3), listed);
    EXPECT_EQ(names[3], "sub\\X.TXT");
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT"}));
}

TEST_F(ZbcmdFor, EachCommandIsEchoedWhileEchoIsOn) {
    EXPECT_EQ(run("/C for %f in (a b) do echo %f").out,
              "\r\nC:\\>echo a\r\na\r\n\r\nC:\\>echo b\r\nb\r\n");
    EXPECT_EQ(run("/C for %f in (a b) do @echo %f").out, "a\r\nb\r\n");
    const Result r = run("", "prompt $n$g\nfor %x in (1) do ver\nexit\n");
    EXPECT_NE(r.out.find("C>for %x in (1) do ver\r\n\r\nC>ver\r\n\r\nZBCMD Version 2.3\r\n"),
              std::string::npos)
        << r.out;
}

TEST_F(ZbcmdFor, RedirectionsBelongToTheCommandOfEachName) {
    write(c("A.TXT"), "first\r\n");
    write(c("B.TXT"), "second\r\n");
    const Result r = runBatch(
        "for %%f in (a.txt b.txt) do type %%f >> all.out\r\n"
        "for %%f in (1 2) do echo %%f> last.out\r\n"
        "type all.out\r\n"
        "type last.out\r\n");
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{"first", "second", "2"}));
}

TEST_F(ZbcmdFor, LoopEndsWhenItsBatchFileGoesOn) {
    write(c("OTHER.BAT"), "echo other %1\r\n");
    write(c("SUB.BAT"), "@echo off\r\nfor %%s in (x y) do echo sub %1%%s\r\ngoto end\r\n:end\r\n");
    installStandin(c("RET.EXE"));
    Result r = runBatch(
        "for %%a in (1 2) do call sub %%a\r\n"  // a called file's own for, and its goto
        "for %%a in (1 2 3) do goto next\r\n"
        ":next\r\n"
        "for %%a in (1 2) do for %%b in (x) do echo %%b\r\n"
        "for %%a in (1 2) do other %%a\r\n"  // chains: the rest never runs
        "echo never\r\n");
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{"sub 1x", "sub 1y", "sub 2x", "sub 2y",
                                                      "FOR cannot be nested",
                                                      "FOR cannot be nested", "other 1"}));
    r = runBatch("for %%a in (7 8) do exit %%a\r\necho never\r\n");
    EXPECT_EQ(r.code, 7);
    EXPECT_EQ(r.out, "");
}

TEST_F(ZbcmdFor, LinesThatAreNoForCommand) {
    const Result r = runBatch(
        "for\r\n"
        "for x in (a) do echo\r\n"
        "for %%ab in (a) do echo\r\n"
        "for %%a in a do echo\r\n"
        "for %%a in (a echo\r\n"
        "for %%a in (a) echo\r\n"
        "for %%a in (a) do\r\n"
        "for %%a in(ok) do echo %%a\r\n"
        "for %%a in () do echo empty\r\n"
        "forzz\r\n");  // a program, not for
    EXPECT_EQ(lines(r.out),
              (std::vector<std::string>{"Syntax error", "Syntax error", "Syntax error",
                                        "Syntax error", "Syntax error", "Syntax error",
                                        "Syntax error", "ok", "Bad command or file name"}));
}

}  // namespace
}  // namespace zbtest
