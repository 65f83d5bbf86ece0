// Test fixture: a temporary folder as drive C (more drives on request), files written into
// it, and zbcmd run there as a user runs it, with its output, exit code and a time-out.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace zbtest {

namespace fs = std::filesystem;

struct Result {
    std::string out;
    int code = -1;
};

inline std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

class DosFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(base_ / "C");
        drives_.push_back({'C', base_ / "C"});
    }

    fs::path drive(char letter) {
        for (auto& [l, p] : drives_)
            if (l == letter) return p;
        fs::path p = base_ / std::string(1, letter);
        fs::create_directories(p);
        drives_.push_back({letter, p});
        return p;
    }
    fs::path c(const std::string& rel = "") { return rel.empty() ? drive('C') : drive('C') / rel; }

    void write(const fs::path& file, const std::string& content) { writeHostFile(file, content); }
    std::string read(const fs::path& file) { return readHostFile(file); }
    // The stand-in program of this folder's tests, installed under a DOS name.
    void installStandin(const fs::path& file) {
        fs::create_directories(file.parent_path());
        fs::copy_file(fs::path(ZB_TEST_BIN_DIR) / "zbcmd_standin", file,
                      fs::copy_options::overwrite_existing);
    }

    // Runs zbcmd with `args` in host folder `cwd` (default: drive C's root), `input` on
    // standard input; ends it after `timeoutSec` seconds (exit code 124 then).
    Result run(const std::string& args, const std::string& input = "", fs::path cwd = {},
               int timeoutSec = 20) {
        if (cwd.empty()) cwd = c();
        const fs::path in = base_ / "stdin.txt", out = base_ / "stdout.txt";
        write(in, input);
        std::string cmd = "cd " + quote(cwd.string()) + " && env -u ZB_CMDLINE";
        for (auto& [l, p] : drives_)
            cmd += " ZB_DRIVE_" + std::string(1, l) + "=" + quote(p.string());
        for (const std::string& e : env_) cmd += " " + quote(e);
        cmd += " timeout -s KILL " + std::to_string(timeoutSec) + " " +
               quote(std::string(ZB_BIN_DIR) + "/zbcmd") + (args.empty() ? "" : " " + quote(args)) +
               " < " + quote(in.string()) + " > " + quote(out.string()) + " 2>&1";
        const int status = std::system(cmd.c_str());
        Result r;
        r.out = read(out);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }

    // Runs `body` as C:\T.BAT with `args`; echo is off unless the body turns it on.
    Result runBatch(const std::string& body, const std::string& args = "") {
        write(c("T.BAT"), "@echo off\r\n" + body);
        return run("T.BAT" + (args.empty() ? "" : " " + args));
    }

    TempFolder folder_{"zbcmd-test"};
    const fs::path base_ = folder_.path();
    std::vector<std::pair<char, fs::path>> drives_;
    std::vector<std::string> env_;  // NAME=value for every run, e.g. a headless script
};

// Lines of a DOS text (CR LF or LF), for comparisons.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : text) {
        if (ch == '\n') {
            out.push_back(cur);
            cur.clear();
        } else if (ch != '\r') {
            cur += ch;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

}  // namespace zbtest
