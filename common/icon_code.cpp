#include "common/icon_code.h"

namespace zb {

std::string iconCode(int number) {
    std::string code(2, '0');
    code[0] = kHexDigits[(number / 16) & 15];
    code[1] = kHexDigits[number & 15];
    return code;
}

int digitValue(char digit) {
    size_t at = kHexDigits.find(digit);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int codeNumber(std::string_view digits) {
    int high = digits.size() > 0 ? digitValue(digits[0]) : -1;
    int low = digits.size() > 1 ? digitValue(digits[1]) : -1;
    return 16 * high + low;
}

bool isIconCode(std::string_view digits) {
    if (digits.size() != 2 || digitValue(digits[0]) < 0 || digitValue(digits[1]) < 0) return false;
    int number = codeNumber(digits);
    return number >= kFirstCode && number <= kLastCode;
}

bool isTypeLetter(char type) {
    CodeKind kind;
    return kindOfType(type, kind);
}

bool kindOfType(char type, CodeKind& kind) {
    switch (type) {
        case 'B':
            kind = CodeKind::kBatch;
            return true;
        case 'R':
        case 'P':
            kind = CodeKind::kResident;
            return true;
        case 'S':
            kind = CodeKind::kPage;
            return true;
        default:
            return false;
    }
}

bool isIconId(std::string_view id) {
    return id.size() == 3 && isTypeLetter(id[0]) && isIconCode(id.substr(1));
}

}  // namespace zb
