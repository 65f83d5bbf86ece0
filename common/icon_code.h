// Icon codes, type letters and code kinds: the numbering shared by every menu database file.
// A code is a number 1..254 inside its kind, written as two upper-case hexadecimal digits;
// 255 ("FF") is the shell's "leave" code and the end label of ZB.BAT, 0 means no icon.
#pragma once

#include <string>
#include <string_view>

namespace zb {

// As the system had it (quirk code-digit-minus-one).
constexpr std::string_view kHexDigits = "0123456789ABCDEF";
constexpr int kNoCode = 0;
constexpr int kFirstCode = 1;
constexpr int kLastCode = 254;
constexpr int kLeaveCode = 255;

// Two upper-case hexadecimal digits of `number` (0..255): 26 -> "1A".
std::string iconCode(int number);
// A digit's value: its place in kHexDigits, or -1 for any other character (lower case
// included), as the stored files have always been read.
int digitValue(char digit);
// 16 x value of the first digit + value of the second; a text shorter than two characters
// counts its missing digits as -1. Non-digits therefore give numbers outside 0..255.
int codeNumber(std::string_view digits);
// Exactly two upper-case hexadecimal digits naming a code 1..254.
bool isIconCode(std::string_view digits);

// The three code spaces. The values are the lines of the slot table, counted from 0.
enum class CodeKind : int { kResident = 0, kBatch = 1, kPage = 2 };

// `B` batch, `R` resident, `P` resident with parameters, `S` sub-menu.
bool isTypeLetter(char type);
// The code kind of a type letter; false for a letter that is none of B, R, P, S.
bool kindOfType(char type, CodeKind& kind);
inline bool isResidentType(char type) {
    return type == 'R' || type == 'P';
}

// An icon id: type letter + icon code, e.g. "B1A". True when `id` is exactly that (3 chars).
bool isIconId(std::string_view id);
inline std::string iconId(char type, int number) {
    return std::string(1, type) + iconCode(number);
}

}  // namespace zb
