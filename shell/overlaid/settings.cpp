#include "shell/overlaid/settings.h"

#include <string_view>

#include "shell/shell_state.h"

namespace shell {
namespace {

// Blank minutes 0..99 are two decimal digits; 100..999 (a three-character answer) are a
// letter 'A'..'Y' and a base-36 digit: 100 + 36 x letter + digit.
constexpr std::string_view kBase36 = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kMaxBlankMinutes = 999;

std::string EncodeBlank(int minutes) {
    if (minutes <= 0 || minutes > kMaxBlankMinutes) return "00";
    if (minutes < 100)
        return {static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10)};
    const int w = minutes - 100;
    return {static_cast<char>('A' + w / 36), kBase36[w % 36]};
}

int DecodeBlank(char high, char low) {
    const size_t lowValue = kBase36.find(low);
    if (high >= '0' && high <= '9' && low >= '0' && low <= '9')
        return (high - '0') * 10 + (low - '0');
    if (high >= 'A' && high <= 'Y' && lowValue != std::string_view::npos)
        return 100 + (high - 'A') * 36 + static_cast<int>(lowValue);
    return 0;
}

std::string BlankText(int minutes) {
    const std::string text = std::to_string(minutes);
    return text.size() < 2 ? "0" + text : text;
}

}  // namespace

std::string EncodeSettings() {
    std::string s;
    s += S.AnalogClock ? 'A' : 'D';
    s += S.LabelsOn ? 'T' : 'F';
    s += static_cast<char>('0' + (S.ColourScheme >= 1 && S.ColourScheme <= 5 ? S.ColourScheme : 1));
    s += EncodeBlank(S.BlankAfter);
    s += (S.MouseSpeed == 'S' || S.MouseSpeed == 'F') ? S.MouseSpeed : 'N';
    return s;
}

void DecodeSettings(const std::string& settings) {
    const std::string s = (settings + "      ").substr(0, 6);
    S.AnalogClock = s[0] != 'D';
    S.LabelsOn = s[1] != 'F';
    S.ColourScheme = (s[2] >= '1' && s[2] <= '5') ? s[2] - '0' : 1;
    S.BlankAfter = DecodeBlank(s[3], s[4]);
    S.BlankAfterText = BlankText(S.BlankAfter);
    S.MouseSpeed = (s[5] == 'S' || s[5] == 'F') ? s[5] : 'N';
    RecordSavedSettings();
}

void RecordSavedSettings() {
    S.SavedClockStyle = S.AnalogClock ? 'A' : 'D';
    S.SavedLabels = S.LabelsOn ? 'T' : 'F';
    S.SavedColourScheme = S.ColourScheme;
    S.SavedSettings = EncodeSettings();
}

}  // namespace shell
