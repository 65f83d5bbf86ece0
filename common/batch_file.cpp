#include "common/batch_file.h"

#include "common/display.h"
#include "common/icon_code.h"

namespace zb {

std::string chainLine(int number) {
    return "if errorlevel " + std::to_string(number) + " goto ZB" + iconCode(number);
}

std::string batchLabel(int number) {
    return kLabelPrefix + iconCode(number);
}

namespace {
// The two characters at the end of a line (a shorter line gives what it has).
std::string_view lastTwo(std::string_view line) {
    return line.size() >= 2 ? line.substr(line.size() - 2) : line;
}
std::string_view labelDigits(std::string_view line) {
    return line.size() > 3 ? line.substr(3, 2) : std::string_view{};
}
}  // namespace

int chainLineCode(std::string_view line) {
    return codeNumber(lastTwo(line));
}
int labelCode(std::string_view line) {
    return codeNumber(labelDigits(line));
}
bool chainLineEndsIn(std::string_view line, std::string_view digits) {
    return lastTwo(line) == digits;
}
bool labelHasCode(std::string_view line, std::string_view digits) {
    return labelDigits(line) == digits;
}

std::string shellCommandLine(char display) {
    switch (display) {
        case 'H':
            return "zb_h H";
        case 'G':
            return "zb_g G";
        case 'E':
            return "zb_c E";
        case 'V':
            return "zb_c V";
        default:
            return "";
    }
}

std::vector<std::string> newBatchFileLines(const std::string& drive, const std::string& directory,
                                           char display) {
    const std::string cd = "cd " + directory;
    return {
        kTopLabel,  "echo off",   "cls",     drive,         cd, shellCommandLine(display),
        kChainHead, chainLine(1), kChainEnd, batchLabel(1), cd, std::string("zbedit ") + display,
        kGotoTop,   kEndLabel,    "cd \\"};
}

}  // namespace zb
