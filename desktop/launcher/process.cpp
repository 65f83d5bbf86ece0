#include "desktop/launcher/process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

extern char** environ;

namespace launcher {
namespace {

volatile sig_atomic_t g_stopped = 0;
volatile pid_t g_child = 0;  // negative: a process group
// A child that has not ended this long after it was told to stop is killed.
constexpr int kStopGraceMs = 2000;

void onStop(int) {
    g_stopped = 1;
    const pid_t child = g_child;
    if (child != 0) ::kill(child, SIGTERM);
}

std::vector<char*> pointers(const std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (const std::string& s : strings) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

// Forks `argv`; in the child `prepare` runs before the exec. -1 when it could not start.
template <typename Prepare>
pid_t start(const std::vector<std::string>& argv, const std::string& folder,
            const std::vector<std::string>& env, Prepare prepare) {
    auto av = pointers(argv), ev = pointers(env);
    const pid_t pid = ::fork();
    if (pid == 0) {
        prepare();
        for (const int s : {SIGTERM, SIGHUP, SIGINT, SIGXFSZ}) ::signal(s, SIG_DFL);
        if (::chdir(folder.c_str()) == 0) ::execve(av[0], av.data(), ev.data());
        ::_exit(127);
    }
    return pid;
}

// Waits for `pid`: first for the end of its output on `fd` (`pump` reads what comes), then for
// its end. Blocks while nothing happens; after a stop it looks every 10 ms and kills the child
// when it has not ended in time.
template <typename Pump>
int waitFor(pid_t pid, int fd, Pump pump) {
    while (fd >= 0 && !g_stopped) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, -1) > 0 && !pump()) fd = -1;
    }
    int status = 0;
    for (int waitedMs = 0;;) {
        const pid_t r = ::waitpid(pid, &status, g_stopped ? WNOHANG : 0);
        if (r == pid) break;
        if (r < 0 && errno != EINTR) return -1;
        if (!g_stopped) continue;
        if (waitedMs >= kStopGraceMs) ::kill(g_child, SIGKILL);
        ::usleep(10000);
        waitedMs += 10;
    }
    g_child = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Whether a process of `group` still runs (not counting the ended ones that nobody has
// reaped: where the system's first process reaps none, orphans stay so).
bool groupRuns(pid_t group) {
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) return false;
    bool runs = false;
    while (const dirent* e = ::readdir(proc)) {
        if (!std::isdigit(static_cast<unsigned char>(e->d_name[0]))) continue;
        // (Read plainly: a process that ends meanwhile makes the read fail, which a stream
        // would throw.)
        char buffer[512] = {};
        const int fd =
            ::open((std::string("/proc/") + e->d_name + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        const ssize_t got = ::read(fd, buffer, sizeof buffer - 1);
        ::close(fd);
        if (got <= 0) continue;
        const std::string text(buffer, static_cast<size_t>(got));
        const size_t name = text.rfind(')');
        char state = 0;
        long parent = 0, pgrp = 0;
        if (name != std::string::npos &&
            std::sscanf(text.c_str() + name + 1, " %c %ld %ld", &state, &parent, &pgrp) == 3 &&
            pgrp == group && state != 'Z') {
            runs = true;
            break;
        }
    }
    ::closedir(proc);
    return runs;
}

// After a stop: the rest of a step's group (the programs the installer runs, which end once
// their own child has) may go on writing for a moment after the step itself ended; they are
// waited for, and killed when they take too long, so that what they wrote can be removed.
void endGroup(pid_t group) {
    for (int waitedMs = 0; groupRuns(group) && waitedMs < 2 * kStopGraceMs; waitedMs += 10) {
        if (waitedMs == kStopGraceMs) ::kill(-group, SIGKILL);
        ::usleep(10000);
    }
}

}  // namespace

void catchStops() {
    struct sigaction sa {};
    sa.sa_handler = onStop;
    sigemptyset(&sa.sa_mask);
    for (const int s : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(s, &sa, nullptr);
    // A file size limit makes the launcher's own writes fail, as a full disk does, instead of
    // ending it.
    ::signal(SIGXFSZ, SIG_IGN);
}

bool stopped() {
    return g_stopped != 0;
}

std::vector<std::string> environmentWith(const std::vector<std::string>& without,
                                         const std::vector<std::string>& extra) {
    std::vector<std::string> out;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        bool drop = false;
        for (const std::string& name : without)
            drop = drop || entry.compare(0, name.size() + 1, name + "=") == 0;
        for (const std::string& set : extra)
            drop = drop || entry.compare(0, set.find('=') + 1, set, 0, set.find('=') + 1) == 0;
        if (!drop) out.push_back(entry);
    }
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
}

int runStep(const std::vector<std::string>& argv, const std::string& folder,
            const std::vector<std::string>& env, std::string& output) {
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return -1;
    const pid_t pid = start(argv, folder, env, [&] {
        ::setpgid(0, 0);
        ::dup2(pipe[1], 1);
        ::dup2(pipe[1], 2);
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
    });
    ::close(pipe[1]);
    if (pid < 0) {
        ::close(pipe[0]);
        return -1;
    }
    ::setpgid(pid, pid);
    g_child = -pid;
    if (g_stopped) ::kill(-pid, SIGTERM);
    const int status = waitFor(pid, pipe[0], [&] {
        char buffer[4096];
        const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
        if (n > 0) output.append(buffer, static_cast<size_t>(n));
        return n > 0 || (n < 0 && errno == EINTR);
    });
    ::close(pipe[0]);
    if (g_stopped) endGroup(pid);
    return status;
}

int runSession(const std::vector<std::string>& argv, const std::string& folder,
               const std::vector<std::string>& env, int err_fd, int copy_fd) {
    int pipe[2] = {-1, -1};
    if (copy_fd >= 0 && ::pipe2(pipe, O_CLOEXEC) != 0) copy_fd = -1;
    const pid_t pid = start(argv, folder, env, [&] {
        if (copy_fd >= 0)
            ::dup2(pipe[1], 2);
        else if (err_fd >= 0)
            ::dup2(err_fd, 2);
    });
    if (copy_fd >= 0) ::close(pipe[1]);
    if (pid < 0) {
        if (copy_fd >= 0) ::close(pipe[0]);
        return -1;
    }
    g_child = pid;
    if (g_stopped) ::kill(pid, SIGTERM);
    if (copy_fd < 0) return waitFor(pid, -1, [] { return false; });
    // What the session writes goes on to this program's standard error and to `copy_fd`
    // until the session's first program ends (the window host, which has the pipe too, may
    // outlive it for a moment: what is there then is passed on, nothing is waited for).
    const auto pass = [&](bool wait) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
            if (n <= 0) return n == 0 || (errno != EINTR && errno != EAGAIN);
            if (::write(2, buffer, static_cast<size_t>(n)) < 0 ||
                ::write(copy_fd, buffer, static_cast<size_t>(n)) < 0) {
            }
            if (wait) return false;
        }
    };
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    bool open = true;
    while (ended >= 0 && !g_stopped) {
        pollfd p[2] = {{open ? pipe[0] : -1, POLLIN, 0}, {ended, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) continue;
        if (p[1].revents != 0) break;
        if (p[0].revents != 0 && pass(true)) open = false;
    }
    if (ended >= 0) ::close(ended);
    const int status = waitFor(pid, -1, [] { return false; });
    ::fcntl(pipe[0], F_SETFL, O_NONBLOCK);
    if (open) pass(false);
    ::close(pipe[0]);
    return status;
}

}  // namespace launcher
