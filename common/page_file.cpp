#include "common/page_file.h"

#include "common/text_lines.h"
#include "platform/dos/dos.h"

namespace zb {

std::string pageFileName(int number) {
    return pageFileName(iconCode(number));
}

std::string pageFileName(const std::string& code) {
    return "ZB" + code + ".DAT";
}

bool parseIconEntry(const std::string& line, IconEntry& entry) {
    if (line.size() < 4) return false;
    IconEntry parsed;
    parsed.type = line[0];
    parsed.code = line.substr(1, 2);
    parsed.picture = line[3];
    if (line.size() > 4) parsed.key = line[4];
    if (line.size() > 5) parsed.access = line[5];
    if (line.size() > 6) parsed.password = line.substr(6, 3);
    entry = parsed;
    return true;
}

std::string formatIconEntry(const IconEntry& entry) {
    std::string line = std::string(1, entry.type) + entry.code + entry.picture;
    if (entry.access != 0) return line + entry.key + entry.access + entry.password.substr(0, 3);
    if (entry.key != ' ') line += entry.key;
    return line;
}

dos::Error readPageFile(const std::string& path, bool withHeader, size_t bound, PageFile& page) {
    page = PageFile{};
    page.hasHeader = withHeader;
    dos::TextFile file;
    if (const dos::Error error = file.openRead(path, dos::ReadErrors::kAtClose); error != dos::kOk)
        return error;
    std::string line;
    if (withHeader) file.readLine(page.header, bound);
    while (page.positions.size() < static_cast<size_t>(kMaxPositions) &&
           file.readLine(line, bound)) {
        PagePosition position;
        position.entry = line;
        if (!position.empty()) {
            for (std::string& label : position.labels) {
                if (!file.readLine(label, bound)) label.clear();
            }
        }
        page.positions.push_back(position);
    }
    return file.close();
}

std::vector<std::string> pageFileLines(const PageFile& page) {
    std::vector<std::string> lines;
    if (page.hasHeader) lines.push_back(page.header);
    for (const PagePosition& position : page.positions) {
        lines.push_back(position.entry);
        if (!position.empty())
            lines.insert(lines.end(), position.labels.begin(), position.labels.end());
    }
    return lines;
}

dos::Error writePageFile(const std::string& path, const std::string& tempPath,
                         const PageFile& page) {
    return rewriteFile(path, tempPath, pageFileLines(page));
}

std::array<std::string, 4> goBackPageLines(const std::string& parentCode) {
    return {"S" + parentCode + "S", "Go to", "previous", "menu"};
}

}  // namespace zb
