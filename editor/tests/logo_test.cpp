// Logo mode: the two shapes and their arrangements on every display, the shape read from the
// file's first byte, Logo Shape, and the bytes saved for each shape.
#include <gtest/gtest.h>

#include "editor/tests/editor_run.h"

namespace editor_test {
namespace {

struct Shape {
    int w, h, bytes, pictureX, pictureY, gridX, gridY, paletteX, paletteY;
};
struct LogoCase {
    const Expected* d;
    Shape wide, tall;
};
// clang-format off
const LogoCase kLogos[] = {
    {&kG, {189, 27, 654, 86, 152, 38, 18, 290, 119}, {123, 41, 662, 116, 152, 12, 22, 436, 54}},
    {&kH, {214, 28, 762, 95, 285, 44, 90, 327, 199}, {105, 54, 762, 128, 270, 44, 45, 463, 90}},
    {&kE, {207, 29, 3022, 87, 285, 9, 90, 87, 199}, {99, 58, 3022, 116, 263, 29, 45, 389, 90}},
    {&kV, {207, 41, 4270, 87, 399, 9, 126, 87, 279}, {99, 82, 4270, 116, 368, 29, 63, 389, 126}},
};
// clang-format on

// The arrangement of a shape on the screen: the grid's black border, the empty picture,
// the palette's first swatches.
void expectArrangement(const Expected& d, const Shape& s, const Png& png) {
    std::string where;
    const int right = s.gridX + 3 * (s.w - 1) + 4, bottom = s.gridY + 3 * (s.h - 1) + 4;
    EXPECT_TRUE(allOf(png, s.gridX - 1, s.gridY - 1, right, s.gridY - 1, 0, &where)) << where;
    EXPECT_TRUE(allOf(png, s.gridX - 1, bottom - 1, right, bottom, 0, &where)) << where;
    if (d.colours == 16) {
        EXPECT_EQ(png.at(right + 1, s.gridY + 3), 7);
    }
    for (int j = 0; j < s.h; ++j)
        for (int i = 0; i < s.w; ++i) {
            const int colour = backgroundAt(d, s.pictureX + i, s.pictureY + j);
            ASSERT_EQ(png.at(s.pictureX + i, s.pictureY + j), colour) << i << "," << j;
            ASSERT_TRUE(squareIs(png, s.gridX, s.gridY, i, j, colour)) << i << "," << j;
        }
    EXPECT_EQ(png.at(s.paletteX, s.paletteY), 0);
    EXPECT_TRUE(allOf(png, s.paletteX + 1, s.paletteY + d.uy + 1, s.paletteX + d.ux - 1,
                      s.paletteY + 2 * d.uy - 1, d.colours == 16 ? 8 : 1, &where))
        << where;
}

void expectHeader(const std::vector<uint8_t>& file, const Shape& s) {
    ASSERT_EQ(file.size(), static_cast<size_t>(s.bytes));
    EXPECT_EQ(file[0] | file[1] << 8, s.w - 1);
    EXPECT_EQ(file[2] | file[3] << 8, s.h - 1);
}

TEST(Logo, BothShapesOnEveryDisplay) {
    for (const LogoCase& c : kLogos) {
        const Expected& d = *c.d;
        const std::string letter(1, d.letter);
        SCOPED_TRACE(letter);
        Installation zb;
        // No logo yet: wide and empty; saved; then the other shape.
        Script first(d);
        first.aside().snap("wide.png").choose(0, 4).choose(3, 1).rebuilt().aside().snap("tall.png");
        first.quit();
        ASSERT_EQ(zb.run({letter}, first).code, 0);
        expectArrangement(d, c.wide, zb.snap("wide.png"));
        expectArrangement(d, c.tall, zb.snap("tall.png"));
        const std::string file = "ZB_" + letter + ".LGO";
        expectHeader(zb.readBytes(file), c.wide);
        // Started again: the wide file; turned tall and saved.
        Script second(d);
        second.choose(3, 1).rebuilt().choose(0, 4).quit();
        ASSERT_EQ(zb.run({letter}, second).code, 0);
        expectHeader(zb.readBytes(file), c.tall);
        // And again: the file's first byte says tall; toggled twice it is tall again.
        Script third(d);
        third.aside().snap("read.png").choose(3, 1).rebuilt().choose(3, 1).rebuilt().aside();
        third.snap("twice.png");
        third.quit();
        ASSERT_EQ(zb.run({letter}, third).code, 0);
        expectArrangement(d, c.tall, zb.snap("read.png"));
        expectArrangement(d, c.tall, zb.snap("twice.png"));
    }
}

TEST(Logo, ShapeChangeKeepsTheTopLeftOfTheLoadedPicture) {
    Installation zb;
    const auto colourAt = [](int i, int j) { return (i * 3 + j) % 16; };
    zb.writeBytes("ZB_E.LGO", makeBlock(207, 29, 4, colourAt));
    Script s(kE);
    s.choose(3, 1).rebuilt().aside().snap("tall.png").choose(0, 4).quit();
    ASSERT_EQ(zb.run({"E"}, s).code, 0);
    const Png png = zb.snap("tall.png");
    const Shape& tall = kLogos[2].tall;
    for (int j = 0; j < tall.h; ++j)
        for (int i = 0; i < tall.w; ++i) {
            const int want = j < 29 ? colourAt(i, j) : 7;
            ASSERT_EQ(png.at(tall.pictureX + i, tall.pictureY + j), want) << i << "," << j;
            ASSERT_TRUE(squareIs(png, tall.gridX, tall.gridY, i, j, want)) << i << "," << j;
        }
    // What the wide block drew beyond the tall picture is background again.
    EXPECT_EQ(png.at(tall.pictureX + tall.w + 5, tall.pictureY + 3), 7);
    const std::vector<uint8_t> saved = zb.readBytes("ZB_E.LGO");
    ASSERT_EQ(saved.size(), 3022u);
    EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 4),
              (std::vector<uint8_t>{98, 0, 57, 0}));
}

// Shift Image captures the moved picture into the picture buffer, so the screen build of a
// shape change shows it, with what was drawn before the shift.
TEST(Logo, ShiftedPictureIsWhatTheShapeChangeShows) {
    Installation zb;
    const Shape& wide = kLogos[2].wide;
    const Shape& tall = kLogos[2].tall;
    Script s(kE);
    s.toPixel(wide.gridX, wide.gridY, 10, 10).press().choose(3, 2).key("Right");
    s.entry(1).rebuilt().aside().snap("tall.png").quit();
    ASSERT_EQ(zb.run({"E"}, s).code, 0);
    const Png png = zb.snap("tall.png");
    for (int j = 0; j < tall.h; ++j)
        for (int i = 0; i < tall.w; ++i) {
            const int want = i == 11 && j == 10 ? 15 : 7;
            ASSERT_EQ(png.at(tall.pictureX + i, tall.pictureY + j), want) << i << "," << j;
            ASSERT_TRUE(squareIs(png, tall.gridX, tall.gridY, i, j, want)) << i << "," << j;
        }
}

TEST(Logo, FirstByteTellsTheShape) {
    struct Case {
        uint8_t first;
        bool tall;
    };
    for (const Case c : {Case{122, true}, Case{188, false}, Case{98, false}}) {
        SCOPED_TRACE(static_cast<int>(c.first));
        Installation zb;
        std::vector<uint8_t> bytes = makeBlock(189, 27, 1, [](int, int) { return 0; });
        bytes[0] = c.first;
        zb.writeBytes("ZB_G.LGO", bytes);
        Script s(kG);
        s.aside().snap("start.png").quit();
        ASSERT_EQ(zb.run({"G"}, s).code, 0);
        const Shape& shape = c.tall ? kLogos[0].tall : kLogos[0].wide;
        const Png png = zb.snap("start.png");
        EXPECT_EQ(png.at(shape.gridX - 1, shape.gridY - 1), 0);
        EXPECT_EQ(png.at(shape.paletteX, shape.paletteY), 0);
    }
}

}  // namespace
}  // namespace editor_test

namespace editor_test {
namespace {

TEST(Logo, FileOfNeitherShapesSize) {
    // 1000 bytes of a wide E logo's start: wide (first byte 206), the complete rows drawn.
    Installation zb;
    const std::vector<uint8_t> whole =
        makeBlock(207, 29, 4, [](int i, int j) { return (i + j) % 16; });
    zb.writeBytes("ZB_E.LGO", std::vector<uint8_t>(whole.begin(), whole.begin() + 1000));
    Script s(kE);
    s.aside().snap("start.png").choose(0, 4).quit();
    ASSERT_EQ(zb.run({"E"}, s).code, 0);
    const Png png = zb.snap("start.png");
    const Shape& wide = kLogos[2].wide;
    const int rows = (1000 - 4) / (4 * 26);
    for (int j = 0; j < wide.h; ++j)
        for (int i = 0; i < wide.w; ++i)
            ASSERT_EQ(png.at(wide.pictureX + i, wide.pictureY + j), j < rows ? (i + j) % 16 : 7)
                << i << "," << j;
    // Saved whole in the wide shape.
    EXPECT_EQ(zb.readBytes("ZB_E.LGO").size(), 3022u);
}

}  // namespace
}  // namespace editor_test
