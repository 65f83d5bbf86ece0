// ZB_C: the EGA and VGA build, 16 colours.
#pragma once

#include "shell/builds/build.h"

namespace shell {

// clang-format off
inline constexpr BuildConstants kZbC = {
    .programName = "ZB_C",
    .overlayFile = "zb_c.ovr",
    .registeredDriver = 3,  // the EGAVGA driver
    .displays = {{
        {.letter = 'E', .driver = 3, .mode = 1, .maxX = 639, .maxY = 349, .iconBytes = 1062,
         .IconWidth = 61, .IconHeight = 32, .ColumnGap = 28, .RowGap = 12, .GridTop = 20,
         .LabelLineHeight = 9, .CharWidth = 3, .CharHeight = 4, .LineHeight = 11,
         .MenuWidth = 120, .MenuLeft = 6, .MenuTop = 13, .ClockX = 110, .ClockY = 180,
         .ClockHalfWidth = 61, .ClockHalfHeight = 37, .DialRX = 49, .DialRY = 36,
         .SecondHandRX = 40, .SecondHandRY = 29, .MinuteHandRX = 36, .MinuteHandRY = 26,
         .HourHandRX = 24, .HourHandRY = 18},
        {.letter = 'V', .driver = 9, .mode = 2, .maxX = 639, .maxY = 479, .iconBytes = 1446,
         .IconWidth = 61, .IconHeight = 44, .ColumnGap = 28, .RowGap = 16, .GridTop = 26,
         .LabelLineHeight = 9, .CharWidth = 3, .CharHeight = 4, .LineHeight = 14,
         .MenuWidth = 120, .MenuLeft = 6, .MenuTop = 17, .ClockX = 110, .ClockY = 240,
         .ClockHalfWidth = 61, .ClockHalfHeight = 44, .DialRX = 44, .DialRY = 44,
         .SecondHandRX = 36, .SecondHandRY = 36, .MinuteHandRX = 33, .MinuteHandRY = 33,
         .HourHandRX = 22, .HourHandRY = 22},
    }},
    .displayCount = 2,
    .pageRule = PageRule::kByScreenHeight,
    .colours = kSixteenColours,
    .labelLines = 3, .labelRaise = 2, .menuItemsColumn0 = 5,
    .ditherShifts = false, .keptCellShifts = false, .pointerStartAboveRowGap = false, .rowPlacementRaised = false,
    .digitBoxChars = 7, .digitRowGapShift = 0, .dateRowGaps = 1, .numeral12Raise = 0,
    .clockSaveExtraWidth = 6, .dialogOffsetLess = 0, .colourSchemes = 5,
};
// clang-format on

}  // namespace shell
