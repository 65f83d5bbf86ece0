// Batch file semantics: labels and goto, if, echo, substitution, call and chaining, drive
// changes, and bad input that must end in a message, never a crash or a hang.
#include <poll.h>
#include <pty.h>
#include <termios.h>

#include <csignal>

#include "platform/command/tests/fixture.h"

namespace zbtest {
namespace {

using ZbcmdBatch = DosFixture;

TEST_F(ZbcmdBatch, LabelsMatchWithoutCaseOnEightCharacters) {
    const Result r = runBatch(
        "goto LongLabel9\r\n"
        "echo skipped\r\n"
        ":longlabel1 trailing words\r\n"
        "echo found\r\n"
        "goto :END\r\n"
        ":end\r\n");
    EXPECT_EQ(r.out, "found\r\n");
}

TEST_F(ZbcmdBatch, MissingLabelEndsTheBatch) {
    const Result r = runBatch("echo before\r\ngoto nowhere\r\necho after\r\n");
    EXPECT_EQ(r.out, "before\r\nLabel not found\r\n");
}

TEST_F(ZbcmdBatch, IfErrorlevelExistAndStrings) {
    installStandin(c("RET.EXE"));
    write(c("THERE.TXT"), "x");
    write(c("SUB/F.TXT"), "x");
    const Result r = runBatch(
        "ret 26 > nul\r\n"
        "if errorlevel 27 echo 27\r\n"
        "if errorlevel 26 echo 26\r\n"
        "if errorlevel 1 echo 1\r\n"
        "if not errorlevel 27 echo not 27\r\n"
        "if exist there.txt echo exists\r\n"
        "if exist th*.t?t echo wild exists\r\n"
        "if not exist gone.txt echo gone\r\n"
        "if exist sub echo a directory is no file\r\n"
        "if exist sub\\nul echo directory\r\n"
        "if %1==abc echo same\r\n"
        "if %1==ABC echo case counts\r\n"
        "if \"%2\"==\"\" echo no second\r\n"
        "if not a==b echo differ\r\n"
        "if exist\r\n"
        "if errorlevel x echo x\r\n",
        "abc");
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{"26", "1", "not 27", "exists", "wild exists",
                                                      "gone", "directory", "same", "no second",
                                                      "differ", "Syntax error", "Syntax error"}));
}

TEST_F(ZbcmdBatch, EchoStatesAndAtSign) {
    write(c("E.BAT"),
          "echo first\r\n"
          "@echo quiet\r\n"
          ":label\r\n"
          "echo\r\n"
          "echo off\r\n"
          "echo\r\n"
          "echo.\r\n"
          "echo   spaced\r\n"
          "echo on\r\n"
          "rem shown\r\n");
    const Result r = run("E.BAT");
    EXPECT_EQ(lines(r.out),
              (std::vector<std::string>{"", "C:\\>echo first", "first", "quiet", "", "C:\\>echo",
                                        "ECHO is on", "", "C:\\>echo off", "ECHO is off", "",
                                        "spaced", "", "C:\\>rem shown"}));
}

TEST_F(ZbcmdBatch, ParametersVariablesAndShift) {
    const Result r = runBatch(
        "set GREETING=hello there\r\n"
        "echo %GREETING%, %greeting%! 100%% %1-%2 [%9]\r\n"
        "shift\r\n"
        "echo %0 %1\r\n"
        "set GREETING=\r\n"
        "echo [%GREETING%] 50%\r\n",
        "a b");
    EXPECT_EQ(lines(r.out),
              (std::vector<std::string>{"hello there, hello there! 100% a-b []", "a b", "[] 50"}));
}

TEST_F(ZbcmdBatch, CallReturnsAndAPlainBatchCommandChains) {
    write(c("SUB.BAT"), "echo in sub %1\r\n");
    const Result r = runBatch(
        "call sub one\r\n"
        "echo back\r\n"
        "sub two\r\n"
        "echo never\r\n");
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{"in sub one", "back", "in sub two"}));
}

TEST_F(ZbcmdBatch, DriveChangesAndBadCommands) {
    drive('D');
    write(drive('D') / "D.TXT", "on d\r\n");
    installStandin(c("RET.EXE"));
    const Result r = runBatch(
        "ret 3 > nul\r\n"
        "d:\r\n"
        "type d.txt\r\n"
        "q:\r\n"
        "nosuchprogram arg\r\n"
        "c:\\nodir\\prog\r\n"
        "d.txt\r\n"  // a file, but no program file
        "if errorlevel 3 echo errorlevel kept\r\n"
        "c:\r\n"
        "cd\r\n");
    EXPECT_EQ(lines(r.out),
              (std::vector<std::string>{"on d", "Invalid drive specification",
                                        "Bad command or file name", "Bad command or file name",
                                        "Bad command or file name", "errorlevel kept", "C:\\"}));
}

TEST_F(ZbcmdBatch, HostCommandsAreTheLastResort) {
    const Result r = runBatch(
        "false\r\n"
        "if errorlevel 1 echo host false gave 1\r\n"
        "TRUE\r\n"
        "if not errorlevel 1 echo host true found in capitals\r\n"
        "printf \"%%s|\" \"two words\" x\r\n");
    EXPECT_EQ(lines(r.out),
              (std::vector<std::string>{"host false gave 1", "host true found in capitals",
                                        "two words|x|"}));
}

TEST_F(ZbcmdBatch, CallsWithoutEndStopAtTheirBound) {
    write(c("T.BAT"), "@echo off\r\ncall t\r\n");
    const Result r = run("T.BAT");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(lines(r.out), std::vector<std::string>{"Insufficient memory"});
}

TEST_F(ZbcmdBatch, ExitEndsEverythingWithItsCode) {
    write(c("INNER.BAT"), "exit 42\r\n");
    const Result r = runBatch("call inner\r\necho never\r\n");
    EXPECT_EQ(r.code, 42);
    EXPECT_EQ(r.out, "");
}

TEST_F(ZbcmdBatch, DateAndTimeSetTheDosClock) {
    Result r = run("/C date", "13-45-99\n12-24-1994\n");
    EXPECT_TRUE(
        r.out.ends_with("Enter new date (mm-dd-yy): 13-45-99\r\nInvalid date\r\n"
                        "Enter new date (mm-dd-yy): 12-24-1994\r\n"))
        << r.out;
    r = run("/C date", "\n");
    EXPECT_TRUE(r.out.starts_with("Current date is Sat 12-24-1994\r\n")) << r.out;
    EXPECT_EQ(run("/C time 25:00").out, "Invalid time\r\nEnter new time: \r\n");
    run("/C time 11:30p");
    r = run("/C time", "\n");
    EXPECT_TRUE(r.out.starts_with("Current time is 11:3")) << r.out;
    EXPECT_NE(r.out.find("p\r\nEnter new time: "), std::string::npos) << r.out;
}

TEST_F(ZbcmdBatch, ClsClearsTheTextScreen) {
    // A scripted run snaps the text screen while pause waits: after cls only what followed it
    // shows, the same screen as a batch file that never wrote the rest.
    write(c("CLEARS.BAT"), "@echo off\r\necho before\r\ncls\r\necho after\r\npause\r\n");
    write(c("PLAIN.BAT"), "@echo off\r\necho after\r\npause\r\n");
    for (const char* name : {"CLEARS", "PLAIN"}) {
        const fs::path script = base_ / (std::string(name) + ".txt");
        write(script, std::string("snap ") + name + ".png\nkey x\n");
        env_ = {"ZB_VIDEO=headless", "ZB_SCRIPT=" + script.string()};
        const Result r = run(std::string(name) + ".BAT");
        EXPECT_EQ(r.code, 0) << name << r.out;
    }
    const std::string cleared = read(base_ / "CLEARS.png");
    ASSERT_FALSE(cleared.empty());
    EXPECT_EQ(cleared, read(base_ / "PLAIN.png"));
}

// What a terminal shows from `fd` until `until` appears (with none: until the program ends) or
// `timeoutMs` pass.
std::string readPty(int fd, const std::string& until, int timeoutMs) {
    std::string out;
    char buf[512];
    pollfd p{fd, POLLIN, 0};
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (!until.empty() && out.find(until) != std::string::npos) break;
        if (::poll(&p, 1, 50) <= 0) continue;
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

TEST_F(ZbcmdBatch, CtrlCAsksForOneKey) {
    // At a terminal Ctrl-C breaks off the running program; the question takes Y or N as a
    // single key, without Enter, and asks again after any other key. Inside a for loop N goes
    // on with the loop's next name.
    struct Case {
        std::string sleeps, after;  // the lines that sleep, what shows only when they go on
        char answer;
    };
    const std::string plain = "sleep 10\r\necho two", loop = "for %%a in (sleep echo) do %%a 10";
    const Case cases[] = {{plain, "\ntwo\n", 'y'},
                          {plain, "\ntwo\n", 'N'},
                          {loop, "\n10\n", 'y'},
                          {loop, "\n10\n", 'N'}};
    for (const auto& [sleeps, after, answer] : cases) {
        write(c("T.BAT"), "@echo off\r\necho one\r\n" + sleeps + "\r\n");
        int master = -1;
        const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
        if (pid == 0) {
            if (::chdir(c().c_str()) != 0) ::_exit(126);
            ::setenv("ZB_DRIVE_C", c().c_str(), 1);
            ::setenv("ZB_VIDEO", "headless", 1);
            ::unsetenv("ZB_SCRIPT");
            const std::string zbcmd = std::string(ZB_BIN_DIR) + "/zbcmd";
            ::execl(zbcmd.c_str(), zbcmd.c_str(), "T.BAT", nullptr);
            ::_exit(127);
        }
        ASSERT_GT(pid, 0);
        std::string out = readPty(master, "one", 5000);
        // Ctrl-C while the program runs (a Ctrl-C between two commands waits for the next one).
        const std::string children =
            "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
        for (int i = 0; i < 100 && read(children).empty(); ++i) ::usleep(50000);
        ASSERT_EQ(::write(master, "\x03", 1), 1);
        out += readPty(master, "(Y/N)? ", 5000);
        termios t{};  // keys typed once the question reads the keyboard (raw mode)
        for (int i = 0; i < 100 && ::tcgetattr(master, &t) == 0 && (t.c_lflag & ICANON); ++i)
            ::usleep(50000);
        const std::string keys = std::string("x") + answer;
        ASSERT_EQ(::write(master, keys.data(), keys.size()), 2);
        out += readPty(master, "", 5000);
        int status = 0;
        for (int i = 0; i < 60 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) ::usleep(50000);
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << sleeps << answer << ": still waiting after its key: " << out;
        }
        ::close(master);
        std::string shown;  // without the terminal's own CR before every line end
        for (char ch : out)
            if (ch != '\r') shown += ch;
        EXPECT_NE(shown.find("Terminate batch job (Y/N)? x\nTerminate batch job (Y/N)? " +
                             std::string(1, answer) + "\n"),
                  std::string::npos)
            << shown;
        EXPECT_EQ(shown.find(after) != std::string::npos, answer == 'N') << sleeps << shown;
    }
}

TEST_F(ZbcmdBatch, LineEndsAndTheEndMark) {
    // CR, LF and CR LF all end lines; Ctrl-Z ends the file; no line end at the very end.
    write(c("T.BAT"),
          "@echo off\recho one\necho two\r\necho three\x1a"
          "echo hidden\r\n");
    EXPECT_EQ(run("T.BAT").out, "one\r\ntwo\r\nthree\r\n");
    write(c("T.BAT"), "@echo off\r\necho last");
    EXPECT_EQ(run("T.BAT").out, "last\r\n");
}

TEST_F(ZbcmdBatch, LongLinesAreCutAtTheDosBound) {
    const std::string longText(10000, 'x');
    const Result r = runBatch("echo " + longText + "\r\necho next\r\n");
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{std::string(122, 'x'), "next"}));
}

TEST_F(ZbcmdBatch, BinaryFileRunsAsBadCommandsAndEnds) {
    std::string junk;
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) % 256);
    write(c("JUNK.BAT"), "@echo off\r\n" + junk.substr(0, 2000));
    const Result r = run("JUNK.BAT");
    EXPECT_NE(r.code, -1);
    EXPECT_EQ(r.code, 0);
}

TEST_F(ZbcmdBatch, BatchFileDeletedWhileItRuns) {
    const Result r = runBatch("echo deleting\r\ndel t.bat\r\necho never\r\n");
    EXPECT_EQ(r.out, "deleting\r\nBatch file missing\r\n");
}

TEST_F(ZbcmdBatch, EndlessGotoLoopRunsUntilStopped) {
    write(c("T.BAT"), ":a\r\ngoto a\r\n");
    const Result r = run("T.BAT", "", {}, 2);
    EXPECT_EQ(r.code, 137);  // still looping, without a crash, when the time-out's KILL came
}

TEST_F(ZbcmdBatch, OddLinesGetMessagesNotCrashes) {
    const Result r = runBatch(
        "echo \"unterminated > quote\r\n"
        "echo >\r\n"
        "| sort\r\n"
        "%\r\n"
        "echo done%\r\n");
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{"\"unterminated > quote", "Syntax error",
                                                      "Syntax error", "done"}));
}

}  // namespace
}  // namespace zbtest
