// The palette registers: defaults per display, setPalette and setAllPalette with their refusals,
// and pixels that keep their colour numbers while the palette changes.
#include "platform/console/palette.h"
#include "platform/graphics/tests/graph_fixture.h"

namespace graph_testing {
namespace {

std::vector<int> Colours(const graph::PaletteType& p) {
    return {p.colors, p.colors + p.size};
}

TEST(Palette, DefaultsAreTheStandardColours) {
    for (const Display& d : {kEGA, kVGA}) {
        SCOPED_TRACE(d.name);
        open(d);
        EXPECT_EQ(graph::getPaletteSize(), 16);
        graph::PaletteType p;
        graph::getPalette(p);
        EXPECT_EQ(Colours(p),
                  (std::vector<int>{0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63}));
        EXPECT_EQ(Colours(graph::getDefaultPalette()), Colours(p));
        // The EGA values of the default palette are the standard colours.
        for (int i = 0; i < 16; ++i) {
            const console::Rgb a = console::egaColour(p.colors[i]), b = console::kPalette16[i];
            EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << i;
        }
    }
    for (const Display& d : {kCGA, kHerc}) {
        SCOPED_TRACE(d.name);
        open(d);
        EXPECT_EQ(graph::getPaletteSize(), 2);
        graph::PaletteType p;
        graph::getPalette(p);
        EXPECT_EQ(Colours(p), (std::vector<int>{0, 63}));
        graph::setPalette(1, 4);  // no palette registers to set
        EXPECT_EQ(graph::graphResult(), graph::grError);
        graph::getPalette(p);
        EXPECT_EQ(Colours(p), (std::vector<int>{0, 63}));
    }
}

TEST(Palette, SetPaletteAndSetAllPaletteRefuseWhatTheRegistersCannotHold) {
    open(kEGA);
    graph::setFillStyle(graph::kSolidFill, 7);
    graph::bar(0, 0, 9, 9);
    graph::setPalette(7, 35);
    EXPECT_EQ(graph::graphResult(), graph::grOk);
    graph::PaletteType p;
    graph::getPalette(p);
    EXPECT_EQ(p.colors[7], 35);
    EXPECT_EQ(px(5, 5), 7);  // pixels stay colour numbers
    for (const auto& [number, colour] : {std::pair{16, 1}, {-1, 1}, {3, 64}, {3, -1}}) {
        graph::setPalette(number, colour);
        EXPECT_EQ(graph::graphResult(), graph::grError) << number << " " << colour;
    }
    graph::getPalette(p);
    EXPECT_EQ(p.colors[3], 3);

    // -1 keeps an entry; entries past the size given stay.
    graph::PaletteType some{3, {-1, 9, 40}};
    graph::setAllPalette(some);
    EXPECT_EQ(graph::graphResult(), graph::grOk);
    graph::getPalette(p);
    EXPECT_EQ(Colours(p),
              (std::vector<int>{0, 9, 40, 3, 4, 5, 20, 35, 56, 57, 58, 59, 60, 61, 62, 63}));
    // One bad entry, or a size past the palette's: nothing changes.
    for (const graph::PaletteType& bad :
         {graph::PaletteType{3, {1, 2, 64}}, graph::PaletteType{2, {-2, 1}},
          graph::PaletteType{17, {}}}) {
        graph::setAllPalette(bad);
        EXPECT_EQ(graph::graphResult(), graph::grError);
        graph::PaletteType now;
        graph::getPalette(now);
        EXPECT_EQ(Colours(now), Colours(p));
    }
    // Graphics started again loads the default palette.
    open(kEGA);
    graph::getPalette(p);
    EXPECT_EQ(p.colors[7], 7);
}

}  // namespace
}  // namespace graph_testing
