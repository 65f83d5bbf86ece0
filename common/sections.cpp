#include "common/sections.h"

namespace zb {

bool findSectionHeader(dos::TextFile& file, std::string_view iconId, size_t bound) {
    const std::string header = sectionHeader(iconId);
    std::string line;
    while (file.readLine(line, bound)) {
        if (line == header) return true;
    }
    return false;
}

dos::Error readSection(const std::string& path, std::string_view iconId, size_t bound,
                       std::vector<std::string>& lines, bool& found) {
    lines.clear();
    dos::TextFile file;
    if (const dos::Error error = file.openRead(path, dos::ReadErrors::kAtClose);
        error != dos::kOk) {
        found = false;
        return error;
    }
    found = findSectionHeader(file, iconId, bound);
    std::string line;
    while (found && file.readLine(line, bound) && !beginsWithColon(line)) lines.push_back(line);
    return file.close();
}

}  // namespace zb
