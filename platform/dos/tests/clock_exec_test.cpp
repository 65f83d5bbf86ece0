// The virtual clock, the environment, exec and the run-time error report.
#include <sys/stat.h>

#include <array>
#include <cstdio>

#include "platform/dos/tests/fixture.h"

TEST_F(DosTree, ClockStartsAtZbClockAndKeepsItsOffsetAcrossPrograms) {
    // A scripted run keeps the clock virtual: it moves only when the script waits.
    ::setenv("ZB_CLOCK", "2024-02-28 23:59:58", 1);
    put("script.txt", "# nothing to type\n");
    ::setenv("ZB_SCRIPT", (root_ + "/script.txt").c_str(), 1);
    chdirTo("/c/ZB");
    dos::Date d;
    dos::Time t;
    dos::getDate(d);
    dos::getTime(t);
    EXPECT_EQ(std::make_tuple(d.year, d.month, d.day, d.dayOfWeek),
              std::make_tuple(2024, 2, 28, 3));
    EXPECT_EQ(std::make_tuple(t.hour, t.minute, t.second), std::make_tuple(23, 59, 58));

    struct Refused {
        int y, m, d;
    } refusedDates[] = {{1979, 12, 31}, {2100, 1, 1},  {2023, 2, 29}, {2024, 4, 31},
                        {2024, 13, 1},  {2024, 0, 10}, {2024, 1, 0}};
    for (const auto& r : refusedDates)
        EXPECT_FALSE(dos::setDate(r.y, r.m, r.d)) << r.y << r.m << r.d;
    EXPECT_FALSE(dos::setTime(24, 0, 0, 0));
    EXPECT_FALSE(dos::setTime(12, 60, 0, 0));
    EXPECT_FALSE(dos::setTime(12, 0, 60, 0));
    EXPECT_FALSE(dos::setTime(12, 0, 0, 100));
    dos::getDate(d);
    EXPECT_EQ(d.day, 28);

    EXPECT_TRUE(dos::setDate(2000, 2, 29));
    EXPECT_TRUE(dos::setTime(10, 54, 30, 0));
    chdirTo("/c/ZB");  // another program of the same installation
    dos::getDate(d);
    dos::getTime(t);
    EXPECT_EQ(std::make_tuple(d.year, d.month, d.day, d.dayOfWeek),
              std::make_tuple(2000, 2, 29, 2));
    EXPECT_EQ(std::make_tuple(t.hour, t.minute, t.second), std::make_tuple(10, 54, 30));
    EXPECT_NEAR(dos::nowMs(), (10 * 3600 + 54 * 60 + 30) * 1000, 50);
}

TEST_F(DosTree, EnvironmentKeepsOrderAndUpperCaseNames) {
    EXPECT_EQ(dos::setEnv("path", "C:\\ZB;C:\\UTIL"), dos::kOk);
    EXPECT_EQ(dos::setEnv("PROMPT", "$P$G"), dos::kOk);
    EXPECT_EQ(dos::getEnv("Path"), "C:\\ZB;C:\\UTIL");
    EXPECT_EQ(dos::setEnv("PROMPT", ""), dos::kOk);
    EXPECT_EQ(dos::getEnv("PROMPT"), "");
    bool sawPath = false;
    for (const auto& e : dos::envStrings()) sawPath = sawPath || e == "PATH=C:\\ZB;C:\\UTIL";
    EXPECT_TRUE(sawPath);
}

class DosExec : public DosTree {
  protected:
    void SetUp() override {
        DosTree::SetUp();
        fs::copy_file(ZB_TEST_BIN_DIR "/dos_exec_child", root_ + "/c/ZB/CHILD.EXE");
        put("c/ZB/OLD.COM", "MZ\x90\x00 a real DOS program");
        fs::permissions(root_ + "/c/ZB/OLD.COM", fs::perms::owner_all);
    }
    // Runs `program` through dos::exec (or dos::execHost with `host`) in a forked copy of this
    // test, so that the child's output can be captured from a pipe.
    std::string run(const std::string& program, const std::string& args, dos::Error& err, int& code,
                    bool host = false) {
        std::fflush(stdout);
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            const dos::ExecResult e =
                host ? dos::execHost(program, args) : dos::exec(program, args);
            std::printf("err=%d code=%d\n", dos::number(e.error), e.exitCode);
            std::fflush(stdout);
            ::_exit(0);
        }
        ::close(fds[1]);
        std::string out;
        char buf[512];
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
            out.append(buf, static_cast<size_t>(n));
        ::close(fds[0]);
        ::waitpid(pid, nullptr, 0);
        const size_t report = out.rfind("err=");
        if (report == std::string::npos) return out;  // the runner died: err stays as it was
        int number = -1;
        std::sscanf(out.substr(report).c_str(), "err=%d code=%d", &number, &code);
        err = static_cast<dos::Error>(number);
        return out.substr(0, report);
    }
};

TEST_F(DosExec, ProgramsGetTheArgumentTextAndReturnTheirExitCode) {
    ASSERT_EQ(dos::makeDir("\\UTIL"), dos::kOk);
    ASSERT_EQ(dos::changeDir("\\UTIL"), dos::kOk);
    EXPECT_EQ(dos::setEnv("PATH", "C:\\ZB"), dos::kOk);
    for (int want : {0, 1, 254, 255}) {
        dos::Error err{-1};
        int code = -1;
        const std::string args = std::to_string(want) + "  two  words ";
        const std::string out = run("C:\\ZB\\CHILD", args, err, code);
        EXPECT_EQ(err, dos::kOk);
        EXPECT_EQ(code, want);
        EXPECT_EQ(out, "tail=[" + args + "]\r\ndir=C:\\UTIL\r\npath=C:\\ZB\r\n");
    }
}

TEST_F(DosExec, MissingAndForeignProgramsAreReportedNotRun) {
    dos::Error err{-1};
    int code = -1;
    run("NOSUCH", "", err, code);
    EXPECT_EQ(err, dos::kFileNotFound);
    run("\\NODIR\\NOSUCH.EXE", "", err, code);
    EXPECT_EQ(err, dos::kPathNotFound);
    run("OLD", "", err, code);
    EXPECT_EQ(err, dos::kInvalidFormat);
    std::string found;
    EXPECT_TRUE(dos::searchPath("child", found));
    EXPECT_EQ(found, "C:\\ZB\\CHILD.EXE");
}

TEST_F(DosExec, BatchFilesRunThroughComspec) {
    put("c/ZB/FAKECMD", "#!/bin/sh\necho \"comspec got: $ZB_CMDLINE\"\nexit 7\n");
    fs::permissions(root_ + "/c/ZB/FAKECMD", fs::perms::owner_all);
    put("c/ZB/GO.BAT", "@echo off\r\n");
    EXPECT_EQ(dos::setEnv("COMSPEC", root_ + "/c/ZB/FAKECMD"), dos::kOk);
    dos::Error err{-1};
    int code = -1;
    const std::string out = run("GO", "x y", err, code);
    EXPECT_EQ(err, dos::kOk);
    EXPECT_EQ(code, 7);
    EXPECT_EQ(out, "comspec got: /C C:\\ZB\\GO.BAT x y\n");
}

TEST_F(DosExec, RuntimeErrorReportPrintsTheNumberAndExitsWithIt) {
    dos::Error err{-1};
    int code = -1;
    const std::string out = run("CHILD", "rt 101", err, code);
    EXPECT_EQ(err, dos::kOk);
    EXPECT_EQ(code, 101);
    EXPECT_EQ(out, "Runtime error 101\r\n");
}

TEST_F(DosExec, HostCommandsRunFromTheHostPath) {
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const dos::ExecResult e = dos::execHost("sh", "-c \"exit 42\"");
        ::_exit(e.error == dos::kOk ? e.exitCode : 200 + dos::number(e.error));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 42);
    EXPECT_EQ(dos::execHost("no-such-host-command-zb", "").error, dos::kFileNotFound);
}

TEST_F(DosExec, ProgramsDoNotInheritTheFilesOfTheirParent) {
    put("c/ZB/ZB.USR", ":B01\r\n:\r\n");
    dos::TextFile reading, writing;
    dos::BlockFile block;
    ASSERT_EQ(reading.openRead("ZB.USR"), dos::kOk);
    ASSERT_EQ(writing.create("ZBUSR.TMP"), dos::kOk);
    ASSERT_EQ(block.create("B01E.ICN"), dos::kOk);
    dos::Error err{-1};
    int code = -1;
    EXPECT_EQ(run("CHILD", "fds", err, code), "");
    EXPECT_EQ(err, dos::kOk);
}

// A DOS program started while its parent holds the lock of a directory works under that lock;
// a host program, or any program that was not started by the holder, waits for it in vain.
TEST_F(DosExec, ADosChildWorksUnderItsParentsLockAndNoOtherProgramDoes) {
    const std::string child = root_ + "/c/ZB/CHILD.EXE";
    const auto childLock = [&](bool dosChild) {
        dos::Error err{-1};
        int code = -1;
        return dosChild ? run("CHILD", "lock", err, code) : run(child, "lock", err, code, true);
    };
    EXPECT_EQ(childLock(true), "lock=0 joined=0\r\n");
    dos::DirLock outer;
    ASSERT_EQ(outer.lock(".", dos::LockMode::kExclusive, 0), dos::kOk);
    EXPECT_FALSE(outer.joined());
    {
        // A routine that locks, called by one that holds the lock, joins it.
        dos::DirLock inner;
        ASSERT_EQ(inner.lock("C:\\ZB", dos::LockMode::kExclusive, 0), dos::kOk);
        EXPECT_TRUE(inner.joined());
        EXPECT_EQ(childLock(true), "lock=0 joined=1\r\n");
    }
    // Releasing the joined lock kept the outer one.
    EXPECT_EQ(childLock(true), "lock=0 joined=1\r\n");
    EXPECT_EQ(childLock(false),
              "lock=" + std::to_string(dos::number(dos::kLockViolation)) + " joined=0\r\n");
    outer.unlock();
    EXPECT_EQ(childLock(false), "lock=0 joined=0\r\n");
}

TEST_F(DosExec, ACommandProcessorThatIsABatchFileIsNotStartable) {
    put("c/ZB/GO.BAT", "@echo off\r\n");
    for (const char* comspec : {"C:\\ZB\\GO.BAT", "C:\\ZB\\GO"}) {
        EXPECT_EQ(dos::setEnv("COMSPEC", comspec), dos::kOk);
        dos::Error err{-1};
        int code = -1;
        run("GO", "", err, code);
        EXPECT_EQ(err, dos::kInvalidFormat) << comspec;
    }
}

TEST_F(DosExec, OnlyProgramFilesAreFoundOnThePath) {
    put("c/ZB/NOTES.TXT", "not a program");
    put("c/UTIL/NOTES.BAT", "@echo off\r\n");
    EXPECT_EQ(dos::setEnv("PATH", "C:\\UTIL"), dos::kOk);
    std::string found;
    EXPECT_TRUE(dos::searchPath("child.exe", found));
    EXPECT_EQ(found, "C:\\ZB\\CHILD.EXE");
    EXPECT_FALSE(dos::searchPath("NOTES.TXT", found));
    EXPECT_FALSE(dos::searchPath("C:\\ZB\\NOTES.TXT", found));
    EXPECT_TRUE(dos::searchPath("notes", found));
    EXPECT_EQ(found, "C:\\UTIL\\NOTES.BAT");
}

TEST_F(DosExec, RelativeHostPathEntriesCountFromTheFolderTheCommandRunsIn) {
    put("c/UTIL/bin/zbtool", "#!/bin/sh\nexit 33\n");
    put("c/ZB/bin/zbother", "#!/bin/sh\nexit 34\n");
    fs::permissions(root_ + "/c/UTIL/bin/zbtool", fs::perms::owner_all);
    fs::permissions(root_ + "/c/ZB/bin/zbother", fs::perms::owner_all);
    ASSERT_EQ(dos::changeDir("\\UTIL"), dos::kOk);
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("PATH", "bin", 1);
        const dos::ExecResult a = dos::execHost("zbtool", "");
        const dos::ExecResult b = dos::execHost("zbother", "");
        ::_exit(a.error == dos::kOk && a.exitCode == 33 && b.error == dos::kFileNotFound ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(DosExec, CtrlCEndsTheChildProgramNotTheOneThatStartedIt) {
    // The terminal sends Ctrl-C to the whole foreground group: here `kill -INT 0`.
    for (bool hostCommand : {true, false}) {
        put("c/ZB/BREAK.EXE", "#!/bin/sh\nkill -INT 0\nexit 3\n");
        fs::permissions(root_ + "/c/ZB/BREAK.EXE", fs::perms::owner_all);
        std::fflush(stdout);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::setpgid(0, 0);
            const dos::ExecResult e = hostCommand
                                          ? dos::execHost("sh", "-c \"kill -INT 0; exit 3\"")
                                          : dos::exec("BREAK", "");
            // 255: the child ended by the signal
            ::_exit(e.error == dos::kOk ? e.exitCode : 200 + dos::number(e.error));
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status)) << "the starting program was ended";
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 255) << hostCommand;
    }
    // A program that ignored Ctrl-C when it started passes that on.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        ::signal(SIGINT, SIG_IGN);
        const dos::ExecResult e = dos::execHost("sh", "-c \"kill -INT 0; exit 3\"");
        ::_exit(e.error == dos::kOk ? e.exitCode : 200 + dos::number(e.error));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 3);
}
