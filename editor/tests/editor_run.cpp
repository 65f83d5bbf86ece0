#include "editor/tests/editor_run.h"

#include "platform/graphics/graph.h"
#include "tests/support/files.h"
#include "tests/support/programs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace editor_test {
namespace fs = std::filesystem;

// clang-format off
const Expected kG = {'G', 639, 199, 2,  29, 9, 3, 1, 9, 6,   8, 10, 93,   407, 106, 203, 90,
                     290, 119, 1,  174, 144, 232, 18, 261, 27,  29, 196,  95, 81,
                     62, 21, 174, 28,  1, 0, 1, 0,  9};
const Expected kH = {'H', 719, 347, 2,  32, 15, 4, 2, 10, 10,  12, 14, 104,  463, 195, 224, 135,
                     327, 199, 1,  192, 270, 295, 75, 295, 105,  32, 341,  117, 143,
                     68, 33, 303, 28,  1, 0, 1, 0,  15};
const Expected kE = {'E', 639, 349, 16,  29, 15, 3, 2, 10, 10,  12, 14, 93,  407, 195, 203, 135,
                     87, 199, 8,  174, 270, 232, 75, 232, 105,  29, 343,  95, 144,
                     62, 33, 1062, 94,  14, 8, 7, 0,  15};
const Expected kV = {'V', 639, 479, 16,  29, 21, 3, 3, 15, 15,  18, 20, 93,  407, 273, 203, 189,
                     87, 279, 8,  174, 378, 232, 105, 232, 147,  29, 470,  95, 197,
                     62, 45, 1446, 94,  14, 8, 7, 2,  21};
// clang-format on
const Expected* const kAll[4] = {&kG, &kH, &kE, &kV};

int backgroundAt(const Expected& d, int x, int y) {
    if (d.colours == 16) return 7;
    return (x + y) % 2 == 0 ? 1 : 0;
}

Script& Script::line(const std::string& text) {
    lines_.push_back(text);
    return *this;
}

Script& Script::to(int x, int y) {
    int dy = y - y_;
    // While a drop-down is open a vertical count beyond 1 is halved.
    if (menuOpen_ && (dy > 1 || dy < -1)) dy *= 2;
    if (x != x_ || y != y_) line("mouse " + std::to_string(x - x_) + " " + std::to_string(dy));
    x_ = x;
    y_ = y;
    menuOpen_ = y - brush < d_.uy && x + 1 < 4 * d_.menuPitch;
    return *this;
}

Script& Script::press(const char* button) {
    return hold(button).release(button);
}

Script& Script::hold(const char* button) {
    return line(std::string("down ") + button);
}

Script& Script::release(const char* button) {
    return line(std::string("up ") + button);
}

Script& Script::key(const std::string& name) {
    return line("key " + name);
}

Script& Script::choose(int menu, int item) {
    to(menu * d_.menuPitch + 20, brush + 2);
    // Opening the drop-down puts the pointer on its first entry.
    y_ = d_.uy + d_.sy + brush;
    return entry(item);
}

Script& Script::entry(int item) {
    const int target = d_.uy + 1 + brush + (item - 1) * d_.itemHeight + d_.itemHeight / 2;
    const int dy = target - y_;
    // While a drop-down is open a vertical count beyond 1 is halved.
    if (dy != 0) line("mouse 0 " + std::to_string(dy > 1 || dy < -1 ? 2 * dy : dy));
    y_ = target;
    menuOpen_ = true;
    return press();
}

Script& Script::leaveMenu(int y) {
    line("mouse 0 " + std::to_string(2 * (y - y_)));
    y_ = y;
    menuOpen_ = false;
    return *this;
}

Script& Script::toPixel(int gridX, int gridY, int i, int j) {
    return to(gridX + 3 * i, gridY + 3 * j + 1);
}

Script& Script::snap(const std::string& name) {
    return line("snap " + name);
}

Script& Script::quit() {
    return key("F10");
}

Installation::Installation() {
    fs::create_directories(dir_.path() / "C" / "ZB");
}

std::string Installation::hostPath(const std::string& name) const {
    return (dir_.path() / "C" / "ZB" / name).string();
}

void Installation::writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) const {
    zbtest::writeHostFile(hostPath(name), std::string(bytes.begin(), bytes.end()));
}

std::vector<uint8_t> Installation::readBytes(const std::string& name) const {
    return zbtest::readHostBytes(hostPath(name));
}

bool Installation::exists(const std::string& name) const {
    return fs::exists(hostPath(name));
}

std::vector<std::string> Installation::files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.path() / "C" / "ZB"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

Result Installation::run(const std::vector<std::string>& args,
                         const std::vector<std::string>& script) const {
    return runProgram("zbedit", args, script);
}

bool Installation::makeDefault(char letter) const {
    fs::remove(dir_.path() / "C" / "ZB");
    const std::string command =
        test_support::makeInstallCommand(dir_.path() / "C", std::string(1, letter)) + " >/dev/null";
    return std::system(command.c_str()) == 0;
}

Result Installation::runProgram(const std::string& program, const std::vector<std::string>& args,
                                const std::vector<std::string>& script) const {
    std::vector<std::string> argv = {std::string(ZB_BIN_DIR) + "/" + program};
    argv.insert(argv.end(), args.begin(), args.end());
    return console_test::runHeadless(dir_, argv, script, "2024-01-08 10:00:00", hostPath(""));
}

Png Installation::snap(const std::string& name) const {
    Png png;
    EXPECT_TRUE(console_test::readPng(snapPath(name), png)) << name;
    return png;
}

std::vector<uint8_t> makeBlock(int width, int height, int planes,
                               const std::function<int(int, int)>& colourAt) {
    if (planes == 4)
        graph::initOffscreen(graph::kVGA, graph::kVGAHi);
    else
        graph::initOffscreen(graph::kHercMono, graph::kHercMonoHi);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) graph::putPixel(x, y, colourAt(x, y));
    std::vector<uint8_t> block;
    graph::getImage(0, 0, width - 1, height - 1, block);
    graph::closeGraph();
    return block;
}

int blockPixel(const std::vector<uint8_t>& block, int planes, int x, int y) {
    const int width = (block[0] | block[1] << 8) + 1, rowBytes = (width + 7) / 8;
    int colour = 0;
    for (int p = 0; p < planes; ++p) {
        const size_t at = 4 + (static_cast<size_t>(y) * planes + p) * rowBytes + x / 8;
        if (block[at] & (0x80 >> (x % 8))) colour |= 1 << (planes - 1 - p);
    }
    return colour;
}

bool allOf(const Png& png, int left, int top, int right, int bottom, int colour,
           std::string* where) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (png.at(x, y) != colour) {
                if (where)
                    *where = "(" + std::to_string(x) + ", " + std::to_string(y) +
                             ") = " + std::to_string(png.at(x, y));
                return false;
            }
    return true;
}

int countOf(const Png& png, int left, int top, int right, int bottom, int colour) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) n += png.at(x, y) == colour;
    return n;
}

bool squareIs(const Png& png, int gridX, int gridY, int i, int j, int colour) {
    const int x = gridX + 3 * i, y = gridY + 3 * j;
    return allOf(png, x, y, x + 2, y + 2, colour);
}

}  // namespace editor_test
