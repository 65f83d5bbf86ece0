// Detached starts of host programs (see detach.h).
#include "platform/command/detach.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

namespace command::host {
namespace {

constexpr off_t kLogLimitBytes = 1 << 20;

// What the watcher tells the processor.
struct Report {
    int outcome = 0;  // Detached::Outcome
    int error = 0, inFolder = 0, exitCode = 0, signal = 0;
};

// What the program's own process tells the watcher when it cannot load the program.
struct LoadFailure {
    int error = 0, inFolder = 0;
};

void writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        size -= static_cast<size_t>(n);
    }
}

ssize_t readAll(int fd, void* data, size_t size) {
    char* p = static_cast<char*>(data);
    size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, p + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// Every descriptor above standard error but `keep` goes: the program must not hold the
// session's channel, its frame or a batch file open.
void closeInherited(int keep) {
    const int highest = static_cast<int>(::sysconf(_SC_OPEN_MAX));
    if (keep > 3) ::close_range(3, static_cast<unsigned>(keep - 1), 0);
    if (::close_range(static_cast<unsigned>(keep + 1), ~0u, 0) != 0)
        for (int fd = keep + 1; fd < highest; ++fd) ::close(fd);
}

// In the program's own process: a new session, the signals as a fresh process has them,
// the descriptors, the folder, the program.
[[noreturn]] void becomeProgram(const std::string& program, char* const* argv, char* const* env,
                                const std::string& folder, int logFd, int report) {
    ::setsid();
    for (int s = 1; s < NSIG; ++s) ::signal(s, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(logFd >= 0 ? logFd : null, 1);
    ::dup2(logFd >= 0 ? logFd : null, 2);
    if (null > 2) ::close(null);
    closeInherited(report);
    LoadFailure failure;
    if (::chdir(folder.c_str()) != 0) {
        failure = {errno, 1};
    } else {
        ::execve(program.c_str(), argv, env);
        failure = {errno, 0};
    }
    writeAll(report, &failure, sizeof failure);
    ::_exit(127);
}

int64_t nowMs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// In the watcher: starts the program, watches it for `watchMs` and reports.
[[noreturn]] void watch(const std::string& program, char* const* argv, char* const* env,
                        const std::string& folder, int logFd, int watchMs, int out) {
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    ::sigprocmask(SIG_BLOCK, &child, nullptr);
    Report report;
    int load[2];
    if (::pipe2(load, O_CLOEXEC) != 0) {
        report = {int(Detached::Outcome::kNotStarted), errno, 0, 0, 0};
        writeAll(out, &report, sizeof report);
        ::_exit(0);
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(load[0]);
        ::close(out);
        becomeProgram(program, argv, env, folder, logFd, load[1]);
    }
    ::close(load[1]);
    LoadFailure failure;
    if (pid < 0) {
        report = {int(Detached::Outcome::kNotStarted), errno, 0, 0, 0};
    } else if (readAll(load[0], &failure, sizeof failure) == sizeof failure) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        report = {int(Detached::Outcome::kNotStarted), failure.error, failure.inFolder, 0, 0};
    } else {
        const int64_t end = nowMs() + watchMs;
        for (;;) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                if (WIFSIGNALED(status))
                    report = {int(Detached::Outcome::kFailed), 0, 0, 0, WTERMSIG(status)};
                else if (WEXITSTATUS(status) != 0)
                    report = {int(Detached::Outcome::kFailed), 0, 0, WEXITSTATUS(status), 0};
                break;  // a program that handed its work on and ended well is running
            }
            const int64_t left = end - nowMs();
            if (left <= 0) break;
            const timespec wait{time_t(left / 1000), long(left % 1000) * 1000000};
            ::sigtimedwait(&child, nullptr, &wait);
        }
    }
    writeAll(out, &report, sizeof report);
    ::_exit(0);
}

std::vector<char*> pointers(const std::vector<std::string>& list) {
    std::vector<char*> out;
    for (const std::string& s : list) out.push_back(const_cast<char*>(s.c_str()));
    out.push_back(nullptr);
    return out;
}

}  // namespace

Detached startDetached(const std::string& program, const std::vector<std::string>& argv,
                       const std::vector<std::string>& env, const std::string& folder, int logFd,
                       int watchMs) {
    const std::vector<char*> av = pointers(argv), ev = pointers(env);
    Detached result;
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        result.outcome = Detached::Outcome::kNotStarted;
        result.error = errno;
        return result;
    }
    const pid_t watcher = ::fork();
    if (watcher == 0) {
        ::close(report[0]);
        watch(program, av.data(), ev.data(), folder, logFd, watchMs, report[1]);
    }
    ::close(report[1]);
    Report r;
    const bool heard =
        watcher > 0 && readAll(report[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r);
    ::close(report[0]);
    if (watcher > 0)
        while (::waitpid(watcher, nullptr, 0) < 0 && errno == EINTR) {
        }
    if (!heard) {
        result.outcome = Detached::Outcome::kNotStarted;
        result.error = watcher < 0 ? errno : EAGAIN;
        return result;
    }
    result.outcome = static_cast<Detached::Outcome>(r.outcome);
    result.error = r.error;
    result.inFolder = r.inFolder != 0;
    result.exitCode = r.exitCode;
    result.signal = r.signal;
    return result;
}

namespace {

// zbstartup, beside this program.
std::string startupHelper() {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "";
    std::string path(self, static_cast<size_t>(n));
    path = path.substr(0, path.rfind('/') + 1) + "zbstartup";
    return ::access(path.c_str(), X_OK) == 0 ? path : "";
}

// Runs the helper with `args`; the first line it prints, "" when it failed.
std::string runHelper(const std::vector<std::string>& args) {
    const std::string helper = startupHelper();
    const char* display = std::getenv("DISPLAY");
    if (helper.empty() || display == nullptr || *display == 0) return "";
    std::vector<std::string> argv{helper};
    argv.insert(argv.end(), args.begin(), args.end());
    const std::vector<char*> av = pointers(argv);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return "";
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(out[1], 1);
        ::dup2(null, 2);
        ::execv(helper.c_str(), av.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; pid > 0 && (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (pid <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
    return text.substr(0, text.find('\n'));
}

}  // namespace

std::string announceStart(const std::string& name, const std::string& program,
                          const std::string& wmClass) {
    std::vector<std::string> args{"new", name, program};
    if (!wmClass.empty()) args.push_back(wmClass);
    return runHelper(args);
}

void withdrawStart(const std::string& id) {
    if (!id.empty()) (void)runHelper({"remove", id});
}

int openProgramLog(std::string& path) {
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    std::string folder;
    if (state != nullptr && state[0] == '/')
        folder = state;
    else
        folder = std::string(home != nullptr ? home : "") + "/.local/state";
    // The folders on the way, as mkdir -p makes them, private to the user.
    for (size_t slash = 1; slash != std::string::npos;) {
        slash = folder.find('/', slash + 1);
        ::mkdir(folder.substr(0, slash).c_str(), 0700);
    }
    folder += "/zenobar";
    ::mkdir(folder.c_str(), 0700);
    path = folder + "/programs.log";
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && st.st_size > kLogLimitBytes)
        ::rename(path.c_str(), (path + ".1").c_str());
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0600);
}

}  // namespace command::host
