// The constants that make one shell source into three builds: ZB_C (EGA and VGA), ZB_G (CGA)
// and ZB_H (Hercules). Each executable links exactly one of builds/zb_c.cpp, zb_g.cpp,
// zb_h.cpp, which defines kBuild. Per-display layout values live in the display rows.
#pragma once

#include <array>
#include <cstddef>

namespace shell {

// The screen geometry the shell lays out on one display: every value InitShellOverlay puts
// into ShellState, chosen so that drawing, hit-testing, the row and column keys and the clock
// corner agree (see shell/tests/layout_test.cpp for the relations) (quirk layout).
struct DisplayLayout {
    char letter;  // the accepted display letter
    int driver;   // graphics driver and mode started for it
    int mode;
    int maxX, maxY;  // the screen the layout was made for
    int iconBytes;   // block bytes read from a custom picture file
    int IconWidth, IconHeight;
    int ColumnGap, RowGap;
    int GridTop;
    int LabelLineHeight;
    int CharWidth, CharHeight;
    int LineHeight;
    int MenuWidth, MenuLeft, MenuTop;
    int ClockX, ClockY;
    int ClockHalfWidth, ClockHalfHeight;
    int DialRX, DialRY;  // the white dial of the analog clock
    int SecondHandRX, SecondHandRY;
    int MinuteHandRX, MinuteHandRY;
    int HourHandRX, HourHandRY;
};

// How a build decides whether its screen has a single graphics page.
enum class PageRule { kByScreenHeight, kOnePage, kTwoPages };

// The colours a build draws with. The 16-colour builds use the standard palette; the
// two-colour builds draw on the 0xAA/0x55 dither in colour 1.
struct BuildColours {
    bool ditherBackground;  // background is the dither pattern, not a solid colour
    int background;         // solid background colour (or the pattern's colour)
    int menuBar, menuTitle, frame;
    int menuBox, menuShadow;
    int secondHand;
    int digit, digitShadow;
    int date, dateShadow;
    int windowFace, windowShadow, windowText;
};

struct BuildConstants {
    const char* programName;  // "ZB_C": the DOS name traced and shown
    const char* overlayFile;  // "zb_c.ovr"
    int registeredDriver;     // the display driver registered before graphics start
    std::array<DisplayLayout, 2> displays;
    int displayCount;
    PageRule pageRule;
    BuildColours colours;
    int labelLines;                // label lines drawn under a standard picture
    int labelRaise;                // label y: y - labelRaise + LabelOffset + k * LabelLineHeight
    int menuItemsColumn0;          // items of pull-down column 0 (no "Set Colors" on two colours)
    bool ditherShifts;             // pictures and pointer keep in phase with the dither pattern
    bool keptCellShifts;           // the empty cell a deletion keeps is taken one pixel further
                                   // right where the cell's first pixel is set (ZB_H)
    bool pointerStartAboveRowGap;  // the pointer starts a further RowGap higher
    bool rowPlacementRaised;       // dialog pointer rows sit one CharHeight higher
    int digitBoxChars;             // digit cell height in CharHeight units above the baseline
    int digitRowGapShift;          // RowGaps the digital clock digits move down
    int dateRowGaps;               // RowGaps between the digital digits and the date
    int numeral12Raise;            // pixels the dial's "12" sits higher
    int clockSaveExtraWidth;       // the saved clock panel is 2 x half width + this
    int dialogOffsetLess;          // dialog fields start this many CharWidths earlier
    int colourSchemes;             // 5 on the 16-colour build, 1 where there is no command
};

// The 16-colour builds use the standard palette; the two-colour builds draw on the dither.
inline constexpr BuildColours kSixteenColours = {.ditherBackground = false,
                                                 .background = 7,
                                                 .menuBar = 1,
                                                 .menuTitle = 15,
                                                 .frame = 8,
                                                 .menuBox = 14,
                                                 .menuShadow = 8,
                                                 .secondHand = 12,
                                                 .digit = 4,
                                                 .digitShadow = 8,
                                                 .date = 4,
                                                 .dateShadow = 8,
                                                 .windowFace = 14,
                                                 .windowShadow = 8,
                                                 .windowText = 0};
inline constexpr BuildColours kTwoColours = {.ditherBackground = true,
                                             .background = 1,
                                             .menuBar = 1,
                                             .menuTitle = 0,
                                             .frame = 0,
                                             .menuBox = 1,
                                             .menuShadow = 0,
                                             .secondHand = 0,
                                             .digit = 1,
                                             .digitShadow = 0,
                                             .date = 1,
                                             .dateShadow = 0,
                                             .windowFace = 1,
                                             .windowShadow = 0,
                                             .windowText = 0};

extern const BuildConstants& kBuild;

// The display row of an accepted letter, or nullptr.
const DisplayLayout* findLayout(char letter);

}  // namespace shell
