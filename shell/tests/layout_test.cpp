// The layout values of every display satisfy the relations that drawing, hit-testing, the
// row and column keys, the clock corner, the pull-down menu and the logo rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/display.h"
#include "common/page_file.h"
#include "common/picture.h"
#include "shell/builds/zb_c.h"
#include "shell/builds/zb_g.h"
#include "shell/builds/zb_h.h"
#include "shell/grid.h"

namespace shell {
namespace {

struct Rect {
    int left, top, right, bottom;
    bool overlaps(const Rect& o) const {
        return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
    }
    bool inside(const Rect& o) const {
        return left >= o.left && right <= o.right && top >= o.top && bottom <= o.bottom;
    }
};

struct Case {
    const BuildConstants* build;
    const DisplayLayout* layout;
};

std::vector<Case> AllDisplays() {
    std::vector<Case> cases;
    for (const BuildConstants* b : {&kZbC, &kZbG, &kZbH})
        for (int i = 0; i < b->displayCount; ++i) cases.push_back({b, &b->displays[i]});
    return cases;
}

int Pitch(const DisplayLayout& l) {
    return l.IconWidth + l.ColumnGap;
}
int RowPitch(const DisplayLayout& l) {
    return l.IconHeight + l.RowGap;
}

int GridRight(const DisplayLayout& l) {
    return l.maxX - Pitch(l) + 3;
}

// The picture of slot n as the page draws it (before any shift on the dither): its block starts
// three pixels left of the cell's reference point, at the cell's left edge.
Rect SlotPicture(const DisplayLayout& l, int n) {
    const int x = CellLeft(l, l.maxX, SlotColumn(n)), y = CellTop(l, SlotRow(n));
    return {x, y, x + l.IconWidth, y + l.IconHeight};
}

// The slot a press at (x, y) hits, as the shell's grid sees it, or 0 for a miss.
int HitSlot(const DisplayLayout& l, int x, int y) {
    int col = 0, row = 0;
    return SlotAtPoint(l, l.maxX, x, y, col, row);
}

Rect ClockPanel(const BuildConstants& b, const DisplayLayout& l) {
    const int left = l.ClockX - l.ClockHalfWidth - 3, top = l.ClockY - l.ClockHalfHeight - 2;
    return {left, top, left + 2 * l.ClockHalfWidth + b.clockSaveExtraWidth,
            top + 2 * l.ClockHalfHeight + 5};
}

TEST(Layout, PicturesFitTheirCellsAndTheScreen) {
    for (const Case& c : AllDisplays()) {
        const DisplayLayout& l = *c.layout;
        SCOPED_TRACE(std::string(1, l.letter));
        const zb::DisplayInfo* d = zb::findDisplay(l.letter);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(l.maxX, d->maxX);
        EXPECT_EQ(l.maxY, d->maxY);
        const zb::PictureSize icon = zb::pictureSize(zb::PictureKind::kIcon, *d);
        // The highlight rectangle is IconWidth + 1 by IconHeight + 1: exactly the picture.
        EXPECT_EQ(icon.width, l.IconWidth + 1);
        EXPECT_EQ(icon.height, l.IconHeight + 1);
        EXPECT_EQ(static_cast<size_t>(l.iconBytes), zb::pictureBytes(zb::PictureKind::kIcon, *d));
        const Rect screen{0, l.RowGap, l.maxX, l.maxY};
        for (int n = 1; n <= 45; ++n) {
            const Rect p = SlotPicture(l, n);
            EXPECT_TRUE(p.inside(screen)) << "slot " << n;
            for (int m = n + 1; m <= 45; ++m) EXPECT_FALSE(p.overlaps(SlotPicture(l, m)));
        }
        // The label lines stay inside a standard picture.
        const int raise = c.build->labelRaise, lines = c.build->labelLines;
        EXPECT_GE(-raise + l.LabelLineHeight - 4, 0);
        EXPECT_LE(-raise + 2 + lines * l.LabelLineHeight + 5, l.IconHeight);
    }
}

TEST(Layout, ColumnLettersAndRowDigitsReachEverySlot) {
    for (const Case& c : AllDisplays()) {
        const DisplayLayout& l = *c.layout;
        SCOPED_TRACE(std::string(1, l.letter));
        for (char letter = 'A'; letter <= 'G'; ++letter) {
            const int x = l.maxX + l.ColumnGap - (72 - letter) * Pitch(l);
            EXPECT_GT(x, 5);
            EXPECT_LT(x, l.maxX - 5);
            for (int digit = 1; digit <= 7; ++digit) {
                const int y = digit * RowPitch(l);
                EXPECT_LT(y, l.maxY - 5);
                const int slot = ('G' - letter) * 7 + digit;
                const int expected = slot > 45 || zb::underClock(slot) ? 0 : slot;
                EXPECT_EQ(HitSlot(l, x, y), expected) << letter << digit;
            }
        }
    }
}

TEST(Layout, ClockCornerHoldsTheClockAndNothingElse) {
    for (const Case& c : AllDisplays()) {
        const DisplayLayout& l = *c.layout;
        const BuildConstants& b = *c.build;
        SCOPED_TRACE(std::string(1, l.letter));
        const Rect panel = ClockPanel(b, l);
        EXPECT_TRUE(panel.inside({0, l.RowGap + 1, l.maxX, l.maxY - 1}));
        for (int n = 1; n <= 45; ++n) {
            const Rect p = SlotPicture(l, n);
            if (zb::underClock(n)) continue;
            EXPECT_FALSE(panel.overlaps(p)) << "slot " << n;
            // Presses on the pictures of the other slots are not taken for the clock corner.
            EXPECT_EQ(HitSlot(l, p.left + l.IconWidth / 2, p.top + l.IconHeight / 2), n);
        }
        // Presses in the cells under the clock miss.
        for (int n = zb::kFirstUnderClock; n <= zb::kLastUnderClock; ++n) {
            const Rect p = SlotPicture(l, n);
            EXPECT_EQ(HitSlot(l, p.left + l.IconWidth / 2, p.top + l.IconHeight / 2), 0);
        }
        // The digital clock's cells: the tens of the hours, the seconds, and the date line.
        const int cw = l.CharWidth, ch = l.CharHeight, shift = b.digitRowGapShift * l.RowGap;
        const Rect hours{l.ClockX - 19 * cw - 1, l.ClockY + shift - b.digitBoxChars * ch - 1,
                         l.ClockX - 13 * cw, l.ClockY + shift + ch};
        const Rect seconds{l.ClockX + 10 * cw - 1,
                           l.ClockY - 2 * ch + shift - b.digitBoxChars * ch - 1,
                           l.ClockX + 20 * cw + 2, l.ClockY - 2 * ch + shift + ch};
        const int dateY = l.ClockY + ch + b.dateRowGaps * l.RowGap;
        EXPECT_TRUE(hours.inside(panel));
        EXPECT_TRUE(seconds.inside(panel));
        EXPECT_LE(dateY + 5, panel.bottom);
        // The dial and its "12" and "6".
        EXPECT_TRUE(Rect({l.ClockX - l.DialRX, l.ClockY - l.DialRY, l.ClockX + l.DialRX,
                          l.ClockY + l.DialRY})
                        .inside(panel));
        EXPECT_LT(l.SecondHandRX, l.DialRX - 3);
        EXPECT_LE(l.MinuteHandRY + ch + b.numeral12Raise + 5, l.DialRY);
        // The pointer starts just right of the clock, on no picture.
        const int px = l.ClockX + l.IconWidth + cw + 1;
        const int py = l.ClockY - l.IconHeight - (b.pointerStartAboveRowGap ? l.RowGap : 0);
        const Rect sprite{px, py, px + 10, py + 10};
        EXPECT_FALSE(sprite.overlaps(panel));
        for (int n = 1; n <= 45; ++n) EXPECT_FALSE(sprite.overlaps(SlotPicture(l, n))) << n;
    }
}

TEST(Layout, LogosStayClearOfIconsAndClock) {
    for (const Case& c : AllDisplays()) {
        const DisplayLayout& l = *c.layout;
        SCOPED_TRACE(std::string(1, l.letter));
        const zb::DisplayInfo* d = zb::findDisplay(l.letter);
        const Rect panel = ClockPanel(*c.build, l);
        for (const zb::PictureKind kind :
             {zb::PictureKind::kLogoWide, zb::PictureKind::kLogoTall}) {
            const zb::PictureSize size = zb::pictureSize(kind, *d);
            const int cornerRight = GridRight(l) - 4 * Pitch(l) - 5;
            const int x =
                std::max(2, std::min(l.ClockX - size.width / 2, cornerRight - size.width));
            const int y = l.maxY - 1 - size.height;
            const Rect logo{x, y, x + size.width, y + size.height - 1};
            EXPECT_TRUE(logo.inside({1, l.RowGap + 1, l.maxX - 1, l.maxY - 1}));
            EXPECT_FALSE(logo.overlaps(panel));
            for (int n = 1; n <= 45; ++n) {
                if (zb::underClock(n)) continue;
                EXPECT_FALSE(logo.overlaps(SlotPicture(l, n))) << n;
            }
        }
    }
}

TEST(Layout, MenuFitsItsTextsAndTheDialogs) {
    for (const Case& c : AllDisplays()) {
        const DisplayLayout& l = *c.layout;
        SCOPED_TRACE(std::string(1, l.letter));
        // The longest item, "ScrnSave:" with three digits, in the 8x8 font.
        EXPECT_LE(3 * l.CharWidth + 12 * 8, l.MenuWidth);
        // The highlight bar runs inside the pull-down's box.
        EXPECT_EQ(l.MenuLeft, 2 * l.CharWidth);
        EXPECT_LE(5 * l.MenuWidth, l.maxX);  // the parameter prompt reaches to column 5
        EXPECT_LT(l.MenuTop + 5 * l.LineHeight + 3, l.maxY);
        EXPECT_GE(l.LineHeight, 9);  // an 8x8 line and its highlight
        // The pointer pushed below the bar lands on the first item.
        const int pushed = l.RowGap + l.CharHeight;
        EXPECT_GE(pushed, l.MenuTop);
        EXPECT_LT(pushed, l.MenuTop + l.LineHeight);
        EXPECT_GE(l.RowGap, 7);  // the bar holds the 8x8 font above its descenders
    }
}

}  // namespace
}  // namespace shell
