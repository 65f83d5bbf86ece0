// ZBINST from the built distribution disk, run as a user runs it: drive A: is build/disk,
// drives C: and D: are temporary folders, the answers come on standard input, and the
// installation is read back as a tree of names, bytes and DOS attributes.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/installation.h"
#include "tests/support/programs.h"
#include "tests/support/syscall_kill.h"

namespace zbinst_test {

namespace fs = std::filesystem;
using zbtest::RunResult;

inline std::string ReadHost(const fs::path& path) {
    return zbtest::readHostFile(path);
}
inline void WriteHost(const fs::path& path, const std::string& bytes) {
    zbtest::writeHostFile(path, bytes);
}

struct FileState {
    std::string bytes, attributes;
    bool operator==(const FileState&) const = default;
};
using Tree = std::map<std::string, FileState>;

// Every file of a folder (no sub-folders are expected in an installation). A file without
// recorded attributes is an archive file, as the DOS layer reads it.
inline Tree ReadTree(const fs::path& dir) {
    Tree tree;
    for (const auto& e : fs::directory_iterator(dir))
        tree[e.path().filename().string()] = {
            e.is_directory() ? "<dir>" : ReadHost(e.path()),
            zbtest::dosAttributesOf(e.path()).empty() ? "0x20" : zbtest::dosAttributesOf(e.path())};
    return tree;
}

// The names in which two trees differ, for a readable failure.
inline std::string TreeDifference(const Tree& got, const Tree& want) {
    std::string text;
    for (const auto& [name, state] : want) {
        const auto it = got.find(name);
        if (it == got.end())
            text += " missing " + name;
        else if (!(it->second == state))
            text += " differs " + name + " (attributes '" + it->second.attributes + "' want '" +
                    state.attributes + "')";
    }
    for (const auto& [name, state] : got)
        if (!want.count(name)) text += " extra " + name;
    return text;
}

// `want` appear among the lines of `out` in this order (other lines, the children's, between).
inline ::testing::AssertionResult InOrder(const std::string& out,
                                          const std::vector<std::string>& want) {
    size_t at = 0;
    for (const std::string& line : zbtest::splitLines(out))
        if (at < want.size() && line == want[at]) ++at;
    if (at == want.size()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "missing \"" << want[at] << "\" in:\n" << out;
}

// A ZIP archive of stored members, written byte by byte so that any member name can be given.
inline std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& members) {
    auto u16 = [](size_t v) { return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)}; };
    auto u32 = [&](size_t v) { return u16(v & 0xFFFF) + u16((v >> 16) & 0xFFFF); };
    std::string local, central;
    for (const auto& [name, data] : members) {
        const size_t crc =
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
        const std::string common = u16(0) + u16(0) + u16(0) + u16(0x21) + u32(crc) +
                                   u32(data.size()) + u32(data.size()) + u16(name.size()) + u16(0);
        central += u32(0x02014b50) + u16(10) + u16(10) + common + u16(0) + u16(0) + u16(0) +
                   u32(0) + u32(local.size()) + name;
        local += u32(0x04034b50) + u16(10) + common + name + data;
    }
    return local + central + u32(0x06054b50) + u16(0) + u16(0) + u16(members.size()) +
           u16(members.size()) + u32(central.size()) + u32(local.size()) + u16(0);
}

const fs::path kDisk = fs::path(ZB_BIN_DIR) / ".." / "disk";
const fs::path kStage = fs::path(ZB_BIN_DIR) / ".." / "disk-stage";

const fs::path kBin = ZB_BIN_DIR;

inline std::string Shell(char display) {
    return display == 'G' ? "ZB_G" : display == 'H' ? "ZB_H" : "ZB_C";
}

// What a complete installation for `display` holds: the programs' stubs, the pictures and
// data files as the disk generator wrote them, and the installer's ZB.BAT.
inline Tree ExpectedTree(char display,
                         const std::string& drive = "C:", const std::string& dir = "\\ZB") {
    Tree t;
    auto program = [&](const std::string& built, const std::string& name) {
        if (fs::exists(kBin / built)) t[name] = {test_support::programStub(built), "0x20"};
    };
    std::string shell = Shell(display);
    std::transform(shell.begin(), shell.end(), shell.begin(), ::tolower);
    program(shell, Shell(display) + ".EXE");
    for (const char* p : {"zbadd", "zbdel", "zbcmd", "chkzb", "zbhidden", "zbedit"}) {
        std::string name = p;
        std::transform(name.begin(), name.end(), name.begin(), ::toupper);
        program(p, name + ".EXE");
    }
    const std::string d(1, display);
    auto staged = [&](const std::string& from, const std::string& name) {
        t[name] = {ReadHost(kStage / from), "0x20"};
    };
    for (const char* ext : {".APP", ".SUB", ".CUR", ".LGO"})
        staged("ZB_" + d + ext, "ZB_" + d + ext);
    for (const auto& e : fs::directory_iterator(kStage)) {
        const std::string name = e.path().filename().string();
        if (name.size() == 8 && name.substr(3) == d + ".ICN") staged(name, name);
    }
    for (const char* name : {"ZBHELP.DAT", "ZB.CMD", "ZBFREE.DAT"}) staged(name, name);
    staged("ZB_" + d + ".USR", "ZB.USR");
    const std::string pages = display == 'G' ? "_G.DAT" : ".DAT";
    staged("ZB01" + pages, "ZB01.DAT");
    staged("ZB02" + pages, "ZB02.DAT");
    t["ZB.BAT"] = {zbtest::joinDosLines(test_support::installerBatchLines(display, drive, dir)),
                   "0x20"};
    return t;
}

class Drives {
  public:
    Drives() {
        fs::create_directories(c());
        fs::create_directories(d());
    }

    fs::path base() const { return base_; }
    fs::path c() const { return base_ / "C"; }
    fs::path d() const { return base_ / "D"; }
    fs::path zb() const { return c() / "ZB"; }

    // Runs `program` (a host path; default ZBINST, the program the disk's ZBINST.EXE names) with
    // `args`, the answers on standard input one a line, drive C's root as the working directory, A:
    // the disk.
    RunResult run(const std::vector<std::string>& answers,
                  const std::vector<std::string>& args = {},
                  const std::string& program = (kBin / "zbinst").string(), const fs::path& cwd = {},
                  const std::string& diskDir = kDisk.string()) const {
        std::vector<std::string> argStrings{program};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        const pid_t pid =
            zbtest::spawnProgram(std::move(argStrings), environment(answers, diskDir),
                                 (cwd.empty() ? c() : cwd).string(), base_ / "answers.txt",
                                 base_ / "stdout.txt", base_ / "stderr.txt");
        return zbtest::waitProgram(pid, base_ / "stdout.txt", base_ / "stderr.txt");
    }

    // ZBINST as run(), with every process it starts, killed as `at` says (see syscall_kill.h);
    // what it wrote is in out().
    test_support::Traced runKilled(const std::vector<std::string>& answers,
                                   const std::vector<std::string>& args,
                                   const test_support::KillAt& at) const {
        std::vector<std::string> argStrings{(kBin / "zbinst").string()};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        return test_support::RunKilled(argStrings, environment(answers, kDisk.string()), c(),
                                       base_ / "answers.txt", base_ / "stdout.txt",
                                       base_ / "stderr.txt", at);
    }
    std::string out() const { return ReadHost(base_ / "stdout.txt"); }

    // A built program (build/bin) run in the installation directory `dir`.
    RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const fs::path& dir) const {
        return run({}, args, (fs::path(ZB_BIN_DIR) / program).string(), dir);
    }

    // CHKZB's verdict on the installation in `dir`, and whether its shell starts and ends
    // (255) on it through ZB.BAT.
    std::string checkerVerdict(const fs::path& dir) const {
        const auto lines =
            zbtest::splitLines(run({}, {"/C", "CHKZB"}, (kBin / "zbcmd").string(), dir).out);
        return lines.empty() ? "" : lines.back();
    }
    bool shellStartsAndEnds(const fs::path& dir, const std::string& shellTrace) const {
        WriteHost(base_ / "script.txt", "wait 100\nkey Alt+Q\n");
        fs::remove(base_ / "trace.txt");
        run({}, {"/C", "ZBCMD", "ZB.BAT"}, (kBin / "zbcmd").string(), dir);
        fs::remove(base_ / "script.txt");
        const std::string trace = ReadHost(base_ / "trace.txt");
        return trace.find("start " + shellTrace) != std::string::npos &&
               trace.find("end " + shellTrace.substr(0, 4) + " 255") != std::string::npos;
    }

  private:
    // The answers written for standard input, and the environment of a run.
    std::vector<std::string> environment(const std::vector<std::string>& answers,
                                         const std::string& diskDir) const {
        std::string input;
        for (const std::string& a : answers) input += a + "\r\n";
        WriteHost(base_ / "answers.txt", input);
        // A headless script only for the shell's session: with one, text programs would read
        // their keys from it instead of standard input.
        const fs::path script = base_ / "script.txt";
        std::vector<std::string> envStrings{"ZB_DRIVE_A=" + diskDir,
                                            "ZB_DRIVE_C=" + c().string(),
                                            "ZB_DRIVE_D=" + d().string(),
                                            "ZB_VIDEO=headless",
                                            "ZB_TRACE=" + (base_ / "trace.txt").string(),
                                            "ZB_CLOCK=1994-06-01 12:00:00",
                                            "TMPDIR=" + base_.string(),
                                            "PATH=/usr/bin:/bin"};
        if (fs::exists(script)) envStrings.push_back("ZB_SCRIPT=" + script.string());
        return envStrings;
    }

    zbtest::TempFolder folder_{"zbinst"};
    const fs::path base_ = folder_.path();
};

// ---- Older installations, as the versions before wrote them -------------------------------

inline void Lines(const fs::path& path, const std::vector<std::string>& lines) {
    WriteHost(path, zbtest::joinDosLines(lines));
}
inline std::vector<std::string> Lines(const fs::path& path) {
    return zbtest::splitLines(ReadHost(path));
}

// `width` slot characters, "X" at the codes given.
inline std::string Slots(std::initializer_list<int> used, int width) {
    std::string line(static_cast<size_t>(width), '0');
    for (int code : used) line[static_cast<size_t>(code - 1)] = 'X';
    return line;
}

// A 2.1 installation in C:\ZB for EGA: root page with a sub-menu (page 10, which holds page
// 16), batch icons 12 and 16 (in page 10), the logo editor 01, resident R01 and P12.
inline void Write21(const Drives& drives, bool damaged = false) {
    const fs::path zb = drives.zb();
    fs::create_directories(zb);
    Lines(zb / "ZBFREE.DAT", {Slots({1, 12}, 99), Slots({1, 12, 16}, 99),
                              damaged ? Slots({1, 5, 10, 16}, 99) : Slots({1, 10, 16}, 99)});
    Lines(zb / "ZB01.DAT", {"AT100N", "S10S", "Tools", "",     "",     "B01S", "Logo", "editor",
                            "",       "B12S", "Dir",   "",     "",     "0",    "",     "R01S",
                            "Quit",   "",     "",      "P12S", "Echo", "",     ""});
    Lines(zb / "ZB10.DAT",
          {"S01S", "Go to", "previous", "menu", "S16S", "More", "", "", "B16S", "Version", "", ""});
    Lines(zb / "ZB16.DAT", {"S10S", "Go to", "previous", "menu"});
    Lines(zb / "ZB.CMD", {":R01", "&quit", ":P12", "&echo %1", ":"});
    std::vector<std::string> usr = {":B01", "editlogo", ":B12", "dir",     ":B16", "ver",
                                    ":R01", "quit",     ":P12", "echo %1", ":"};
    if (damaged) usr.insert(usr.begin() + 4, {":B12", "dir /w"});
    Lines(zb / "ZB.USR", usr);
    std::vector<std::string> bat = {":top",
                                    "echo off",
                                    "cls",
                                    "cd \\zb",
                                    "zb_c E",
                                    "if errorlevel 99 goto ZB99",
                                    "if errorlevel 16 goto ZB16:",
                                    "if errorlevel 12 goto ZB12",
                                    "if errorlevel 1 goto ZB01",
                                    "goto ZB99",
                                    ":ZB01",
                                    "cd \\zb",
                                    "editlogo",
                                    "goto top",
                                    ":ZB12",
                                    "dir",
                                    "goto top",
                                    ":ZB16",
                                    "ver",
                                    "goto top",
                                    ":ZB99",
                                    "cd \\"};
    if (damaged) bat.erase(bat.begin() + 9);  // no "goto ZB99"
    Lines(drives.c() / "ZB.BAT", bat);
    for (const char* picture : {"B12E.ICN", "S10E.ICN", "S16E.ICN", "R01E.ICN", "P12E.ICN"})
        WriteHost(zb / picture, picture);
}

// A 2.2 installation for `display`: the complete 2.3 installation with 2.2's root page and
// sub-menu (entries without the one-key letter).
inline void Write22(const Drives& drives, char display) {
    ASSERT_EQ(drives.run({"", "", "N", ""}, {std::string(1, display)}).exitCode, 0);
    Lines(drives.zb() / "ZB01.DAT", {"AT100N220", "S02S", "Programs", "", "", "B01S", "Logo",
                                     "editor", "", "", "R01SA12", "Quit", "ZENOBAR", ""});
    Lines(drives.zb() / "ZB02.DAT",
          {"S01S", "Go to", "previous", "menu", "0", "R02SM", "Terminal", "", ""});
}

}  // namespace zbinst_test
