// The BIOS codes of the standard PC keyboard (interrupt 16h, enhanced keyboard), per modifier
// (quirk bios-key-codes).
#include "platform/console/keymap.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>

namespace console::keymap {
namespace {

Key plain(int code) {
    return Key{static_cast<uint8_t>(code), 0};
}
Key extended(int scan) {
    return Key{0, static_cast<uint8_t>(scan)};
}

// Scan codes of a key alone, with Shift, with Ctrl and with Alt; 0 where the BIOS gives none.
struct ScanRow {
    HostKey key;
    uint8_t normal, shift, ctrl, alt;
};
constexpr std::array<ScanRow, 22> kExtendedKeys{{
    {HostKey::kF1, 59, 84, 94, 104},     {HostKey::kF2, 60, 85, 95, 105},
    {HostKey::kF3, 61, 86, 96, 106},     {HostKey::kF4, 62, 87, 97, 107},
    {HostKey::kF5, 63, 88, 98, 108},     {HostKey::kF6, 64, 89, 99, 109},
    {HostKey::kF7, 65, 90, 100, 110},    {HostKey::kF8, 66, 91, 101, 111},
    {HostKey::kF9, 67, 92, 102, 112},    {HostKey::kF10, 68, 93, 103, 113},
    {HostKey::kF11, 133, 135, 137, 139}, {HostKey::kF12, 134, 136, 138, 140},
    {HostKey::kHome, 71, 71, 119, 151},  {HostKey::kUp, 72, 72, 141, 152},
    {HostKey::kPgUp, 73, 73, 132, 153},  {HostKey::kLeft, 75, 75, 115, 155},
    {HostKey::kRight, 77, 77, 116, 157}, {HostKey::kEnd, 79, 79, 117, 159},
    {HostKey::kDown, 80, 80, 145, 160},  {HostKey::kPgDn, 81, 81, 118, 161},
    {HostKey::kIns, 82, 82, 146, 162},   {HostKey::kDel, 83, 83, 147, 163},
}};

// Alt+letter gives the scan code of the letter's key: the rows Q..P, A..L, Z..M.
constexpr const char* kLetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
constexpr uint8_t kLetterRowScan[] = {16, 30, 44};
// Alt+1..9, Alt+0, Alt+-, Alt+= are 120..131.
constexpr const char* kAltTopRow = "1234567890-=";

std::optional<Key> altChar(char ch) {
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (int row = 0; row < 3; ++row)
        if (const char* p = std::strchr(kLetterRows[row], lower); p != nullptr && lower != 0)
            return extended(kLetterRowScan[row] + static_cast<int>(p - kLetterRows[row]));
    if (const char* p = std::strchr(kAltTopRow, ch); p != nullptr && ch != 0)
        return extended(120 + static_cast<int>(p - kAltTopRow));
    return std::nullopt;
}

std::optional<Key> charKey(const HostPress& press) {
    const unsigned char ch = static_cast<unsigned char>(press.ch);
    if (ch < 32 || ch > 126) return std::nullopt;
    if (press.alt) return altChar(press.ch);
    if (press.ctrl) {
        if (std::isalpha(ch)) return plain(std::tolower(ch) - 'a' + 1);
        return std::nullopt;
    }
    if (press.shift && std::isalpha(ch)) return plain(std::toupper(ch));
    return plain(ch);
}

}  // namespace

std::optional<Key> biosKey(const HostPress& press) {
    switch (press.key) {
        case HostKey::kNone:
            return std::nullopt;
        case HostKey::kChar:
            return charKey(press);
        case HostKey::kEnter:
            if (press.alt) return extended(28);
            return plain(press.ctrl ? 10 : 13);
        case HostKey::kEsc:
            return press.alt ? extended(1) : plain(27);
        case HostKey::kBackspace:
            if (press.alt) return extended(14);
            return plain(press.ctrl ? 127 : 8);
        case HostKey::kTab:
            if (press.alt || press.ctrl) return extended(press.alt ? 165 : 148);
            return press.shift ? extended(15) : plain(9);
        default:
            break;
    }
    for (const ScanRow& row : kExtendedKeys) {
        if (row.key != press.key) continue;
        const uint8_t scan = press.alt     ? row.alt
                             : press.ctrl  ? row.ctrl
                             : press.shift ? row.shift
                                           : row.normal;
        return extended(scan);
    }
    return std::nullopt;
}

namespace {

struct NamedKey {
    const char* name;
    HostKey key;
};
constexpr NamedKey kNames[] = {
    {"f1", HostKey::kF1},       {"f2", HostKey::kF2},
    {"f3", HostKey::kF3},       {"f4", HostKey::kF4},
    {"f5", HostKey::kF5},       {"f6", HostKey::kF6},
    {"f7", HostKey::kF7},       {"f8", HostKey::kF8},
    {"f9", HostKey::kF9},       {"f10", HostKey::kF10},
    {"f11", HostKey::kF11},     {"f12", HostKey::kF12},
    {"enter", HostKey::kEnter}, {"esc", HostKey::kEsc},
    {"tab", HostKey::kTab},     {"backspace", HostKey::kBackspace},
    {"up", HostKey::kUp},       {"down", HostKey::kDown},
    {"left", HostKey::kLeft},   {"right", HostKey::kRight},
    {"home", HostKey::kHome},   {"end", HostKey::kEnd},
    {"pgup", HostKey::kPgUp},   {"pgdn", HostKey::kPgDn},
    {"ins", HostKey::kIns},     {"del", HostKey::kDel},
};

std::string lowered(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::optional<Key> keyByName(const std::string& name) {
    if (name.size() == 1) {
        const unsigned char ch = static_cast<unsigned char>(name[0]);
        if (ch < 32 || ch > 126) return std::nullopt;
        return plain(ch);
    }
    HostPress press;
    std::string rest = lowered(name);
    for (;;) {
        if (rest.rfind("shift+", 0) == 0) {
            press.shift = true;
            rest.erase(0, 6);
        } else if (rest.rfind("ctrl+", 0) == 0) {
            press.ctrl = true;
            rest.erase(0, 5);
        } else if (rest.rfind("alt+", 0) == 0) {
            press.alt = true;
            rest.erase(0, 4);
        } else {
            break;
        }
    }
    if (rest == "space") rest = " ";
    const bool modified = press.shift || press.ctrl || press.alt;
    if (rest.size() == 1 && modified) {
        press.key = HostKey::kChar;
        press.ch = rest[0];
        return biosKey(press);
    }
    if (rest == " ") return plain(' ');
    for (const NamedKey& named : kNames) {
        if (rest != named.name) continue;
        press.key = named.key;
        return biosKey(press);
    }
    return std::nullopt;
}

}  // namespace console::keymap
