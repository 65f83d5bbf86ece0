#include <gtest/gtest.h>

#include <string>

#include "platform/fonts/fonts.h"

namespace {

std::string rows(uint8_t code) {
    std::string out;
    const uint8_t* g = fonts::bitmapGlyph(code);
    for (int r = 0; r < 8; ++r) {
        for (int x = 0; x < 8; ++x) out += (g[r] & (0x80 >> x)) ? '#' : '.';
        out += '\n';
    }
    return out;
}

TEST(BitmapFont, GlyphRowsComeFromTheTextFileTopRowFirstBitSevenLeftmost) {
    EXPECT_EQ(rows('L'),
              ".#......\n.#......\n.#......\n.#......\n.#......\n.#......\n.#####..\n........\n");
    EXPECT_EQ(rows('7'),
              ".#####..\n.....#..\n....#...\n...#....\n..#.....\n..#.....\n..#.....\n........\n");
}

TEST(BitmapFont, EveryPrintableCharacterHasInkAndLeavesTheLastColumnDark) {
    for (int c = 33; c <= 126; ++c) {
        const uint8_t* g = fonts::bitmapGlyph(static_cast<uint8_t>(c));
        int ink = 0;
        for (int r = 0; r < 8; ++r) {
            ink |= g[r];
            EXPECT_EQ(g[r] & 1, 0) << "character " << static_cast<char>(c) << " row " << r;
        }
        EXPECT_NE(ink, 0) << "character " << static_cast<char>(c);
    }
}

// The PC character set's horizontal line (the installer's progress arrow "\xC4>") runs through
// the cell at the height of '-' and the point of '>'.
TEST(BitmapFont, TheLineOfThePcCharacterSetJoinsItsNeighbours) {
    EXPECT_EQ(rows(196),
              "........\n........\n........\n########\n........\n........\n........\n........\n");
}

TEST(BitmapFont, CodesWithoutAGlyphAreBlank) {
    for (int c : {0, 10, 27, 31, 127, 128, 200, 255}) {
        const uint8_t* g = fonts::bitmapGlyph(static_cast<uint8_t>(c));
        for (int r = 0; r < 8; ++r) EXPECT_EQ(g[r], 0) << "code " << c;
    }
}

class StrokedFont : public ::testing::TestWithParam<fonts::Stroked> {};

TEST_P(StrokedFont, InkStaysWithinTheAdvanceAndTheFontsFrame) {
    for (int c = 33; c <= 126; ++c) {
        fonts::StrokeGlyph g = fonts::strokeGlyph(GetParam(), static_cast<uint8_t>(c));
        ASSERT_GT(g.count, 0) << static_cast<char>(c);
        ASSERT_GE(g.inkRight, 0);
        EXPECT_LT(g.inkRight, g.advance) << static_cast<char>(c);
        for (int i = 0; i < g.count; ++i) {
            if (g.points[i].x == fonts::kPenUp) continue;
            EXPECT_GE(g.points[i].x, 0) << static_cast<char>(c);
            EXPECT_LE(g.points[i].x, g.inkRight) << static_cast<char>(c);
            EXPECT_GE(g.points[i].y, -25) << static_cast<char>(c);
            EXPECT_LE(g.points[i].y, 7) << static_cast<char>(c);
        }
    }
}

TEST(StrokedFont, HeightsAreThoseOfTheTallestLetters) {
    EXPECT_EQ(fonts::strokeHeight(fonts::Stroked::kTriplex), 21);
    EXPECT_EQ(fonts::strokeHeight(fonts::Stroked::kSmall), 22);
}

TEST_P(StrokedFont, CapitalsStandOnTheBaselineAndReachUpTwentyOneUnits) {
    for (char c : std::string("EHT")) {
        fonts::StrokeGlyph g = fonts::strokeGlyph(GetParam(), c);
        int top = 0, bottom = -100;
        for (int i = 0; i < g.count; ++i) {
            if (g.points[i].x == fonts::kPenUp) continue;
            top = std::min<int>(top, g.points[i].y);
            bottom = std::max<int>(bottom, g.points[i].y);
        }
        EXPECT_EQ(top, -21) << c;
        EXPECT_EQ(bottom, 0) << c;
    }
}

TEST_P(StrokedFont, SpaceAndCodesWithoutAGlyphDrawNothingButAdvance) {
    fonts::StrokeGlyph space = fonts::strokeGlyph(GetParam(), ' ');
    EXPECT_EQ(space.count, 0);
    EXPECT_GT(space.advance, 0);
    for (int c : {0, 31, 127, 255}) {
        fonts::StrokeGlyph g = fonts::strokeGlyph(GetParam(), static_cast<uint8_t>(c));
        EXPECT_EQ(g.count, 0);
        EXPECT_EQ(g.advance, space.advance);
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, StrokedFont,
                         ::testing::Values(fonts::Stroked::kTriplex, fonts::Stroked::kSmall));

TEST(StrokedFont, TriplexJHasRoomForItsInk) {
    // The font data gives triplex 'J' a zero-width box; the generator widens it.
    fonts::StrokeGlyph j = fonts::strokeGlyph(fonts::Stroked::kTriplex, 'J');
    EXPECT_EQ(j.advance, 16);
}

}  // namespace
