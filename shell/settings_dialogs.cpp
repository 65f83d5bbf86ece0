// The settings dialogs of the options menu: the DOS time and date, and the idle minutes before
// the screen is blanked. Each reads one line; ESC or an empty answer changes nothing.
#include <cctype>

#include "platform/dos/dos.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {
namespace {

// The item text's value starts here (0-based): "ScrnSave:" + minutes.
constexpr size_t kBlankTextAt = 9;
constexpr size_t kBlankTextMax = 3;

bool Answered() {
    return !S.DialogInput.empty() && S.DialogInput != kEscText;
}

// A number as the dialogs read it: leading blanks skipped, the rest a decimal number.
bool FieldNumber(const std::string& text, int& value) {
    const size_t first = text.find_first_not_of(' ');
    return ReadNumber(first == std::string::npos ? "" : text.substr(first), value);
}

// The clock shows the new time or date in the style it had.
void RedrawClock() {
    S.AnalogClock = !S.AnalogClock;
    ToggleClockStyle();
}

// A two-digit year: 80..99 are 1980..1999, 00..79 are 2000..2079 (quirk set-date-years).
int FullYear(int year) {
    return year >= 80 ? 1900 + year : 2000 + year;
}

// The time or date dialog beside row `row` of the clock's pull-down, its format as the prompt;
// true when an answer was given.
bool AskClock(const char* format, int row) {
    S.DialogInput.clear();
    S.DialogLines[1] = format;
    S.DialogLines[2].clear();
    DialogBeside(3, row, 2, S.ColumnGap / 2);
    return Answered();
}

}  // namespace

// "HH:MM:SS": the hours before the first colon, the minutes in the two characters after it,
// the seconds in the last two characters of an answer longer than 6 characters (else 0)
// (quirk set-time-fields).
void SetTimeDialog() {
    if (AskClock("(HH:MM:SS)", 2)) {
        const std::string& answer = S.DialogInput;
        const size_t colon = answer.find(':');
        int hours = 0, minutes = 0, seconds = 0;
        // A field that is no number ("ab", an empty one) is refused like a value out of
        // range, instead of being read as 0.
        const bool numbers =
            colon != std::string::npos && FieldNumber(answer.substr(0, colon), hours) &&
            FieldNumber(answer.substr(colon + 1, 2), minutes) &&
            (answer.size() <= 6 || FieldNumber(answer.substr(answer.size() - 2), seconds));
        if (numbers) {
            // A time DOS refuses (hour 25, minute 61) leaves the clock as it was: the dialog
            // does not look at the result.
            [[maybe_unused]] const auto refused = dos::setTime(hours, minutes, seconds, 0);
        }
        RedrawClock();
    }
    S.LastKey = 0;
}

// "MM/DD/YY": month in characters 1-2, day in 4-5, year in 7-8; what stands between them is
// not looked at.
void SetDateDialog() {
    if (AskClock("(MM/DD/YY)", 3)) {
        const std::string& answer = S.DialogInput;
        const auto field = [&answer](size_t from) {
            return from < answer.size() ? answer.substr(from, 2) : std::string();
        };
        int month = 0, day = 0, year = 0;
        // A year of more digits (01/15/2026) is refused as DOS refused its 19xx, rather than
        // read as its first two digits: 2026 would set 2020.
        const bool longYear =
            answer.size() > 8 && std::isdigit(static_cast<unsigned char>(answer[8]));
        const bool numbers = FieldNumber(field(0), month) && FieldNumber(field(3), day) &&
                             FieldNumber(field(6), year) && year >= 0 && !longYear;
        if (numbers) {
            // A date DOS refuses (month 13, 31 April) leaves the clock as it was.
            [[maybe_unused]] const auto refused = dos::setDate(FullYear(year), month, day);
        }
        RedrawClock();
    }
    S.LastKey = 0;
}

void BlankAfterDialog() {
    S.DialogInput.clear();
    S.DialogLines[1] = "Blank after";
    S.DialogLines[2] = "? minutes";
    S.DialogLines[3] = "(0=disable)";
    S.DialogLines[4].clear();
    DialogBeside(0, 3, 4, 4 * S.CharWidth + S.ColumnGap);
    if (!Answered()) return;
    S.BlankAfterText = S.DialogInput.substr(0, kBlankTextMax);
    if (S.BlankAfterText.size() == 1) S.BlankAfterText = "0" + S.BlankAfterText;
    // A text that is no number never blanks, while the item shows it as typed.
    int minutes = 0;
    if (!FieldNumber(S.BlankAfterText, minutes)) minutes = 0;
    // Only a real change is written with the page (quirk scrnsave-marks-page).
    if (minutes != S.BlankAfter) S.PageDirty = true;
    S.BlankAfter = minutes;
    std::string& text = S.MenuTexts[0][3];
    text = text.substr(0, kBlankTextAt) + S.BlankAfterText;
    ReopenMenu();
}

}  // namespace shell
