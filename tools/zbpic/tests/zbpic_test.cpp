// ZBPIC run as a user runs it, on picture files and PNGs in a temporary installation folder.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>

#include "tests/support/installation.h"

namespace {

using zbtest::Installation;

struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb&) const = default;
};
constexpr Rgb kBlack{0, 0, 0}, kWhite{255, 255, 255}, kYellow{255, 255, 85}, kBlue{0, 0, 170},
    kLightGrey{170, 170, 170}, kDarkGrey{85, 85, 85};

struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    bool indexed = false;
    int paletteSize = 0;
};

void writePng(const std::string& path, const Image& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = image.width;
    png.height = image.height;
    png.format = PNG_FORMAT_RGB;
    ASSERT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr))
        << png.message;
}

Image readPng(const std::string& path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    Image image;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        ADD_FAILURE() << path << ": " << png.message;
        return image;
    }
    image.indexed = (png.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    image.paletteSize = static_cast<int>(png.colormap_entries);
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(size_t(image.width) * image.height);
    EXPECT_TRUE(png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr));
    return image;
}

// A picture of distinct colour areas: stripes of the palette colours given, one per column.
Image stripes(int width, int height, const std::vector<Rgb>& colours) {
    Image image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(colours[(x + y / 3) % colours.size()]);
    return image;
}

struct DisplayCase {
    char letter;
    int width, height;  // the icon size
    size_t bytes;
    std::vector<Rgb> colours;
};

class ZbpicRoundTrip : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(ZbpicRoundTrip, PngToPictureAndBackKeepsEveryPixelAndByte) {
    const DisplayCase& c = GetParam();
    Installation inst;
    const std::string name = std::string("B0A") + c.letter + ".ICN";
    const Image original = stripes(c.width, c.height, c.colours);
    writePng((inst.dir() / "in.png").string(), original);

    auto r = inst.run("zbpic", {"frompng", "in.png", name});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string block = inst.readBytes(name);
    ASSERT_EQ(block.size(), c.bytes);
    EXPECT_EQ(uint8_t(block[0]), c.width - 1);
    EXPECT_EQ(uint8_t(block[2]), c.height - 1);

    r = inst.run("zbpic", {"topng", name, "out.png"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Image back = readPng((inst.dir() / "out.png").string());
    EXPECT_TRUE(back.indexed);
    EXPECT_EQ(back.paletteSize, c.letter == 'G' || c.letter == 'H' ? 2 : 16);
    EXPECT_EQ(back.width, c.width);
    EXPECT_EQ(back.height, c.height);
    EXPECT_TRUE(back.pixels == original.pixels);

    r = inst.run("zbpic",
                 {"frompng", "out.png", "COPY.ICN", "--display", std::string(1, c.letter)});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(inst.readBytes("COPY.ICN"), block);

    r = inst.run("zbpic", {"info", name});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const int planes = c.letter == 'G' || c.letter == 'H' ? 1 : 4;
    EXPECT_EQ(r.out, "width " + std::to_string(c.width) + ", height " + std::to_string(c.height) +
                         ", planes " + std::to_string(planes) + ", bytes " +
                         std::to_string(c.bytes) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Displays, ZbpicRoundTrip,
    ::testing::Values(
        DisplayCase{'E', 62, 33, 1062, {kYellow, kBlue, kLightGrey, kDarkGrey, kBlack}},
        DisplayCase{'V', 62, 45, 1446, {kWhite, kBlue, kBlack, kYellow}},
        DisplayCase{'G', 62, 21, 174, {kWhite, kBlack, kBlack}},
        DisplayCase{'H', 68, 33, 303, {kBlack, kWhite}}),
    [](const auto& info) { return std::string(1, info.param.letter); });

TEST(Zbpic, ColoursBecomeTheNearestOfTheDisplay) {
    Installation inst;
    const std::vector<Rgb> near = {{250, 250, 80}, {10, 10, 10},    {160, 160, 175},
                                   {0, 0, 150},    {200, 200, 200}, {60, 60, 60}};
    writePng((inst.dir() / "in.png").string(), Image{6, 1, near});
    ASSERT_EQ(inst.run("zbpic", {"frompng", "in.png", "ZB_E.CUR"}).exitCode, 0);
    ASSERT_EQ(inst.run("zbpic", {"topng", "ZB_E.CUR", "e.png"}).exitCode, 0);
    EXPECT_TRUE(readPng((inst.dir() / "e.png").string()).pixels ==
                (std::vector<Rgb>{kYellow, kBlack, kLightGrey, kBlue, kLightGrey, kDarkGrey}));
    ASSERT_EQ(inst.run("zbpic", {"frompng", "in.png", "ZB_G.CUR"}).exitCode, 0);
    ASSERT_EQ(inst.run("zbpic", {"topng", "ZB_G.CUR", "g.png"}).exitCode, 0);
    EXPECT_TRUE(readPng((inst.dir() / "g.png").string()).pixels ==
                (std::vector<Rgb>{kWhite, kBlack, kWhite, kBlack, kWhite, kBlack}));
}

// A picture is replaced in one step, never rewritten in place: a second name of the old file
// (a hard link) still holds the old picture, and no temporary is left behind.
TEST(Zbpic, APictureIsReplacedWholeThroughATemporary) {
    Installation inst;
    writePng((inst.dir() / "white.png").string(), stripes(62, 33, {kWhite}));
    writePng((inst.dir() / "blue.png").string(), stripes(62, 33, {kBlue}));
    ASSERT_EQ(inst.run("zbpic", {"frompng", "white.png", "B0AE.ICN"}).exitCode, 0);
    const std::string old = inst.readBytes("B0AE.ICN");
    std::filesystem::create_hard_link(inst.dir() / "B0AE.ICN", inst.dir() / "KEEP.ICN");
    auto r = inst.run("zbpic", {"frompng", "blue.png", "B0AE.ICN"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(inst.readBytes("B0AE.ICN"), old);
    EXPECT_EQ(inst.readBytes("B0AE.ICN").size(), 1062u);
    EXPECT_EQ(inst.readBytes("KEEP.ICN"), old) << "the old file was overwritten in place";
    EXPECT_FALSE(inst.exists("B0AE.TMP"));
}

TEST(Zbpic, BadInputGivesOneLineAndExitCodeOne) {
    Installation inst;
    writePng((inst.dir() / "big.png").string(), stripes(641, 10, {kBlack}));
    writePng((inst.dir() / "small.png").string(), stripes(62, 21, {kWhite}));
    ASSERT_EQ(inst.run("zbpic", {"frompng", "small.png", "B0AG.ICN"}).exitCode, 0);
    inst.writeBytes("B0AE.ICN", inst.readBytes("B0AG.ICN"));  // a CGA picture under an EGA name
    inst.writeBytes("NOTE.TXT", "not a picture");
    inst.writeBytes("TINY.ICN", "abc");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {{"topng", "NONE.ICN", "x.png", "--display", "E"}, "zbpic: NONE.ICN: file not found"},
             {{"topng", "B0AE.ICN", "x.png"},
              "zbpic: B0AE.ICN: 174 bytes, but a 62x21 picture on display E takes 678"},
             {{"info", "TINY.ICN", "--display", "V"}, "zbpic: TINY.ICN: 3 bytes is no picture"},
             {{"info", "PICTURE.ICN"},
              "zbpic: PICTURE.ICN: no display letter in the name; give --display G, H, E or V"},
             {{"info", "B0AG.ICN", "--display", "X"},
              "zbpic: --display X: the display is G, H, E or V"},
             {{"frompng", "big.png", "B0AE.ICN"},
              "zbpic: big.png: 641x10 is larger than the screen of display E"},
             {{"frompng", "NOTE.TXT", "B0AE.ICN"}, "zbpic: NOTE.TXT: cannot read as PNG: "},
             {{"frompng", "missing.png", "B0AE.ICN"}, "zbpic: missing.png: cannot read as PNG: "},
             {{"convert", "B0AG.ICN"}, "zbpic: usage: "},
             {{}, "zbpic: usage: "},
         }) {
        auto r = inst.run("zbpic", c.args);
        EXPECT_EQ(r.exitCode, 1) << c.message;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(inst.readBytes("B0AE.ICN").size(), 174u) << "a failed conversion writes nothing";
    auto r = inst.run("zbpic", {"info", "B0AG.ICN"});
    EXPECT_EQ(r.out, "width 62, height 21, planes 1, bytes 174\n");
}

}  // namespace
