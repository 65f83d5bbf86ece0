// The slot table ZBFREE.DAT: three lines (resident, batch, page kind); character i of a line is
// "X" when code i of that kind is in use and "0" when it is free. Always read and written whole.
#pragma once

#include <array>
#include <string>

#include "common/icon_code.h"
#include "platform/dos/dos.h"

namespace zb {

constexpr const char* kSlotTableFile = "ZBFREE.DAT";
constexpr char kSlotFree = '0';
constexpr char kSlotUsed = 'X';

struct SlotTable {
    std::array<std::string, 3> lines;  // indexed by CodeKind; a missing line reads as ""
    int lineCount = 0;                 // lines the file actually held (at most 3 are read)
    std::string& line(CodeKind kind) { return lines[static_cast<int>(kind)]; }
    const std::string& line(CodeKind kind) const { return lines[static_cast<int>(kind)]; }
};

// Reads the first three lines (255 characters each). Returns the DOS error of opening.
dos::Error readSlotTable(const std::string& path, SlotTable& table);
// Writes all three lines as the new content of `path`, through `tempPath`.
dos::Error writeSlotTable(const std::string& path, const std::string& tempPath,
                          const SlotTable& table);

// Takes the leftmost free code (1..254) of `kind` and marks it used; 0 when none is free
// (the table is then unchanged). A damaged line longer than 254 characters never yields 255.
int allocateSlot(SlotTable& table, CodeKind kind);
// Marks code `number` of `kind` free; a number outside 1..line length changes nothing.
void releaseSlot(SlotTable& table, CodeKind kind, int number);

}  // namespace zb
