// The BIOS keyboard on a terminal (a pseudo-terminal here) and on a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "platform/bios/bios.h"

namespace {

const char* kChild = ZB_TEST_BIN_DIR "/bios_key_child";

std::string drain(int fd, int timeoutMs) {
    std::string out;
    char buf[512];
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, timeoutMs) > 0) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

pid_t startOnPty(int& master, const char* arg = nullptr) {
    const pid_t pid = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (pid == 0) {
        ::setenv("ZB_VIDEO", "headless", 1);
        ::unsetenv("ZB_SCRIPT");
        ::execl(kChild, kChild, arg, nullptr);
        ::_exit(127);
    }
    return pid;
}

}  // namespace

TEST(Keyboard, TerminalSequencesBecomeTwoCodeKeys) {
    int master = -1;
    const pid_t pid = startOnPty(master);
    ASSERT_GT(pid, 0);
    ::usleep(100000);
    const std::string keys = std::string("a\r") + "\x1b[A" + "\x1bOP" + "\x1b[21~" + "\x1b[1;5D" +
                             "\x1bx" +
                             "\x1b"
                             "5" +
                             "\x7f" + "\x1b[3~" + "q" + "hello world\r";
    ASSERT_EQ(::write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    int status = 0;
    std::string out;
    for (int i = 0; i < 50 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) out += drain(master, 100);
    out += drain(master, 50);
    EXPECT_NE(out.find("97 13 0 72 0 59 0 68 0 115 0 45 0 124 8 0 83 "), std::string::npos) << out;
    EXPECT_NE(out.find("line=[hello]"), std::string::npos) << out;
    ::close(master);
}

TEST(Keyboard, TerminalIsRestoredWhenTheProgramIsKilled) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGPIPE, SIGABRT, SIGSEGV}) {
        int master = -1;
        const pid_t pid = startOnPty(master);
        ASSERT_GT(pid, 0);
        ::usleep(150000);  // the child is in raw mode, waiting for a key
        termios t{};
        ASSERT_EQ(::tcgetattr(master, &t), 0);
        EXPECT_EQ(t.c_lflag & ICANON, 0u) << strsignal(sig);
        ::kill(pid, sig);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << strsignal(sig);
        ASSERT_EQ(::tcgetattr(master, &t), 0);
        EXPECT_NE(t.c_lflag & ICANON, 0u) << strsignal(sig);
        ::close(master);
    }
}

TEST(Keyboard, CtrlCForAChildLeavesTheProgramAndItsRawKeys) {
    int master = -1;
    const pid_t pid = startOnPty(master, "break");
    ASSERT_GT(pid, 0);
    ::usleep(100000);
    const std::string keys = "aq\r";
    ASSERT_EQ(::write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    std::string out;
    for (int i = 0; i < 30 && out.find("child=") == std::string::npos; ++i)
        out += drain(master, 100);
    ::usleep(100000);
    ASSERT_EQ(::write(master, "z", 1), 1);
    int status = 0;
    for (int i = 0; i < 30 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) out += drain(master, 100);
    out += drain(master, 50);
    EXPECT_NE(out.find("child=0/255"), std::string::npos) << out;
    EXPECT_NE(out.find("key=z"), std::string::npos) << out;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;
    ::close(master);
}

TEST(Keyboard, AStoppedProgramGivesTheTerminalBackAndTakesItAgain) {
    // The key reader runs in a process group of its own under a parent of the same session,
    // as a job under a shell does, so that a stop signal really stops it.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    int master = -1;
    const pid_t session = ::forkpty(&master, nullptr, nullptr, nullptr);
    if (session == 0) {
        ::close(report[0]);
        const pid_t job = ::fork();
        if (job == 0) {
            ::setpgid(0, 0);
            ::setenv("ZB_VIDEO", "headless", 1);
            ::unsetenv("ZB_SCRIPT");
            ::execl(kChild, kChild, nullptr);
            ::_exit(127);
        }
        ::setpgid(job, job);
        ::signal(SIGTTOU, SIG_IGN);
        ::tcsetpgrp(0, job);
        if (::write(report[1], &job, sizeof job) != sizeof job) ::_exit(126);
        int status = 0;
        while (::waitpid(job, &status, 0) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ASSERT_GT(session, 0);
    ::close(report[1]);
    pid_t job = 0;
    ASSERT_EQ(::read(report[0], &job, sizeof job), static_cast<ssize_t>(sizeof job));
    ::close(report[0]);
    auto canonical = [&] {
        termios t{};
        return ::tcgetattr(master, &t) == 0 && (t.c_lflag & ICANON) != 0;
    };
    auto settles = [&](bool want) {
        for (int i = 0; i < 40 && canonical() != want; ++i) ::usleep(25000);
        return canonical() == want;
    };
    EXPECT_TRUE(settles(false));  // raw, waiting for a key
    ::kill(job, SIGTSTP);
    EXPECT_TRUE(settles(true));
    ::kill(job, SIGCONT);
    EXPECT_TRUE(settles(false));
    const std::string keys = "xq\r";
    ASSERT_EQ(::write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    std::string out;
    for (int i = 0; i < 20 && out.find("no line") == std::string::npos &&
                    out.find("line=") == std::string::npos;
         ++i)
        out += drain(master, 100);
    EXPECT_NE(out.find("120 "), std::string::npos) << out;  // the x came as a key, unechoed
    ::kill(job, SIGTERM);
    ::waitpid(session, nullptr, 0);
    ::close(master);
}

TEST(Keyboard, PipedInputGivesCharactersAndLines) {
    int in[2], out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::close(in[1]);
        ::close(out[0]);
        ::setenv("ZB_VIDEO", "headless", 1);
        ::unsetenv("ZB_SCRIPT");
        ::execl(kChild, kChild, nullptr);
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    const std::string text = "ab\nqC:\\ZB\r\n";
    ASSERT_EQ(::write(in[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(in[1]);
    const std::string got = drain(out[0], 2000);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(got, "97 98 13 \r\nline=[C:\\ZB]\r\n");
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Keyboard, AltLetterScanCodesFollowTheKeyRows) {
    EXPECT_EQ(bios::scan::altLetter('q'), 16);
    EXPECT_EQ(bios::scan::altLetter('P'), 25);
    EXPECT_EQ(bios::scan::altLetter('A'), 30);
    EXPECT_EQ(bios::scan::altLetter('L'), 38);
    EXPECT_EQ(bios::scan::altLetter('Z'), 44);
    EXPECT_EQ(bios::scan::altLetter('M'), 50);
    EXPECT_EQ(bios::scan::altLetter('1'), 0);
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_EQ(bios::scan::letterOfAlt(bios::scan::altLetter(c)), c);
    EXPECT_EQ(bios::scan::letterOfAlt(59), 0);
}
