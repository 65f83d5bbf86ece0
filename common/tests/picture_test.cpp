// Picture files: sizes per display, writing and reading blocks, logo shapes, the library scan.
#include <gtest/gtest.h>
#include <sys/xattr.h>

#include <filesystem>
#include <fstream>

#include "common/picture.h"
#include "common/tests/temp_drive.h"
#include "platform/dos/dos.h"

namespace {

namespace fs = std::filesystem;

using commontest::writeHost;
const fs::path& root() {
    return commontest::TempDrive::root();
}

const zb::DisplayInfo& display(char letter) {
    return *zb::findDisplay(letter);
}

TEST(Picture, SizesPerDisplay) {
    using K = zb::PictureKind;
    const struct {
        K kind;
        size_t g, h, e, v;
    } cases[] = {
        {K::kIcon, 174, 303, 1062, 1446},     {K::kApplication, 174, 303, 1062, 1446},
        {K::kSubMenu, 174, 303, 1062, 1446},  {K::kPointer, 28, 28, 94, 94},
        {K::kLogoWide, 654, 762, 3022, 4270}, {K::kLogoTall, 662, 762, 3022, 4270},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zb::pictureBytes(c.kind, display('G')), c.g);
        EXPECT_EQ(zb::pictureBytes(c.kind, display('H')), c.h);
        EXPECT_EQ(zb::pictureBytes(c.kind, display('E')), c.e);
        EXPECT_EQ(zb::pictureBytes(c.kind, display('V')), c.v);
    }
    const zb::PictureSize icon = zb::pictureSize(K::kIcon, display('H'));
    EXPECT_EQ(icon.width, 68);
    EXPECT_EQ(icon.height, 33);
    EXPECT_EQ(zb::pictureSize(K::kLogoTall, display('G')).width, 123);
    EXPECT_EQ(zb::findDisplay('X'), nullptr);
}

TEST(Picture, FileNames) {
    EXPECT_EQ(zb::iconFileName("b0a", 'E'), "B0AE.ICN");
    EXPECT_EQ(zb::standardFileName(zb::PictureKind::kApplication, 'G'), "ZB_G.APP");
    EXPECT_EQ(zb::standardFileName(zb::PictureKind::kSubMenu, 'H'), "ZB_H.SUB");
    EXPECT_EQ(zb::standardFileName(zb::PictureKind::kPointer, 'V'), "ZB_V.CUR");
    EXPECT_EQ(zb::standardFileName(zb::PictureKind::kLogoTall, 'E'), "ZB_E.LGO");
    EXPECT_EQ(zb::standardFileName(zb::PictureKind::kIcon, 'E'), "");
}

TEST(Picture, WriteAndReadBlocks) {
    // An E icon: header 61, 32 (hex 3D 00 20 00), 33 rows of 4 x 8 bytes, 2 trailing bytes.
    std::vector<uint8_t> block(1062, 0);
    block[0] = 0x3D;
    block[2] = 0x20;
    for (size_t i = 4; i < 1060; ++i) block[i] = static_cast<uint8_t>(i);
    ASSERT_EQ(zb::writeImageBlock("B0AE.ICN", block), dos::kOk);
    EXPECT_EQ(fs::file_size(root() / "B0AE.ICN"), 1062u);
    EXPECT_FALSE(fs::exists(root() / "B0AE.TMP"));
    EXPECT_EQ(zb::blockSize(block).width, 62);
    EXPECT_EQ(zb::blockSize(block).height, 33);

    std::vector<uint8_t> buffer(zb::kPictureBufferBytes, 0xEE);
    size_t got = 0;
    ASSERT_TRUE(zb::readImageFile("B0AE.ICN", 1062, buffer, got));
    EXPECT_EQ(got, 1062u);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), buffer.begin()));
    EXPECT_EQ(buffer[1062], 0xEE);

    // A shorter file is read as far as it goes; the rest of the buffer keeps its content.
    writeHost("SHORTE.ICN", std::string(10, '\x11'));
    ASSERT_TRUE(zb::readImageFile("SHORTE.ICN", 1062, buffer, got));
    EXPECT_EQ(got, 10u);
    EXPECT_EQ(buffer[9], 0x11);
    EXPECT_EQ(buffer[10], block[10]);

    // Never beyond the byte count or the buffer, even for a pointer file's own length.
    writeHost("ZB_V.CUR", std::string(5000, '\x22'));
    std::vector<uint8_t> small(100, 0);
    ASSERT_TRUE(zb::readImageFile("ZB_V.CUR", 5000, small, got));
    EXPECT_EQ(got, 100u);
    ASSERT_TRUE(zb::readImageFile("ZB_V.CUR", 94, buffer, got));
    EXPECT_EQ(got, 94u);
    EXPECT_EQ(buffer[93], 0x22);
    EXPECT_EQ(buffer[94], block[94]);

    // A missing file: not loaded, the buffer untouched.
    std::vector<uint8_t> before = buffer;
    got = 7;
    EXPECT_FALSE(zb::readImageFile("NONEE.ICN", 1062, buffer, got));
    EXPECT_EQ(buffer, before);
    EXPECT_EQ(got, 7u);

    // A read-only picture is not replaced; the old content stays.
    ASSERT_EQ(setxattr((root() / "B0AE.ICN").c_str(), "user.DOSATTRIB", "0x21", 4, 0), 0);
    EXPECT_EQ(zb::writeImageBlock("B0AE.ICN", std::vector<uint8_t>(6, 0)), dos::kAccessDenied);
    EXPECT_EQ(fs::file_size(root() / "B0AE.ICN"), 1062u);
    EXPECT_FALSE(fs::exists(root() / "B0AE.TMP"));
}

TEST(Picture, LogoShapeFromTheFirstByte) {
    const struct {
        char display;
        unsigned char first;
        zb::LogoShape shape;
    } cases[] = {
        {'G', 122, zb::LogoShape::kTall}, {'G', 188, zb::LogoShape::kWide},
        {'H', 104, zb::LogoShape::kTall}, {'H', 213, zb::LogoShape::kWide},
        {'E', 98, zb::LogoShape::kTall},  {'V', 98, zb::LogoShape::kTall},
        {'V', 206, zb::LogoShape::kWide}, {'E', 122, zb::LogoShape::kWide},
    };
    for (const auto& c : cases) {
        writeHost("ZB_X.LGO", std::string(1, static_cast<char>(c.first)) + "\0\0\0");
        EXPECT_EQ(zb::detectLogoShape("ZB_X.LGO", display(c.display)), c.shape)
            << c.display << int(c.first);
    }
    EXPECT_EQ(zb::detectLogoShape("NONE.LGO", display('G')), zb::LogoShape::kWide);
    writeHost("EMPTY.LGO", "");
    EXPECT_EQ(zb::detectLogoShape("EMPTY.LGO", display('G')), zb::LogoShape::kWide);
    EXPECT_EQ(zb::pictureBytes(zb::logoKind(zb::LogoShape::kTall), display('G')), 662u);
}

TEST(Picture, LibraryScanTakesFourCharacterNamesOfTheDisplay) {
    fs::create_directory(root() / "LIB");
    ASSERT_EQ(dos::changeDir("LIB"), dos::kOk);
    for (const char* name :
         {"ABCE.ICN", "XYZE.ICN", "ABE.ICN", "ABCDE.ICN", "ABCV.ICN", "ABCE.APP"}) {
        std::ofstream(root() / "LIB" / name) << "x";
    }
    ASSERT_EQ(setxattr((root() / "LIB" / "XYZE.ICN").c_str(), "user.DOSATTRIB", "0x02", 4, 0), 0);
    std::vector<std::string> names = zb::scanIconLibrary('E');
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"ABCE.ICN", "XYZE.ICN"}));
    EXPECT_EQ(zb::scanIconLibrary('V'), (std::vector<std::string>{"ABCV.ICN"}));
    ASSERT_EQ(dos::changeDir("\\"), dos::kOk);
}

}  // namespace
