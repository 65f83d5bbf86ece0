// ZB.BAT as the installer and the icon tools write it, run by zbcmd with a stand-in shell that
// returns a scripted series of exit codes; the session start with AUTOEXEC.BAT.
#include "platform/command/tests/fixture.h"

namespace zbtest {
namespace {

// The layout of the start-up batch file: loop head, dispatch chain (highest code first),
// one section per batch icon, the end label.
const char* const kZbBat =
    ":top\r\n"
    "echo off\r\n"
    "cls\r\n"
    "C:\r\n"
    "cd \\ZB\r\n"
    "zb_c E\r\n"
    "if errorlevel 255 goto ZBFF\r\n"
    "if errorlevel 26 goto ZB1A\r\n"
    "if errorlevel 10 goto ZB0A\r\n"
    "if errorlevel 1 goto ZB01\r\n"
    "goto ZBFF\r\n"
    ":ZB01\r\n"
    "cd \\ZB\r\n"
    "zbedit E\r\n"
    "goto top\r\n"
    ":ZB0A\r\n"
    "echo section 0A\r\n"
    "goto top\r\n"
    ":ZB1A\r\n"
    "cd \\ZB\\UTIL\r\n"
    "tool one\r\n"
    "goto top\r\n"
    ":ZBFF\r\n"
    "cd \\\r\n";

class ZbcmdZbBat : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        write(c("ZB/ZB.BAT"), kZbBat);
        installStandin(c("ZB/ZB_C.EXE"));
        installStandin(c("ZB/ZBEDIT.EXE"));
        installStandin(c("ZB/UTIL/TOOL.EXE"));
    }
};

TEST_F(ZbcmdZbBat, RunsTheChosenSectionsInOrderAndEndsAtZbff) {
    write(c("ZB/ZB_C.SEQ"), "10\n1\n26\n0\n255\n");
    Result r = run("ZB.BAT", "", c("ZB"));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{
                                "",
                                "C:\\ZB>echo off",
                                "ZB_C.EXE E -> 10",
                                "section 0A",
                                "ZB_C.EXE E -> 1",
                                "ZBEDIT.EXE E -> 0",
                                "ZB_C.EXE E -> 26",
                                "TOOL.EXE one -> 0",
                                "ZB_C.EXE E -> 0",
                            }));
    EXPECT_EQ(read(c("ZB/UTIL/STANDIN.LOG")), "TOOL.EXE one -> 0\n");  // ran in C:\ZB\UTIL

    // The next start gets 255: the shell was left.
    r = run("ZB.BAT", "", c("ZB"));
    EXPECT_EQ(r.code, 255);
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{"", "C:\\ZB>echo off", "ZB_C.EXE E -> 255"}));
}

TEST_F(ZbcmdZbBat, ChainLineAddedWhileTheShellRunsIsHonouredOnItsReturn) {
    // While the shell runs, ZB.BAT gets icon 20's chain line and section, as ZBADD writes them.
    std::string added = kZbBat;
    added.replace(added.find("if errorlevel 26"), 0, "if errorlevel 32 goto ZB20\r\n");
    added.replace(added.find(":ZBFF"), 0, ":ZB20\r\necho new icon 20 %0\r\ngoto top\r\n");
    write(c("ZB/ZB2.BAT"), added);
    write(c("ZB/ZB_C.SEQ"), "32 replace ZB2.BAT\n0\n");
    const Result r = run("ZB.BAT", "", c("ZB"));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{"", "C:\\ZB>echo off", "ZB_C.EXE E -> 32",
                                                      "new icon 20 ZB.BAT", "ZB_C.EXE E -> 0"}));
}

TEST_F(ZbcmdZbBat, SessionRunsAutoexecThenTypedCommands) {
    write(c("AUTOEXEC.BAT"), "PATH=C:\\ZB\r\nZB\r\n");
    write(c("ZB/ZB_C.SEQ"), "255\n");
    write(c("ZB/HELLO.BAT"), "@echo off\r\necho hello from %0 %1\r\n");
    const Result r = run("", "hello x\r\npath\nexit\n");
    EXPECT_EQ(r.code, 255);  // the errorlevel the shell left
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{
                                "",
                                "C:\\>PATH=C:\\ZB",
                                "",
                                "C:\\>ZB",
                                "",
                                "C:\\>echo off",
                                "ZB_C.EXE E -> 255",
                                "",
                                "C:\\>hello x",
                                "hello from hello x",
                                "",
                                "C:\\>path",
                                "PATH=C:\\ZB",
                                "",
                                "C:\\>exit",
                                "",
                            }));
}

TEST_F(ZbcmdZbBat, ShellResidentLinesRunThroughSlashC) {
    // The shell runs "&" lines as COMSPEC /C + line; "&" alone gives an empty line.
    EXPECT_EQ(run("/C ").code, 0);
    installStandin(c("RET7.EXE"));
    const Result r = run("/C ret7 7");
    EXPECT_EQ(r.code, 7);
    EXPECT_EQ(r.out, "RET7.EXE 7 -> 7\r\n");
}

}  // namespace
}  // namespace zbtest
