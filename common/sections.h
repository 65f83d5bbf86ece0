// Command sections of ZB.USR and ZB.CMD: a header ":" + IconId, then the section's lines up to
// the next line that begins with a colon. Both files end with the EndLine ":".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace zb {

constexpr const char* kUserCommandsFile = "ZB.USR";
constexpr const char* kResidentCommandsFile = "ZB.CMD";
constexpr const char* kHandOverFile = "ZB.TMP";
constexpr const char* kEndLine = ":";
constexpr size_t kMaxCommandLines = 8;
constexpr size_t kMaxCommandLength = 50;

inline std::string sectionHeader(std::string_view iconId) {
    return ":" + std::string(iconId);
}
inline bool isEndLine(std::string_view line) {
    return line == kEndLine;
}
// A line that ends the section before it: any line beginning with ':' (the EndLine included).
inline bool beginsWithColon(std::string_view line) {
    return !line.empty() && line[0] == ':';
}

// The section finder: reads `file` from where it stands up to and including the header
// ":" + iconId. False when the end of the file came first (every line has then been read).
bool findSectionHeader(dos::TextFile& file, std::string_view iconId, size_t bound);

// Reads the lines of the section of `iconId` in the file `path`. `found` tells whether its
// header was there; lines keep `bound` characters. Returns the DOS error of opening.
dos::Error readSection(const std::string& path, std::string_view iconId, size_t bound,
                       std::vector<std::string>& lines, bool& found);

}  // namespace zb
