// The clock in the lower left corner: a dial with three hands and a date window, or digits
// with small seconds and the date under them. Updated once a second: the digits that changed,
// or the dial's hands, erased where they moved and drawn again in their order.
#include <cmath>
#include <string>

#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"
#include "shell/builds/build.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {
namespace {

constexpr const char* kDayNames[7] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};

// A hand position t of 0..59 points at angle t x kRadiansPerStep - kUpRadians: one step is
// about 6 degrees, and position 0 points straight up. The rounded constants are the clock's
// own; they set which pixel each hand end lands on.
constexpr double kRadiansPerStep = 0.1047;
constexpr double kUpRadians = 1.571;
// From minute 55 on the hour hand already stands on the next hour's mark: 11 minutes a step.
constexpr int kMinutesPerHourStep = 11;
constexpr int kStepsPerHour = 5;

// The afternoon's hours counted again from 1; midnight stays 0 and noon 12.
int AfternoonFolded(int hour) {
    return hour > 12 ? hour - 12 : hour;
}

std::string TwoDigits(int value) {
    const std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

void HandEnd(int pos, int rx, int ry, int& x, int& y) {
    const double angle = pos * kRadiansPerStep - kUpRadians;
    x = S.ClockX + static_cast<int>(std::lround(rx * std::cos(angle)));
    y = S.ClockY + static_cast<int>(std::lround(ry * std::sin(angle)));
}

}  // namespace

int HourHandPosition() {
    return (S.Hour % 12) * kStepsPerHour + S.Minute / kMinutesPerHourStep;
}

// A hand is erased by drawing it again in the dial's colour; a negative position was never
// drawn and leaves the dial as it is.
void EraseHand(int thickness, int pos, int rx, int ry) {
    if (pos < 0) return;
    DrawHand(thickness, pos, rx, ry, graph::getMaxColor());
}

void DrawHand(int thickness, int pos, int rx, int ry, int colour) {
    graph::setLineStyle(graph::kSolidLn, 0, thickness);
    int x = 0, y = 0;
    HandEnd(pos, rx, ry, x, y);
    graph::setColor(colour);
    graph::line(S.ClockX, S.ClockY, x, y);
    graph::setColor(0);
}

void DrawDigit(int x, int y, char character) {
    const BuildColours& c = kBuild.colours;
    y += kBuild.digitRowGapShift * S.RowGap;
    graph::setColor(c.digitShadow);
    if (character != ':') {
        graph::bar(x - 1, y - kBuild.digitBoxChars * S.CharHeight - 1, x + 6 * S.CharWidth,
                   y + S.CharHeight);
    } else {
        x += 2 * S.CharWidth;
        y -= S.CharHeight;
    }
    if (character == '1') x += S.CharWidth;
    const std::string text(1, character);
    graph::outTextXY(x - 1, y + 1, text);
    graph::setColor(c.digit);
    graph::outTextXY(x, y, text);
    graph::setColor(c.digitShadow);
}

void DrawNumerals() {
    graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 5);
    graph::setTextJustify(graph::kCenterText, graph::kCenterText);
    graph::outTextXY(S.ClockX, S.ClockY - S.CharHeight - S.MinuteHandRY - kBuild.numeral12Raise,
                     "12");
    graph::outTextXY(S.ClockX, S.ClockY + S.MinuteHandRY, "6");
    graph::outTextXY(S.ClockX + S.CharWidth - S.SecondHandRX, S.ClockY, "9");
    graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
    graph::setTextJustify(graph::kRightText, graph::kCenterText);
    graph::outTextXY(S.ClockX + S.SecondHandRX, S.ClockY, S.DateText);
}

void DrawHourAndDate() {
    dos::Date date;
    dos::getDate(date);
    S.Year = date.year;
    S.Month = date.month;
    S.Day = date.day;
    S.DayOfWeek = date.dayOfWeek;
    S.DateText = std::string(kDayNames[S.DayOfWeek % 7]) + " " + std::to_string(S.Day);
    if (S.Hour > 1) S.ClockRefreshLatch = false;
    if (S.AnalogClock) {
        // The hand and the numerals are drawn with the others at the tick's end (DrawDialHands).
        if (!S.ClockRefreshLatch && S.Hour == 0) S.ClockRefreshLatch = true;
    } else {
        // The latch is set at midnight and at 13:00 (the twelve-hour 1 after 13 cleared it)
        // (quirk digital-clock-refresh).
        const int folded = AfternoonFolded(S.Hour);
        if (!S.ClockRefreshLatch && folded <= 1) S.ClockRefreshLatch = true;
        const int hour = folded == 0 ? 12 : folded;
        const std::string hourText = (hour < 10 ? " " : "") + std::to_string(hour) + ":";
        for (int k = 1; k <= 3; ++k)
            DrawDigit(S.ClockX - 4 * S.CharWidth - (4 - k) * 5 * S.CharWidth, S.ClockY,
                      hourText[k - 1]);
        S.DateText =
            S.DateText.substr(0, 4) + std::to_string(S.Month) + "-" + std::to_string(S.Day);
        const BuildColours& c = kBuild.colours;
        graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
        graph::setTextJustify(graph::kCenterText, graph::kCenterText);
        const int y = S.ClockY + S.CharHeight + kBuild.dateRowGaps * S.RowGap;
        graph::setColor(c.dateShadow);
        graph::outTextXY(S.ClockX, y, S.DateText);
        graph::setColor(c.date);
        graph::outTextXY(S.ClockX + 1, y - 1, S.DateText);
        graph::setColor(0);
    }
    S.ClockHourPos = S.HourPos;
}

void DrawMinutes() {
    if (!S.AnalogClock) {
        graph::setTextStyle(graph::kTriplexFont, graph::kHorizDir, 4);
        const std::string minutes = TwoDigits(S.Minute);
        for (int k = 0; k <= 1; ++k)
            DrawDigit(S.ClockX - 4 * S.CharWidth + 6 * S.CharWidth * k, S.ClockY, minutes[k]);
        S.HourPos = S.Hour;
    }
    // A fresh panel's first drawing counts as a change of minute for the blanker
    // (quirk clock-panel-minute).
    if (S.ClockMinute != S.Minute) S.IdleMinutes = S.IdleMinutes + 1;
    S.ClockMinute = S.Minute;
}

// The dial's hands as a fresh clock shows them, whatever was drawn before
// (quirk clock-erase-first): every hand that moved from where it was drawn is erased first, and
// only then are all three drawn, the second hand under the minute hand under the hour hand, with
// the numerals and the date window on top. An erasure whitens whatever it crosses (the other
// hands at the hub and where they cross it, the numerals); drawn after every erasure, nothing
// is left damaged.
namespace {
void DrawDialHands(int drawnSecond, int drawnMinute, int drawnHour) {
    if (drawnSecond != S.Second)
        EraseHand(graph::kNormWidth, drawnSecond, S.SecondHandRX, S.SecondHandRY);
    if (drawnMinute != S.Minute)
        EraseHand(graph::kThickWidth, drawnMinute, S.MinuteHandRX, S.MinuteHandRY);
    if (drawnHour != S.HourPos)
        EraseHand(graph::kThickWidth, drawnHour, S.HourHandRX, S.HourHandRY);
    DrawHand(graph::kNormWidth, S.Second, S.SecondHandRX, S.SecondHandRY,
             kBuild.colours.secondHand);
    DrawHand(graph::kThickWidth, S.Minute, S.MinuteHandRX, S.MinuteHandRY, 0);
    DrawHand(graph::kThickWidth, S.HourPos, S.HourHandRX, S.HourHandRY, 0);
    DrawNumerals();
    graph::setLineStyle(graph::kSolidLn, 0, graph::kNormWidth);
}
}  // namespace

void ClockTick() {
    if (!S.ScreenShown) MoveSaverClock();
    const int drawnSecond = S.ClockSecond, drawnMinute = S.ClockMinute, drawnHour = S.ClockHourPos;
    if (S.AnalogClock) {
        S.HourPos = HourHandPosition();
    } else {
        if (S.ScreenShown)
            SetBackgroundFill();
        else
            graph::setFillStyle(graph::kSolidFill, 0);
        const std::string seconds = TwoDigits(S.Second);
        graph::setTextStyle(graph::kTriplexFont, graph::kHorizDir, 3);
        graph::setTextJustify(graph::kLeftText, graph::kBottomText);
        DrawDigit(S.ClockX + 10 * S.CharWidth, S.ClockY - 2 * S.CharHeight, seconds[0]);
        DrawDigit(S.ClockX + 14 * S.CharWidth + 2, S.ClockY - 2 * S.CharHeight, seconds[1]);
    }
    S.ClockSecond = S.Second;
    if (S.ClockMinute != S.Minute) DrawMinutes();
    if (S.ClockHourPos != S.HourPos) DrawHourAndDate();
    if (S.AnalogClock) DrawDialHands(drawnSecond, drawnMinute, drawnHour);
    graph::setColor(0);
}

}  // namespace shell
