// Alt+letter scan codes: the letter's key position on the keyboard rows.
#include <cctype>
#include <cstring>

#include "platform/bios/bios.h"

namespace bios::scan {
namespace {
constexpr const char* kRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr uint8_t kRowStart[] = {16, 30, 44};
}  // namespace

uint8_t altLetter(char letter) {
    const char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (int row = 0; row < 3; ++row)
        if (const char* p = std::strchr(kRows[row], up); p != nullptr && up != 0)
            return static_cast<uint8_t>(kRowStart[row] + (p - kRows[row]));
    return 0;
}

char letterOfAlt(uint8_t code) {
    for (int row = 0; row < 3; ++row) {
        const int i = code - kRowStart[row];
        if (i >= 0 && i < static_cast<int>(std::strlen(kRows[row]))) return kRows[row][i];
    }
    return 0;
}

}  // namespace bios::scan
