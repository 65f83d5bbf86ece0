// A screen rectangle captured as a picture file, read back and drawn again.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/picture.h"
#include "common/picture_capture.h"
#include "common/tests/temp_drive.h"
#include "platform/graphics/graph.h"

namespace {

TEST(Capture, AnEgaIconIsItsImageBlockAndDrawsBackTheSame) {
    graph::initOffscreen(graph::kEGA, graph::kEGAHi);
    ASSERT_EQ(graph::graphResult(), graph::grOk);
    graph::putPixel(10, 0, 14);   // yellow 1110: planes 3, 2, 1
    graph::putPixel(61, 32, 1);   // blue 0001: plane 0, last pixel of the last row
    graph::putPixel(62, 32, 15);  // outside the rectangle
    ASSERT_EQ(zb::writeImageFile("B0AE.ICN", 0, 0, 61, 32), dos::kOk);

    const std::string bytes = commontest::readHost("B0AE.ICN");
    ASSERT_EQ(bytes.size(), 1062u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x3D\x00\x20\x00", 4));
    // Row 0: plane 3, 2, 1, 0 of 8 bytes each; pixel 10 is bit 5 of the second byte.
    EXPECT_EQ(uint8_t(bytes[4 + 1]), 0x20);
    EXPECT_EQ(uint8_t(bytes[4 + 8 + 1]), 0x20);
    EXPECT_EQ(uint8_t(bytes[4 + 16 + 1]), 0x20);
    EXPECT_EQ(uint8_t(bytes[4 + 24 + 1]), 0x00);
    // Last row, plane 0, last byte: pixel 61 is bit 2; the bits beyond the width stay 0.
    EXPECT_EQ(uint8_t(bytes[4 + 32 * 32 + 24 + 7]), 0x04);

    std::vector<uint8_t> buffer(zb::kPictureBufferBytes);
    size_t got = 0;
    const zb::DisplayInfo& ega = *zb::findDisplay('E');
    ASSERT_TRUE(
        zb::readImageFile("B0AE.ICN", zb::pictureBytes(zb::PictureKind::kIcon, ega), buffer, got));
    graph::clearDevice();
    graph::putImage(100, 100, buffer.data(), got, graph::kCopyPut);
    EXPECT_EQ(graph::getPixel(110, 100), 14);
    EXPECT_EQ(graph::getPixel(161, 132), 1);
    EXPECT_EQ(graph::getPixel(162, 132), 0);
    graph::closeGraph();
}

}  // namespace
