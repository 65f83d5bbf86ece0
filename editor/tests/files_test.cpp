// Picture files as the editor reads and writes them: short, empty, over-long and foreign
// files; Save onto a read-only file or a directory; Load and Abandon.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "editor/tests/editor_run.h"

namespace editor_test {
namespace {

// An E icon: column i, row j in colour (i + j) % 16.
std::vector<uint8_t> EgaIcon() {
    return makeBlock(kE.iconW, kE.iconH, 4, [](int i, int j) { return (i + j) % 16; });
}

// Reads the life-size picture; squareIs reads the same pixel in the magnified grid.
int pictureAt(const Png& png, const Expected& d, int i, int j) {
    return png.at(d.pictureX + i, d.pictureY + j);
}

TEST(Files, ShortEmptyLongAndForeignFilesShowWhatCanBeRead) {
    const std::vector<uint8_t> icon = EgaIcon();
    std::vector<uint8_t> longer = icon;
    longer.resize(6000, 0xFF);
    std::vector<uint8_t> huge = icon;
    huge[0] = huge[1] = huge[2] = huge[3] = 0xFF;  // 65536 x 65536 claimed
    const std::vector<uint8_t> gIcon =
        makeBlock(kG.iconW, kG.iconH, 1, [](int i, int j) { return (i + j) % 2; });
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // An E row takes 4 planes of 8 bytes, so 500 bytes less the header give 15 complete rows,
        // and the half row after them must not show. With -1 the pixel and file comparisons are
        // skipped.
        int rows;  // complete rows of the icon shown
    };
    const Case cases[] = {
        {"whole", icon, kE.iconH},
        {"short", std::vector<uint8_t>(icon.begin(), icon.begin() + 500), (500 - 4) / 32},
        {"empty", {}, 0},
        {"three bytes", {0x3D, 0x00, 0x20}, 0},
        {"longer", longer, kE.iconH},
        {"huge header", huge, 0},
        {"from G", gIcon, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation zb;
        zb.writeBytes("ABCE.ICN", c.bytes);
        Script s(kE);
        s.snap("start.png").quit();
        const Result r = zb.run({"E", "abc"}, s);
        ASSERT_EQ(r.code, 0) << r.err;
        const Png png = zb.snap("start.png");
        if (c.rows < 0) continue;  // drawn with its own sizes; only that nothing broke
        for (int j = 0; j < kE.iconH; ++j)
            for (int i = 0; i < kE.iconW; ++i) {
                // Rows the file does not supply in full are expected in E's background colour 7.
                const int want = j < c.rows ? (i + j) % 16 : 7;
                ASSERT_EQ(pictureAt(png, kE, i, j), want) << i << "," << j;
                ASSERT_TRUE(squareIs(png, kE.gridX, kE.gridY, i, j, want)) << i << "," << j;
            }
        EXPECT_EQ(zb.readBytes("ABCE.ICN"), c.bytes);  // reading never writes
    }
}

TEST(Files, PointerFileLongerThanTheBufferIsReadUpToIt) {
    Installation zb;
    std::vector<uint8_t> cursor =
        makeBlock(11, 11, 4, [](int i, int j) { return i == j ? 15 : 1; });
    // The filler follows a complete block, so the pointer must still show correctly and none of
    // the filler may reach the saved file.
    cursor.resize(10000, 0x5A);
    zb.writeBytes("ZB_V.CUR", cursor);
    Script s(kV);
    s.snap("cursor.png").choose(0, 4).quit();
    ASSERT_EQ(zb.run({"V", "cur"}, s).code, 0);
    const Png png = zb.snap("cursor.png");
    EXPECT_EQ(pictureAt(png, kV, 4, 4), 15);
    EXPECT_EQ(pictureAt(png, kV, 5, 4), 1);
    EXPECT_TRUE(squareIs(png, kV.cursorGridX, kV.cursorGridY, 4, 4, 15));
    // Saved as the 11 x 11 block of 94 bytes.
    const std::vector<uint8_t> saved = zb.readBytes("ZB_V.CUR");
    // Also guards the iterator arithmetic below, which needs at least two bytes.
    ASSERT_EQ(saved.size(), 94u);
    // The 4 header bytes and 11 rows of 4 planes at 2 bytes make 92; the 2 closing bytes hold no
    // pixels and are left out.
    EXPECT_TRUE(std::equal(saved.begin(), saved.end() - 2, cursor.begin()));
}

// Both obstacles run the same script: draw, try to save, then draw again to show that the editor
// still works after the refusal.
TEST(Files, SaveThatCannotWriteLeavesTheOldFileAndSaysSo) {
    for (const bool directory : {false, true}) {
        SCOPED_TRACE(directory ? "directory" : "read-only");
        Installation zb;
        const std::vector<uint8_t> old = EgaIcon();
        if (directory) {
            std::filesystem::create_directory(zb.hostPath("ABCE.ICN"));
        } else {
            zb.writeBytes("ABCE.ICN", old);
            chmod(zb.hostPath("ABCE.ICN").c_str(), 0444);
        }
        Script s(kE);
        s.toPixel(kE.gridX, kE.gridY, 1, 1).press().choose(0, 4).snap("refused.png");
        // The drop-down is still open after the refused save, so leaveMenu must come before the
        // next grid move. From entry 4 at y 54 down to 100 it sends 92. Going home afterwards
        // takes the pointer off the pixels checked in the last snapshot.
        s.leaveMenu(100).toPixel(kE.gridX, kE.gridY, 2, 2).press().to(kE.homeX, kE.homeY);
        s.snap("after.png").quit();
        const Result r = zb.run({"E", "abc"}, s);
        ASSERT_EQ(r.code, 0) << r.err;
        // The single name also shows that the failed save left no extra file behind.
        EXPECT_EQ(zb.files(), std::vector<std::string>{"ABCE.ICN"});
        if (!directory) {
            EXPECT_EQ(zb.readBytes("ABCE.ICN"), old);
        }
        // The refusal tone, "Not saved" in the bar, and the picture kept for another try.
        bool toned = false;
        // Calling rfind with position 0 tests for a prefix, so whatever follows the pitch in the
        // trace line does not matter.
        for (const std::string& line : r.trace) toned |= line.rfind("tone 220 ", 0) == 0;
        EXPECT_TRUE(toned);
        const Png png = zb.snap("refused.png");
        // Looks at the last 12 character cells of 8 pixels in the bar and asks only for enough
        // highlight pixels, not for the exact lettering.
        EXPECT_GT(countOf(png, kE.maxX - 12 * 8, 0, kE.maxX, kE.menuBarBottom, kE.highlight), 60);
        // Pixel (1, 1) was drawn before the refusal and (2, 2) after it; both must be there.
        EXPECT_EQ(pictureAt(zb.snap("after.png"), kE, 1, 1), 15);
        EXPECT_EQ(pictureAt(zb.snap("after.png"), kE, 2, 2), 15);
    }
}

// Uses three pixels with one fate each: (3, 3) is abandoned, (4, 4) is saved, and (5, 5) is drawn
// after the save and lost on loading. Their colours in the file are 6, 8 and 10, so a drawn 15
// always stands out.
TEST(Files, AbandonAndLoadReadTheFileAgain) {
    Installation zb;
    zb.writeBytes("ZB_E.APP", EgaIcon());
    Script s(kE);
    s.toPixel(kE.gridX, kE.gridY, 3, 3).press().snap("drawn.png");
    s.choose(0, 3).snap("abandoned.png");  // Abandon
    s.leaveMenu(100).toPixel(kE.gridX, kE.gridY, 4, 4).press();
    s.choose(0, 4);  // Save Icon
    s.leaveMenu(100).toPixel(kE.gridX, kE.gridY, 5, 5).press();
    // With the picture opened as `app` this entry reads the file again; the library tests, which
    // open a named icon, use the same entry to reach the library.
    s.choose(0, 2).snap("loaded.png").quit();  // Load AppIcn
    ASSERT_EQ(zb.run({"E", "app"}, s).code, 0);
    // Only the life-size picture is checked here, since the pointer still rests on the grid square
    // just drawn.
    EXPECT_EQ(pictureAt(zb.snap("drawn.png"), kE, 3, 3), 15);
    const Png abandoned = zb.snap("abandoned.png");
    EXPECT_EQ(pictureAt(abandoned, kE, 3, 3), 6);
    EXPECT_TRUE(squareIs(abandoned, kE.gridX, kE.gridY, 3, 3, 6));
    const Png loaded = zb.snap("loaded.png");
    EXPECT_EQ(pictureAt(loaded, kE, 4, 4), 15);  // saved
    EXPECT_EQ(pictureAt(loaded, kE, 5, 5), 10);  // drawn after the save: gone
    EXPECT_TRUE(squareIs(loaded, kE.gridX, kE.gridY, 5, 5, 10));
}

// With no file to go back to, the drawn pixel must survive Abandon.
TEST(Files, AbandonOfAPictureNeverSavedKeepsTheDrawingUntilTheNextBuild) {
    Installation zb;
    Script s(kE);
    s.toPixel(kE.gridX, kE.gridY, 3, 3).press().choose(0, 3).snap("abandoned.png").quit();
    ASSERT_EQ(zb.run({"E", "abc"}, s).code, 0);
    EXPECT_EQ(pictureAt(zb.snap("abandoned.png"), kE, 3, 3), 15);
    // Neither starting with an unknown name nor abandoning may create a file.
    EXPECT_TRUE(zb.files().empty());
}

}  // namespace
}  // namespace editor_test
