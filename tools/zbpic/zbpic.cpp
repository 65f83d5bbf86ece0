// ZBPIC: converts picture files (image blocks) to and from PNG, on the graphics library.
//
//   zbpic topng FILE OUT.png [--display D]    the picture at its size, as an indexed PNG
//   zbpic frompng IN.png OUT [--display D]    the image block of a PNG (nearest colours)
//   zbpic info FILE [--display D]             width, height, planes and bytes
//
// FILE and OUT are DOS paths (picture files, as the other programs see them); the PNG files
// are host paths. The display (G, H, E or V) is the letter of a picture file's name
// (B0AE.ICN, ZB_V.LGO: the fourth of a four-character name) unless --display gives it.
// Errors are one line on standard error and exit code 1.
#include <cctype>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/picture_capture.h"
#include "platform/bios/bios.h"
#include "platform/console/console.h"
#include "platform/console/palette.h"
#include "platform/console/snapshot.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"
#include "tools/zbpic/png_read.h"

namespace {

struct Display {
    char letter;
    int driver, mode;
};
constexpr Display kDisplays[] = {
    {'G', graph::kCGA, graph::kCGAHi},
    {'H', graph::kHercMono, graph::kHercMonoHi},
    {'E', graph::kEGA, graph::kEGAHi},
    {'V', graph::kVGA, graph::kVGAHi},
};

constexpr size_t kLargestFile = 1u << 24;  // far beyond any picture of a 720x480 screen

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "zbpic: " << message << "\n";
    dos::halt(1);
}

[[noreturn]] void usage() {
    fail("usage: zbpic topng FILE OUT.png | frompng IN.png OUT | info FILE  [--display G|H|E|V]");
}

std::optional<Display> displayOf(char letter) {
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const Display& d : kDisplays)
        if (d.letter == letter) return d;
    return std::nullopt;
}

// The display of a picture file: --display, or the fourth letter of a four-character name.
Display pictureDisplay(const std::string& path, const std::string& option) {
    if (!option.empty()) {
        if (option.size() == 1)
            if (auto d = displayOf(option[0])) return *d;
        fail("--display " + option + ": the display is G, H, E or V");
    }
    std::string name = path.substr(path.find_last_of("\\/:") + 1);
    name = name.substr(0, name.find('.'));
    if (name.size() == 4)
        if (auto d = displayOf(name[3])) return *d;
    fail(path + ": no display letter in the name; give --display G, H, E or V");
}

void startGraphics(const Display& d) {
    graph::initOffscreen(d.driver, d.mode);
    if (graph::graphResult() != graph::grOk) fail("graphics mode not available");
}

struct Block {
    std::vector<uint8_t> bytes;
    int width = 0, height = 0, planes = 0;
};

// Reads a picture file and checks that it is one whole image block of the display.
Block readPicture(const std::string& path, const Display& d) {
    std::string data;
    if (const dos::Error err = dos::readFile(path, data, kLargestFile); err != dos::kOk)
        fail(path + ": " + dos::errorText(err));
    startGraphics(d);
    Block b;
    b.bytes.assign(data.begin(), data.end());
    b.planes = graph::getMaxColor() == 15 ? 4 : 1;
    if (b.bytes.size() < 6)
        fail(path + ": " + std::to_string(b.bytes.size()) + " bytes is no picture");
    b.width = (b.bytes[0] | b.bytes[1] << 8) + 1;
    b.height = (b.bytes[2] | b.bytes[3] << 8) + 1;
    const size_t want = size_t(b.height) * b.planes * ((b.width + 7) / 8) + 6;
    const std::string sizes = std::to_string(b.width) + "x" + std::to_string(b.height);
    if (b.bytes.size() != want)
        fail(path + ": " + std::to_string(b.bytes.size()) + " bytes, but a " + sizes +
             " picture on display " + d.letter + " takes " + std::to_string(want));
    if (b.width > graph::getMaxX() + 1 || b.height > graph::getMaxY() + 1)
        fail(path + ": " + sizes + " is larger than the screen of display " + d.letter);
    return b;
}

void toPng(const std::string& file, const std::string& png, const Display& d) {
    Block b = readPicture(file, d);
    graph::putImage(0, 0, b.bytes, graph::kCopyPut);
    std::vector<uint8_t> pixels(size_t(b.width) * b.height);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) pixels[size_t(y) * b.width + x] = graph::getPixel(x, y);
    console::Screen picture;
    picture.pixels = pixels.data();
    picture.widthPx = b.width;
    picture.heightPx = b.height;
    picture.colours = graph::getMaxColor() + 1;
    std::string error;
    if (!console::writeSnapshot(png, picture, error)) fail(png + ": " + error);
}

void fromPng(const std::string& png, const std::string& file, const Display& d) {
    zbpic::RgbImage image;
    std::string error;
    if (!zbpic::readPng(png, image, error)) fail(png + ": " + error);
    startGraphics(d);
    if (image.width > graph::getMaxX() + 1 || image.height > graph::getMaxY() + 1)
        fail(png + ": " + std::to_string(image.width) + "x" + std::to_string(image.height) +
             " is larger than the screen of display " + d.letter);
    const int colours = graph::getMaxColor() + 1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            graph::putPixel(
                x, y, zbpic::nearestColour(&image.rgb[(size_t(y) * image.width + x) * 3], colours));
    // Through a temporary beside it, as every picture file is written: a failed write keeps
    // the old picture (quirk zbpic-atomic).
    if (const dos::Error err = zb::writeImageFile(file, 0, 0, image.width - 1, image.height - 1);
        err != dos::kOk)
        fail(file + ": " + dos::errorText(err));
}

void info(const std::string& file, const Display& d) {
    Block b = readPicture(file, d);
    bios::write("width " + std::to_string(b.width) + ", height " + std::to_string(b.height) +
                ", planes " + std::to_string(b.planes) + ", bytes " +
                std::to_string(b.bytes.size()) + "\n");
}

// A host user's --help and --version, asked alone.
bool hostOption(int argc, char** argv) {
    if (argc != 2) return false;
    const std::string a = argv[1];
    if (a == "--version") {
        std::cout << "zbpic (ZENOBAR) " ZB_VERSION "\n";
        return true;
    }
    if (a != "--help") return false;
    std::cout << "Usage: zbpic topng FILE OUT.png [--display D]\n"
                 "       zbpic frompng IN.png OUT [--display D]\n"
                 "       zbpic info FILE [--display D]\n"
                 "Converts ZENOBAR picture files (.ICN, .APP, .SUB, .CUR, .LGO) to and from PNG.\n"
                 "FILE and OUT are DOS paths; the PNG files are host paths. The display (G, H, E\n"
                 "or V) is the fourth letter of a four-character picture name unless --display\n"
                 "gives it.\n"
                 "\n"
                 "      --display D  the display the picture is for\n"
                 "      --help       show this help and exit\n"
                 "      --version    show the version and exit\n"
                 "\n"
                 "Exit status: 0 done, 1 an error (one line on standard error). See zbpic(1).\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (hostOption(argc, argv)) return 0;
    dos::init(argc, argv, "ZBPIC");
    std::vector<std::string> args;
    std::string displayOption;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--display") {
            if (i + 1 >= argc) usage();
            displayOption = argv[++i];
        } else {
            args.push_back(a);
        }
    }
    if (args.size() == 3 && args[0] == "topng")
        toPng(args[1], args[2], pictureDisplay(args[1], displayOption));
    else if (args.size() == 3 && args[0] == "frompng")
        fromPng(args[1], args[2], pictureDisplay(args[2], displayOption));
    else if (args.size() == 2 && args[0] == "info")
        info(args[1], pictureDisplay(args[1], displayOption));
    else
        usage();
    graph::closeGraph();
    dos::halt(0);
}
