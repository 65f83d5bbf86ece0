// A program run with every process it starts under ptrace, killed all at once at a chosen
// system call: the n-th one made by any of them, or the one a given number of calls after the
// first write of a given text. As a power cut or a kill comes, at any step of any child, but
// at a step a test can name and repeat. Header-only, so that any test can use it without
// linking anything.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_support {

struct KillAt {
    long call = 0;        // kill at the entry of this system call (from 1, over all processes)
    std::string written;  // or: once a write of these bytes has begun,
    long after = 0;       // this many calls later (0: that write itself is not made)
};

struct Traced {
    int exitCode = -1;   // of the first process; 1000 + the signal when killed
    long calls = 0;      // system calls entered by all processes
    long writtenAt = 0;  // the call that began the write of KillAt::written (0: none came)
    bool killed = false;
    std::string killedIn;  // the program (its file's name) whose call the kill came at
};

namespace syscall_kill_detail {

inline bool WriteHolds(pid_t pid, const __ptrace_syscall_info& info, const std::string& text) {
    if (text.empty() || info.entry.nr != SYS_write) return false;
    const size_t size = std::min<size_t>(info.entry.args[2], 1 << 16);
    std::string bytes(size, '\0');
    const iovec local{bytes.data(), size};
    const iovec remote{reinterpret_cast<void*>(info.entry.args[1]), size};
    const ssize_t n = ::process_vm_readv(pid, &local, 1, &remote, 1, 0);
    return n > 0 && bytes.substr(0, static_cast<size_t>(n)).find(text) != std::string::npos;
}

}  // namespace syscall_kill_detail

// Runs `argv` with the environment `env` in `cwd`, standard input from `in`, output and errors
// to `out` and `err`, and kills it and all its processes as `at` says.
inline Traced RunKilled(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                        const std::filesystem::path& cwd, const std::filesystem::path& in,
                        const std::filesystem::path& out, const std::filesystem::path& err,
                        const KillAt& at) {
    std::vector<char*> args, envp;
    std::vector<std::string> a = argv, e = env;
    for (auto& s : a) args.push_back(s.data());
    for (auto& s : e) envp.push_back(s.data());
    args.push_back(nullptr);
    envp.push_back(nullptr);
    const pid_t first = ::fork();
    if (first < 0) throw std::runtime_error("fork failed");
    if (first == 0) {
        const int i = ::open(in.c_str(), O_RDONLY);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int r = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A process group of its own, so that the kill reaches every process of the run, even
        // one whose birth has not been reported yet.
        if (i < 0 || o < 0 || r < 0 || ::chdir(cwd.c_str()) != 0 || ::setpgid(0, 0) != 0)
            ::_exit(126);
        ::dup2(i, 0), ::dup2(o, 1), ::dup2(r, 2);
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    Traced t;
    int status = 0;
    ::waitpid(first, &status, 0);  // stopped before exec
    ::ptrace(PTRACE_SETOPTIONS, first, nullptr,
             PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEFORK | PTRACE_O_TRACEVFORK |
                 PTRACE_O_TRACECLONE | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
    ::ptrace(PTRACE_SYSCALL, first, nullptr, nullptr);
    std::set<pid_t> alive = {first}, ended;
    long killAt = at.call > 0 ? at.call : -1;
    const auto killAll = [&] {
        t.killed = true;
        ::kill(-first, SIGKILL);
        for (const pid_t pid : alive) ::kill(pid, SIGKILL);
    };
    while (!alive.empty()) {
        const pid_t pid = ::waitpid(-1, &status, __WALL);
        if (pid < 0) break;
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            alive.erase(pid);
            ended.insert(pid);
            if (pid == first)
                t.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
            continue;
        }
        if (!WIFSTOPPED(status)) continue;
        alive.insert(pid);  // a new child may report before its parent's event
        const int sig = WSTOPSIG(status);
        if (sig == SIGTRAP && (status >> 16) != 0 && (status >> 16) != PTRACE_EVENT_EXEC) {
            // fork, vfork or clone: the new process is traced by the options already, and is
            // waited for (and killed) with the others.
            unsigned long child = 0;
            if (::ptrace(PTRACE_GETEVENTMSG, pid, nullptr, &child) == 0 &&
                ended.count(static_cast<pid_t>(child)) == 0)
                alive.insert(static_cast<pid_t>(child));
        }
        if (t.killed) {
            ::kill(pid, SIGKILL);
            ::ptrace(PTRACE_CONT, pid, nullptr, nullptr);
            continue;
        }
        int deliver = 0;
        if (sig == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) > 0 &&
                info.op == PTRACE_SYSCALL_INFO_ENTRY) {
                ++t.calls;
                if (t.writtenAt == 0 && syscall_kill_detail::WriteHolds(pid, info, at.written)) {
                    t.writtenAt = t.calls;
                    if (killAt < 0) killAt = t.calls + at.after;
                }
                if (t.calls == killAt) {
                    std::error_code error;
                    t.killedIn = std::filesystem::read_symlink(
                                     "/proc/" + std::to_string(pid) + "/exe", error)
                                     .filename()
                                     .string();
                    killAll();
                    continue;
                }
            }
        } else if (sig == SIGTRAP && (status >> 16) != 0) {
            // An event, seen to above.
        } else if (sig != SIGSTOP) {
            deliver = sig;
        }
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(deliver)));
    }
    return t;
}

}  // namespace test_support
