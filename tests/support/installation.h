// A menu installation in a temporary folder, and the built programs run on it as a user would:
// drive C: is <base>/C, the installation directory C:\ZB is <base>/C/ZB and the host working
// directory of a program; standard output, standard error and the trace land beside drive C.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/files.h"

namespace zbtest {

namespace fs = std::filesystem;

struct RunResult {
    int exitCode = -1;
    std::string out;  // standard output, line ends as written
    std::string err;
};

// Splits DOS text at CR LF (a lone LF ends a line too); a last line without a line end counts.
inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += text[i];
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// An icon code as the files write it: two upper-case hexadecimal digits (26 -> "1A").
inline std::string hex2(int code) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return {kHex[code / 16 % 16], kHex[code % 16]};
}

inline std::string joinDosLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Starts the host program argv[0] with exactly the environment `env`, the host working
// directory `cwd`, standard input from the file `in` and standard output and error into the
// files `out` and `err`.
inline pid_t spawnProgram(std::vector<std::string> argStrings, std::vector<std::string> envStrings,
                          const fs::path& cwd, const fs::path& in, const fs::path& out,
                          const fs::path& err) {
    std::vector<char*> argv, envp;
    for (auto& s : argStrings) argv.push_back(s.data());
    for (auto& s : envStrings) envp.push_back(s.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, argStrings[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start " + argStrings[0]);
    return pid;
}

// Waits for a started program and reads what it wrote; a program killed by a signal gives
// 1000 + the signal.
inline RunResult waitProgram(pid_t pid, const fs::path& out, const fs::path& err) {
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    result.out = readHostFile(out);
    result.err = readHostFile(err);
    return result;
}

class Installation {
  public:
    Installation() { fs::create_directories(dir()); }

    fs::path drive() const { return base_ / "C"; }
    fs::path dir() const { return drive() / "ZB"; }
    fs::path tracePath() const { return base_ / "trace.txt"; }

    // Files of the installation directory (or of any folder given as a host path).
    void writeLines(const std::string& name, const std::vector<std::string>& lines) const {
        writeBytes(name, joinDosLines(lines));
    }
    void writeBytes(const std::string& name, const std::string& bytes) const {
        writeHostFile(at(name), bytes);
    }
    std::string readBytes(const std::string& name) const { return readHostFile(at(name)); }
    std::vector<std::string> readLines(const std::string& name) const {
        return splitLines(readBytes(name));
    }
    bool exists(const std::string& name) const { return fs::exists(at(name)); }
    void remove(const std::string& name) const { fs::remove(at(name)); }

    // The DOS attributes the DOS layer keeps for a file ("" when none are recorded).
    std::string dosAttributes(const std::string& name) const { return dosAttributesOf(at(name)); }
    void setDosAttributes(const std::string& name, const std::string& value) const {
        if (setxattr(at(name).c_str(), "user.DOSATTRIB", value.data(), value.size(), 0) != 0) {
            throw std::runtime_error("cannot set attributes of " + name);
        }
    }

    std::string trace() const { return readHostFile(tracePath()); }
    void clearTrace() const { fs::remove(tracePath()); }

    // A program started and not yet waited for; its output goes to files named by `tag`.
    struct Started {
        pid_t pid = 0;
        fs::path outPath, errPath;
    };

    // Starts build/bin/<program> with `args` (each one argument), headless, with the host
    // working directory `cwd` (default: the installation directory). Programs started with
    // different tags may run at the same time.
    Started start(const std::string& program, const std::vector<std::string>& args = {},
                  const fs::path& cwd = {}, const std::string& tag = "") const {
        const std::string path = std::string(ZB_BIN_DIR) + "/" + program;
        Started started{0, base_ / ("stdout" + tag + ".txt"), base_ / ("stderr" + tag + ".txt")};
        const std::string workDir = (cwd.empty() ? dir() : cwd).string();

        std::vector<std::string> argStrings{path};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        // An empty script: time is virtual (delays and beeps cost no wall time) and a program
        // that waits for a key ends at once instead of hanging. Session files go beside drive C.
        const fs::path script = base_ / "script.txt";
        if (!fs::exists(script)) std::ofstream(script).flush();
        std::vector<std::string> envStrings{"ZB_DRIVE_C=" + drive().string(),
                                            "ZB_VIDEO=headless",
                                            "ZB_SCRIPT=" + script.string(),
                                            "ZB_TRACE=" + tracePath().string(),
                                            "ZB_CLOCK=1994-06-01 12:00:00",
                                            "TMPDIR=" + base_.string(),
                                            "PATH=/usr/bin:/bin"};
        started.pid = spawnProgram(std::move(argStrings), std::move(envStrings), workDir,
                                   "/dev/null", started.outPath, started.errPath);
        return started;
    }
    // Waits for a started program.
    RunResult finish(const Started& started) const {
        return waitProgram(started.pid, started.outPath, started.errPath);
    }
    RunResult run(const std::string& program, const std::vector<std::string>& args = {},
                  const fs::path& cwd = {}) const {
        return finish(start(program, args, cwd));
    }

  private:
    fs::path at(const std::string& name) const {
        const fs::path p(name);
        return p.is_absolute() ? p : dir() / p;
    }

    TempFolder folder_{"zbtest"};
    const fs::path base_ = folder_.path();
};

// Counts the lines of `text` that begin with `prefix`.
inline int countLinesStartingWith(const std::string& text, const std::string& prefix) {
    int count = 0;
    for (const std::string& line : splitLines(text)) {
        if (line.compare(0, prefix.size(), prefix) == 0) ++count;
    }
    return count;
}

}  // namespace zbtest
