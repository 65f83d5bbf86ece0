// ZB.BAT as the tools see it: the loop head, the DispatchChain of "if errorlevel" lines (codes
// strictly descending, decimal number, hexadecimal label), one BatchSection ":ZB" + IconCode
// per batch icon (codes ascending), and the end label ":ZBFF".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zb {

constexpr const char* kBatchFile = "ZB.BAT";
constexpr const char* kTopLabel = ":top";
constexpr const char* kChainHead = "if errorlevel 255 goto ZBFF";
constexpr const char* kChainEnd = "goto ZBFF";
constexpr const char* kEndLabel = ":ZBFF";
constexpr const char* kGotoTop = "goto top";
constexpr const char* kLabelPrefix = ":ZB";

// "if errorlevel 26 goto ZB1A".
std::string chainLine(int number);
// ":ZB1A".
std::string batchLabel(int number);
// A line that begins with ":ZB" (":top" is no BatchSection label).
inline bool isBatchLabel(std::string_view line) {
    return line.substr(0, 3) == kLabelPrefix;
}
// How the tools find the DispatchChain in a ZB.BAT that may be damaged: the loop head ends with
// the first line that contains "ZBFF" (the line "if errorlevel 255 goto ZBFF"); ZBADD reads every
// following line that contains "level" as a chain line, ZBDEL drops a line that contains
// "errorlevel" and ends in the code.
inline bool endsLoopHead(std::string_view line) {
    return line.find("ZBFF") != std::string_view::npos;
}
inline bool isChainLine(std::string_view line) {
    // As the system had it (quirk zbadd-merge-chain).
    return line.find("level") != std::string_view::npos;
}
inline bool isErrorlevelLine(std::string_view line) {
    return line.find("errorlevel") != std::string_view::npos;
}
// The code of a chain line: its last two characters read as an IconCode (see codeNumber).
int chainLineCode(std::string_view line);
// The code of a label: its fourth and fifth characters read as an IconCode (":ZBFF" -> 255).
int labelCode(std::string_view line);
// True when the text holds the two characters `digits` at the end / at the label's 4th and 5th.
bool chainLineEndsIn(std::string_view line, std::string_view digits);
bool labelHasCode(std::string_view line, std::string_view digits);

// The shell's command line in the loop head, by display letter: "zb_h H", "zb_g G", "zb_c E",
// "zb_c V"; "" for another letter.
std::string shellCommandLine(char display);

// The ZB.BAT that the installer writes: loop head for `drive` ("C:") and `directory` ("\ZB"),
// the chain with batch icon 01, its section (the icon editor) and the end.
std::vector<std::string> newBatchFileLines(const std::string& drive, const std::string& directory,
                                           char display);

}  // namespace zb
