#include "common/slot_table.h"

#include "common/text_lines.h"

namespace zb {

dos::Error readSlotTable(const std::string& path, SlotTable& table) {
    table = SlotTable{};
    dos::TextFile file;
    if (const dos::Error error = file.openRead(path, dos::ReadErrors::kAtClose); error != dos::kOk)
        return error;
    std::string line;
    while (table.lineCount < 3 && file.readLine(line, bound::kSlotTable)) {
        table.lines[table.lineCount++] = line;
    }
    return file.close();
}

dos::Error writeSlotTable(const std::string& path, const std::string& tempPath,
                          const SlotTable& table) {
    return rewriteFile(path, tempPath, {table.lines.begin(), table.lines.end()});
}

int allocateSlot(SlotTable& table, CodeKind kind) {
    std::string& line = table.line(kind);
    size_t at = line.find(kSlotFree);
    if (at == std::string::npos || at + 1 > static_cast<size_t>(kLastCode)) return kNoCode;
    line[at] = kSlotUsed;
    return static_cast<int>(at) + 1;
}

void releaseSlot(SlotTable& table, CodeKind kind, int number) {
    std::string& line = table.line(kind);
    if (number >= 1 && static_cast<size_t>(number) <= line.size()) line[number - 1] = kSlotFree;
}

}  // namespace zb
