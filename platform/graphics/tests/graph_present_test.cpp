// The library hands the visual page to the console: run a drawing program headless and look at
// the snapshots its script takes.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The colour numbers of an indexed snapshot, and its palette (three bytes a colour).
std::vector<uint8_t> indices(const fs::path& path, int& width,
                             std::vector<uint8_t>* palette = nullptr) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> pixels;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        ADD_FAILURE() << path << ": " << png.message;
        return pixels;
    }
    png.format = PNG_FORMAT_RGB_COLORMAP;
    width = static_cast<int>(png.width);
    pixels.resize(PNG_IMAGE_SIZE(png));
    std::vector<uint8_t> colormap(PNG_IMAGE_COLORMAP_SIZE(png));
    EXPECT_TRUE(png_image_finish_read(&png, nullptr, pixels.data(), 0, colormap.data()));
    if (palette != nullptr) *palette = colormap;
    return pixels;
}

TEST(Presenting, TheConsoleShowsTheVisualPageAndItsChanges) {
    const fs::path dir = fs::temp_directory_path() / ("graph_present_" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Each wait of the program takes the commands up to the next key.
    std::ofstream(dir / "script.txt")
        << "snap 0.png\nkey a\nsnap 1.png\nkey b\nsnap 2.png\nkey c\nsnap 3.png\nkey d\n";
    const std::string command = "cd " + dir.string() +
                                " && ZB_VIDEO=headless ZB_SCRIPT=" + (dir / "script.txt").string() +
                                " " + ZB_TEST_BIN_DIR + "/graph_present_probe";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int w = 0;
    const auto page0 = indices(dir / "0.png", w);
    const auto page1 = indices(dir / "1.png", w);
    const auto changed = indices(dir / "2.png", w);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(page0.size(), 640u * 350);
    // Indexed snapshots of a 16-colour screen keep the colour numbers as indices.
    EXPECT_EQ(page0[15 * w + 15], 4);
    EXPECT_EQ(page0[35 * w + 35], 0);
    EXPECT_EQ(page1[15 * w + 15], 0);
    EXPECT_EQ(page1[35 * w + 35], 2);
    EXPECT_EQ(page1[0], 0);
    EXPECT_EQ(changed[0], 15);
    // A palette change keeps the colour numbers and goes with the page: colour 15 now shows
    // EGA colour 35 (0x55, 0xAA, 0xAA) instead of white.
    std::vector<uint8_t> before, after;
    indices(dir / "2.png", w, &before);
    const auto recoloured = indices(dir / "3.png", w, &after);
    EXPECT_EQ(recoloured[0], 15);
    ASSERT_GE(after.size(), 48u);
    EXPECT_EQ(std::vector<uint8_t>(before.begin() + 45, before.begin() + 48),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 45, after.begin() + 48),
              (std::vector<uint8_t>{0x55, 0xAA, 0xAA}));
    fs::remove_all(dir);
}

}  // namespace
