// The distribution disk's pictures and help text as the shell meets them: exact sizes, plates
// that leave the label rows clear, backgrounds in phase with the dither, a pointer that shows.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/display.h"
#include "common/picture.h"
#include "platform/graphics/graph.h"
#include "tests/support/files.h"

namespace {

std::string ReadDiskFile(const std::string& name) {
    return zbtest::readHostFile(std::string(ZB_DISK_DIR) + "/" + name);
}

std::vector<uint8_t> Block(const std::string& name) {
    const std::string bytes = ReadDiskFile(name);
    return {bytes.begin(), bytes.end()};
}

// Per display: its mode, the rows of the picture the shell's label lines cover (the letters'
// boxes, from the top of the first line to the bottom of the last one shown), the columns a
// ten-letter label takes around the label centre, and the faces under the labels.
struct DisplayCase {
    char letter;
    int driver, mode;
    int labelTop, labelBottom;
    int labelLeft, labelRight;
    int appFace, subFace;
};
constexpr DisplayCase kCases[] = {
    {'G', graph::kCGA, graph::kCGAHi, 1, 16, 6, 56, 1, 1},
    {'H', graph::kHercMono, graph::kHercMonoHi, 4, 31, 9, 59, 1, 1},
    {'E', graph::kEGA, graph::kEGAHi, 4, 31, 6, 56, 15, 14},
    {'V', graph::kVGA, graph::kVGAHi, 6, 33, 6, 56, 15, 14},
};

constexpr zb::PictureKind kKinds[] = {zb::PictureKind::kApplication, zb::PictureKind::kSubMenu,
                                      zb::PictureKind::kPointer, zb::PictureKind::kLogoWide};

class DiskPictures : public ::testing::TestWithParam<DisplayCase> {
  protected:
    void SetUp() override { graph::initOffscreen(GetParam().driver, GetParam().mode); }
    void TearDown() override { graph::closeGraph(); }
    const zb::DisplayInfo& info() const { return *zb::findDisplay(GetParam().letter); }
    std::string file(zb::PictureKind kind) const {
        return zb::standardFileName(kind, GetParam().letter);
    }
    // Fills the screen with the shell's background: light grey, or the dither in colour 1.
    void ShellBackground() const {
        static constexpr uint8_t kDither[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
        graph::setBkColor(0);
        if (info().colours == 2)
            graph::setFillPattern(kDither, 1);
        else
            graph::setFillStyle(graph::kSolidFill, 7);
        graph::bar(0, 0, graph::getMaxX(), graph::getMaxY());
    }
};

TEST_P(DiskPictures, EveryPictureHasTheSizeOfItsKind) {
    for (zb::PictureKind kind : kKinds) {
        SCOPED_TRACE(file(kind));
        const std::vector<uint8_t> block = Block(file(kind));
        const zb::PictureSize size = zb::pictureSize(kind, info());
        EXPECT_EQ(block.size(), zb::pictureBytes(kind, info()));
        const zb::PictureSize header = zb::blockSize(block);
        EXPECT_EQ(header.width, size.width);
        EXPECT_EQ(header.height, size.height);
    }
    // The logo reads as the wide shape.
    EXPECT_EQ(zb::detectLogoShape(std::string(ZB_DISK_DIR) + "/" + file(zb::PictureKind::kLogoWide),
                                  info()),
              zb::LogoShape::kWide);
}

TEST_P(DiskPictures, StandardPicturesLeaveTheLabelRowsPlain) {
    const DisplayCase& c = GetParam();
    for (auto [kind, face] : {std::pair{zb::PictureKind::kApplication, c.appFace},
                              std::pair{zb::PictureKind::kSubMenu, c.subFace}}) {
        SCOPED_TRACE(file(kind));
        graph::putImage(0, 0, Block(file(kind)), graph::kCopyPut);
        int marked = 0;
        for (int y = c.labelTop; y <= c.labelBottom; ++y)
            for (int x = c.labelLeft; x <= c.labelRight; ++x)
                marked += graph::getPixel(x, y) != face;
        EXPECT_EQ(marked, 0) << "pixels under the label lines that are not the face";
    }
}

TEST_P(DiskPictures, PointerShowsAsASolidArrowOnTheScreen) {
    // The shell puts the pointer with exclusive-or; it starts at an odd x + y.
    ShellBackground();
    const int x = 101, y = 100;
    graph::putImage(x, y, Block(file(zb::PictureKind::kPointer)), graph::kXorPut);
    const bool twoColour = info().colours == 2;
    const int outline = twoColour ? 1 : 15, inside = twoColour ? 0 : 8;
    for (int row = 0; row <= 9; ++row) EXPECT_EQ(graph::getPixel(x, y + row), outline) << row;
    for (auto [dx, dy] : {std::pair{1, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {1, 7}, {1, 8}})
        EXPECT_EQ(graph::getPixel(x + dx, y + dy), inside) << dx << "," << dy;
    // Beside the arrow the screen is untouched.
    EXPECT_EQ(graph::getPixel(x + 10, y + 1), twoColour ? (x + 10 + y + 1) % 2 == 0 : 7);
    // A second put takes it away again.
    graph::putImage(x, y, Block(file(zb::PictureKind::kPointer)), graph::kXorPut);
    EXPECT_EQ(graph::getPixel(x, y), twoColour ? 0 : 7);
}

INSTANTIATE_TEST_SUITE_P(Displays, DiskPictures, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(1, info.param.letter); });

TEST(DiskPicturesOnTheDither, BackgroundsKeepItsPhase) {
    // The shell puts pictures where their top-left pixel falls on a lit dither pixel, so a
    // picture's own background is lit where x + y is even. The top right corners of the
    // sub-menu picture and the logo are background.
    for (const DisplayCase& c : {kCases[0], kCases[1]}) {
        graph::initOffscreen(c.driver, c.mode);
        for (zb::PictureKind kind : {zb::PictureKind::kSubMenu, zb::PictureKind::kLogoWide}) {
            const std::string name = zb::standardFileName(kind, c.letter);
            SCOPED_TRACE(name);
            const std::vector<uint8_t> block = Block(name);
            graph::putImage(0, 0, block, graph::kCopyPut);
            const int right = zb::blockSize(block).width - 1;
            EXPECT_EQ(graph::getPixel(right, 0), right % 2 == 0 ? 1 : 0);
            EXPECT_EQ(graph::getPixel(right - 1, 0), right % 2 == 0 ? 0 : 1);
        }
        graph::closeGraph();
    }
}

TEST(DiskHelp, IsADosTextOfTwentyLinesOfSixtyCharactersAtMost) {
    const std::string text = ReadDiskFile("ZBHELP.DAT");
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    int lines = 0;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = text.substr(start, end - start);
        ++lines;
        EXPECT_LE(line.size(), 60u) << line;
        for (char ch : line) EXPECT_TRUE(ch >= 32 && ch < 127) << line;
    }
    EXPECT_EQ(start, text.size()) << "a bare line feed or a last line without its end";
    EXPECT_GE(lines, 10);
    EXPECT_LE(lines, 20);
    EXPECT_NE(text.find("F1"), std::string::npos);
}

}  // namespace
