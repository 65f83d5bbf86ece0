#include "shell/overlaid/settings.h"

#include <string_view>

#include "common/page_file.h"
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

// The settings as they are read and written.
struct Settings {
    bool analogClock = true;
    bool labelsOn = true;
    int colourScheme = 1;
    int blankAfter = 0;
    char mouseSpeed = 'N';
};

std::string Encode(const Settings& v) {
    std::string s;
    s += v.analogClock ? 'A' : 'D';
    s += v.labelsOn ? 'T' : 'F';
    s += static_cast<char>('0' + (v.colourScheme >= 1 && v.colourScheme <= 5 ? v.colourScheme : 1));
    s += EncodeBlank(v.blankAfter);
    s += (v.mouseSpeed == 'S' || v.mouseSpeed == 'F') ? v.mouseSpeed : 'N';
    return s;
}

Settings Decode(const std::string& settings) {
    const std::string s = (settings + "      ").substr(0, 6);
    Settings v;
    v.analogClock = s[0] != 'D';
    v.labelsOn = s[1] != 'F';
    v.colourScheme = (s[2] >= '1' && s[2] <= '5') ? s[2] - '0' : 1;
    v.blankAfter = DecodeBlank(s[3], s[4]);
    v.mouseSpeed = (s[5] == 'S' || s[5] == 'F') ? s[5] : 'N';
    return v;
}

// Where each setting stands in the six characters: first character and length
// (quirk header-settings).
constexpr std::pair<size_t, size_t> kSettingPlaces[] = {{0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 1}};

}  // namespace

std::string EncodeSettings() {
    return Encode({S.AnalogClock, S.LabelsOn, S.ColourScheme, S.BlankAfter, S.MouseSpeed});
}

void DecodeSettings(const std::string& settings) {
    const Settings v = Decode(settings);
    S.AnalogClock = v.analogClock;
    S.LabelsOn = v.labelsOn;
    S.ColourScheme = v.colourScheme;
    S.BlankAfter = v.blankAfter;
    S.BlankAfterText = BlankText(S.BlankAfter);
    S.MouseSpeed = v.mouseSpeed;
    RecordSavedSettings();
}

std::string MergeSettings(const std::string& ours, const std::string& saved,
                          const std::string& header) {
    std::string merged = Encode(Decode(header.substr(0, zb::kSettingsLength)));
    const std::string was = (saved + "      ").substr(0, zb::kSettingsLength);
    for (const auto& [at, length] : kSettingPlaces) {
        if (ours.compare(at, length, was, at, length) == 0) continue;
        for (size_t k = at; k < at + length; ++k) merged[k] = ours[k];
    }
    return merged + zb::kVersionDigits;
}

void RecordSavedSettings() {
    S.SavedClockStyle = S.AnalogClock ? 'A' : 'D';
    S.SavedLabels = S.LabelsOn ? 'T' : 'F';
    S.SavedColourScheme = S.ColourScheme;
    S.SavedSettings = EncodeSettings();
}

}  // namespace shell
