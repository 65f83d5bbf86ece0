// ZB_H: the Hercules build, 720x348 in two colours.
#pragma once

#include "shell/builds/build.h"

namespace shell {

// clang-format off
inline constexpr BuildConstants kZbH = {
    .programName = "ZB_H",
    .overlayFile = "zb_h.ovr",
    .registeredDriver = 7,  // the HERC driver
    .displays = {{
        {.letter = 'H', .driver = 7, .mode = 0, .maxX = 719, .maxY = 347, .iconBytes = 303,
         .IconWidth = 67, .IconHeight = 32, .ColumnGap = 31, .RowGap = 12, .GridTop = 20,
         .LabelLineHeight = 9, .CharWidth = 3, .CharHeight = 3, .LineHeight = 11,
         .MenuWidth = 120, .MenuLeft = 6, .MenuTop = 13, .ClockX = 140, .ClockY = 178,
         .ClockHalfWidth = 67, .ClockHalfHeight = 35, .DialRX = 51, .DialRY = 33,
         .SecondHandRX = 42, .SecondHandRY = 27, .MinuteHandRX = 38, .MinuteHandRY = 24,
         .HourHandRX = 26, .HourHandRY = 16},
    }},
    .displayCount = 1,
    .pageRule = PageRule::kTwoPages,
    .colours = kTwoColours,
    .labelLines = 3, .labelRaise = 2, .menuItemsColumn0 = 4,
    .ditherShifts = true, .keptCellShifts = true, .pointerStartAboveRowGap = false, .rowPlacementRaised = false,
    .digitBoxChars = 9, .digitRowGapShift = 0, .dateRowGaps = 1, .numeral12Raise = 0,
    .clockSaveExtraWidth = 6, .dialogOffsetLess = 1, .colourSchemes = 1,
};
// clang-format on

}  // namespace shell
