// Fixture installations for the icon tools: a temporary folder with drive C (and more drives
// on request) holding the installation directory C:\ZB, and the built programs run there as
// the shell runs them, with the installation directory as working directory.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/installation.h"

namespace tooltest {

namespace fs = std::filesystem;

using Lines = std::vector<std::string>;

struct Run {
    int code = -1;    // exit code; 1000 + signal when killed
    std::string out;  // standard output as written
};

class ToolFixture {
  public:
    ToolFixture() {
        addDrive('C');
        fs::create_directories(dir());
    }

    fs::path drive(char letter) const { return base_ / std::string(1, letter); }
    fs::path dir() const { return drive('C') / "ZB"; }
    void addDrive(char letter) {
        fs::create_directories(drive(letter));
        drives_[letter] = drive(letter);
    }
    // A folder below a drive, e.g. mkdir('C', "UTIL").
    fs::path mkdir(char letter, const std::string& sub) const {
        fs::create_directories(drive(letter) / sub);
        return drive(letter) / sub;
    }

    // Files by host path, or by name in the installation directory.
    fs::path at(const fs::path& name) const { return name.is_absolute() ? name : dir() / name; }
    void write(const fs::path& name, const Lines& lines) const {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        writeBytes(name, text);
    }
    void writeBytes(const fs::path& name, const std::string& bytes) const {
        zbtest::writeHostFile(at(name), bytes);
    }
    std::string bytes(const fs::path& name) const { return zbtest::readHostFile(at(name)); }
    // The file's lines, which must all end in CR LF (a file without any gives {}).
    Lines read(const fs::path& name) const {
        Lines lines;
        const std::string text = bytes(name);
        size_t from = 0;
        for (size_t end; (end = text.find("\r\n", from)) != std::string::npos; from = end + 2) {
            lines.push_back(text.substr(from, end - from));
        }
        if (from != text.size()) lines.push_back("<no CR LF>" + text.substr(from));
        return lines;
    }
    bool exists(const fs::path& name) const { return fs::exists(at(name)); }
    // The names in the installation directory, sorted.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir())) {
            found.push_back(entry.path().filename().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // Starts build/bin/<program> with its arguments in the installation directory; standard
    // output goes to a file beside the drives.
    pid_t start(const std::string& program, const Lines& args) const {
        const std::string path = std::string(ZB_BIN_DIR) + "/" + program;
        Lines argStrings{path};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        Lines envStrings{"ZB_VIDEO=headless", "PATH=/usr/bin:/bin"};
        for (const auto& [letter, folder] : drives_) {
            envStrings.push_back(std::string("ZB_DRIVE_") + letter + "=" + folder.string());
        }
        return zbtest::spawnProgram(std::move(argStrings), std::move(envStrings), dir(),
                                    "/dev/null", outPath(), "/dev/null");
    }
    Run finish(pid_t pid) const {
        const zbtest::RunResult result = zbtest::waitProgram(pid, outPath(), "/dev/null");
        return {result.exitCode, result.out};
    }
    Run run(const std::string& program, const Lines& args) const {
        return finish(start(program, args));
    }
    // Runs the program on a disk that takes no file beyond `bytes` bytes: a write past it
    // fails as a write to a full disk does.
    Run runOnFullDisk(const std::string& program, const Lines& args, rlim_t bytes) const {
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        const rlimit small{bytes, old.rlim_max};
        // The child inherits the limit and the ignored signal, and gets EFBIG from write().
        const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &small);
        const pid_t pid = start(program, args);
        setrlimit(RLIMIT_FSIZE, &old);
        signal(SIGXFSZ, oldHandler);
        return finish(pid);
    }

  private:
    fs::path outPath() const { return base_ / "stdout.txt"; }
    zbtest::TempFolder folder_{"zbtools"};
    const fs::path base_ = folder_.path();
    std::map<char, fs::path> drives_;
};

inline Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A slot-table line of 254 characters with the codes in `used` marked "X".
inline std::string slots(const std::vector<int>& used) {
    std::string line(254, '0');
    for (int code : used) line[code - 1] = 'X';
    return line;
}

// The ZB.BAT loop head of an EGA installation in C:\ZB.
inline Lines batchHead() {
    return {":top", "echo off", "cls", "C:", "cd \\ZB", "zb_c E", "if errorlevel 255 goto ZBFF"};
}

}  // namespace tooltest
