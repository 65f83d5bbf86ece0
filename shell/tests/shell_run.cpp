#include "shell/tests/shell_run.h"
#include "tests/support/programs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace shell_test {
namespace fs = std::filesystem;

namespace {

std::string DosToHost(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

// The bounding box of the pixels of a `width` x `height` screen where `selected(x, y)` holds.
template <typename Selected>
Box BoxWhere(int width, int height, const Selected& selected) {
    Box box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (selected(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

}  // namespace

std::vector<std::string> Result::lines(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& line : trace)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

Installation::Installation() {
    fs::create_directories(dir_.path() / "C" / "ZB");
}

std::string Installation::hostPath(const std::string& name) const {
    return (dir_.path() / "C" / "ZB" / DosToHost(name)).string();
}

void Installation::write(const std::string& name, const std::vector<std::string>& lines) const {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    std::ofstream(hostPath(name), std::ios::binary) << text;
}

void Installation::writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream(hostPath(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

std::string Installation::read(const std::string& name) const {
    return console_test::slurp(hostPath(name));
}

void Installation::page(const std::string& code, const std::vector<Position>& positions,
                        const std::string& settings) const {
    std::vector<std::string> lines;
    if (code == "01") lines.push_back(settings + "230");
    for (const Position& p : positions) {
        lines.push_back(p.entry);
        if (p.entry != "0") lines.insert(lines.end(), {p.l1, p.l2, p.l3});
    }
    write("ZB" + code + ".DAT", lines);
}

void Installation::installProbe() const {
    const fs::path bin = dir_.path() / "C" / "BIN";
    fs::create_directories(bin);
    fs::copy_file(std::string(ZB_TEST_BIN_DIR) + "/shell_probe", bin / "PROBE.EXE",
                  fs::copy_options::overwrite_existing);
}

void Installation::makeDir(const std::string& dosPath) const {
    fs::create_directories(dir_.path() / "C" / DosToHost(dosPath.substr(3)));
}

void Installation::installDefault(char display) const {
    const std::string command =
        test_support::makeInstallCommand(dir_.path() / "C", std::string(1, display)) +
        " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

void Installation::installMenu(char display) const {
    installDefault(display);
    fs::remove(hostPath("ZBEDIT.EXE"));
    // The disk's pictures go too: the shell draws its own plain ones, so that the snapshots
    // show the shell's screens whatever the disk's pictures look like.
    for (const auto& entry : fs::directory_iterator(hostPath(""))) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".APP" || ext == ".SUB" || ext == ".CUR" || ext == ".LGO" || ext == ".ICN")
            fs::remove(entry.path());
    }
    const std::string d(1, display);
    write("ZB.BAT", {":top",
                     "echo off",
                     "cls",
                     "C:",
                     "cd \\ZB",
                     test_support::shellCommand(display),
                     "if errorlevel 255 goto ZBFF",
                     "if errorlevel 2 goto ZB02",
                     "if errorlevel 1 goto ZB01",
                     "goto ZBFF",
                     ":ZB01",
                     "cd \\ZB",
                     "zbedit " + d,
                     "goto top",
                     ":ZB02",
                     "chkzb",
                     "pause",
                     "goto top",
                     ":ZBFF",
                     "cd \\"});
    write("ZB.USR", {":B01", "cd \\ZB", "zbedit " + d, ":B02", "chkzb", "pause", ":R01", "quit",
                     ":R02", "dir", ":R03", "dir /w", ":R04", "ver", ":"});
    write("ZB.CMD", {":R01", "&quit", ":R02", "&dir", ":R03", "&dir /w", ":R04", "&ver", ":"});
    write("ZBFREE.DAT", {"XXXX" + std::string(250, '0'), "XX" + std::string(252, '0'),
                         "XX" + std::string(252, '0')});
    page("01", {{"S02SP", "Programs"},
                {"B01S", "Logo", "editor"},
                {"B02SC", "Check", "menus"},
                {"R01SQ", "Quit", "ZENOBAR"}});
    page("02", {{"S01S", "Go to", "previous", "menu"},
                {"R02ST", "Terminal"},
                {"R03SF", "Files"},
                {"R04SE", "Text", "editor"}});
}

std::string Installation::check() const {
    return run("chkzb", {}, {}).out;
}

bool Installation::exists(const std::string& name) const {
    return fs::exists(hostPath(name));
}

Result Installation::run(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& script, const std::string& clock) const {
    std::vector<std::string> argv = {std::string(ZB_BIN_DIR) + "/" + program};
    argv.insert(argv.end(), args.begin(), args.end());
    return {console_test::runHeadless(dir_, argv, script, clock, hostPath(""))};
}

// Snapshots land beside the script.
std::string Installation::snapPath(const std::string& name) const {
    return dir_.file(name);
}

Png Installation::snap(const std::string& name) const {
    Png png;
    EXPECT_TRUE(console_test::readPng(snapPath(name), png)) << name;
    return png;
}

std::string ScreenHash(const Png& png) {
    // FNV-1a over the size, the palette and the colour numbers.
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<uint64_t>(png.width));
    mix(static_cast<uint64_t>(png.height));
    for (int colour : png.palette) mix(static_cast<uint64_t>(colour));
    for (unsigned char p : png.pixels) {
        h ^= p;
        h *= 1099511628211ull;
    }
    std::ostringstream s;
    s << std::hex << h;
    return s.str();
}

void ExpectScreen(const Installation& install, const std::string& snapName,
                  const std::string& screenName) {
    const Png png = install.snap(snapName);
    const std::string hash = ScreenHash(png);
    std::ifstream in(std::string(ZB_SOURCE_DIR) + "/shell/tests/screens.txt");
    std::string name, stored, line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (fields >> name >> stored && name == screenName) break;
        stored.clear();
    }
    if (stored == hash) return;
    const fs::path out = fs::path(ZB_TEST_BIN_DIR) / "screens";
    fs::create_directories(out);
    fs::copy_file(install.snapPath(snapName), out / (screenName + ".png"),
                  fs::copy_options::overwrite_existing);
    ADD_FAILURE() << "screen " << screenName << " changed: new line \"" << screenName << " " << hash
                  << "\", snapshot " << (out / (screenName + ".png")).string();
}

Box Difference(const Png& a, const Png& b) {
    if (a.width != b.width || a.height != b.height) return {0, 0, a.width - 1, a.height - 1};
    return BoxWhere(a.width, a.height, [&](int x, int y) { return a.at(x, y) != b.at(x, y); });
}

bool AllOf(const Png& png, int left, int top, int right, int bottom, int colour) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (png.at(x, y) != colour) return false;
    return true;
}

bool SameIn(const Png& a, const Png& b, int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

Box SlotCell(const shell::DisplayLayout& l, int n) {
    const int col = (n - 1) / 7, row = (n - 1) % 7, pitch = l.IconWidth + l.ColumnGap;
    const int left = l.maxX - pitch + 3 - col * pitch - 3;
    const int top = l.GridTop + row * (l.IconHeight + l.RowGap);
    return {left, top, left + l.IconWidth, top + l.IconHeight};
}

std::vector<uint8_t> MakeBlock(int width, int height, int planes, int (*colourAt)(int, int)) {
    const int rowBytes = (width + 7) / 8;
    std::vector<uint8_t> block(4 + static_cast<size_t>(height) * planes * rowBytes + 2, 0);
    block[0] = static_cast<uint8_t>((width - 1) & 0xFF);
    block[1] = static_cast<uint8_t>((width - 1) >> 8);
    block[2] = static_cast<uint8_t>((height - 1) & 0xFF);
    block[3] = static_cast<uint8_t>((height - 1) >> 8);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int p = 0; p < planes; ++p)
                if ((colourAt(x, y) >> (planes - 1 - p)) & 1)
                    block[4 + (static_cast<size_t>(y) * planes + p) * rowBytes + x / 8] |=
                        static_cast<uint8_t>(0x80 >> (x % 8));
    return block;
}

int LitPixels(const Png& png) {
    int lit = 0;
    for (unsigned char p : png.pixels) lit += p != 0;
    return lit;
}

Box LitBox(const Png& png) {
    return BoxWhere(png.width, png.height, [&](int x, int y) { return png.at(x, y) != 0; });
}

}  // namespace shell_test
