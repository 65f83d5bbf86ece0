// ZB_G: the CGA build, 640x200 in two colours.
#pragma once

#include "shell/builds/build.h"

namespace shell {

// clang-format off
inline constexpr BuildConstants kZbG = {
    .programName = "ZB_G",
    .overlayFile = "zb_g.ovr",
    .registeredDriver = 1,  // the CGA driver
    .displays = {{
        {.letter = 'G', .driver = 1, .mode = 4, .maxX = 639, .maxY = 199, .iconBytes = 174,
         .IconWidth = 61, .IconHeight = 20, .ColumnGap = 28, .RowGap = 7, .GridTop = 10,
         .LabelLineHeight = 8, .CharWidth = 3, .CharHeight = 2, .LineHeight = 9,
         .MenuWidth = 120, .MenuLeft = 6, .MenuTop = 8, .ClockX = 110, .ClockY = 112,
         .ClockHalfWidth = 58, .ClockHalfHeight = 24, .DialRX = 48, .DialRY = 20,
         .SecondHandRX = 40, .SecondHandRY = 15, .MinuteHandRX = 36, .MinuteHandRY = 11,
         .HourHandRX = 24, .HourHandRY = 8},
    }},
    .displayCount = 1,
    .pageRule = PageRule::kOnePage,
    .colours = kTwoColours,
    .labelLines = 2, .labelRaise = 3, .menuItemsColumn0 = 4,
    .ditherShifts = true, .keptCellShifts = false, .pointerStartAboveRowGap = true, .rowPlacementRaised = true,
    .digitBoxChars = 14, .digitRowGapShift = 1, .dateRowGaps = 2, .numeral12Raise = 2,
    .clockSaveExtraWidth = 9, .dialogOffsetLess = 0, .colourSchemes = 1,
};
// clang-format on

}  // namespace shell
