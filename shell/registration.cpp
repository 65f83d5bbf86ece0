/*
 * Looks into the menu database's files to tell whether they can be rewritten and what they hold
 * for an icon. Nothing is kept between calls, so an answer reflects the disk at that moment,
 * including what a tool has just written. The type letter decides where to look: 'S' stands for a
 * page file, other types for a user section plus a resident section or batch label.
 */
#include "shell/registration.h"

#include "common/batch_file.h"
#include "common/icon_code.h"
#include "common/page_file.h"
#include "common/sections.h"
#include "common/slot_table.h"
#include "common/text_lines.h"
#include "platform/dos/dos.h"
#include "shell/shell.h"

namespace shell {
namespace {

// False also when the attributes cannot be read.
bool ReadOnly(const std::string& name) {
    uint8_t attr = 0;
    return dos::getAttr(name, attr) == dos::kOk && (attr & dos::kReadOnly);
}

// A failed read gives the same false as an absent section.
bool HasSection(const std::string& file, const std::string& id) {
    std::vector<std::string> lines;
    bool found = false;
    return zb::readSection(file, id, zb::bound::kTools, lines, found) == dos::kOk && found;
}

bool HasBatchLabel(const std::string& code) {
    std::vector<std::string> lines;
    if (zb::readAllLines(zb::kBatchFile, zb::bound::kTools, lines) != dos::kOk) return false;
    for (const std::string& line : lines)
        if (zb::isBatchLabel(line) && zb::labelHasCode(line, code)) return true;
    return false;
}

}  // namespace

// Every file ZBADD or ZBDEL rewrites must be writable before it runs (quirk tools-files-writable).
bool DatabaseWritable(char type) {
    if (ReadOnly(zb::kSlotTableFile)) return false;
    // A sub-menu has no section or label, so the command files don't matter.
    if (type == 'S') return true;
    if (ReadOnly(zb::kUserCommandsFile)) return false;
    return !ReadOnly(zb::isResidentType(type) ? zb::kResidentCommandsFile : zb::kBatchFile);
}

std::string SlotLine(char type) {
    zb::CodeKind kind;
    zb::SlotTable table;
    if (!zb::kindOfType(type, kind) || zb::readSlotTable(zb::kSlotTableFile, table) != dos::kOk)
        return "";
    return table.line(kind);
}

bool PageWritable() {
    return !ReadOnly(CurrentPageFile());
}

bool CodeInUse(char type, int number) {
    const std::string line = SlotLine(type);
    // Codes count from 1: code 5 is line[4]. An empty line from SlotLine makes every code count as
    // unused.
    return number >= 1 && number <= static_cast<int>(line.size()) &&
           line[static_cast<size_t>(number - 1)] == zb::kSlotUsed;
}

bool IconRegistered(const std::string& id) {
    const std::string code = id.substr(1, 2);
    if (id[0] == 'S') return dos::exists(zb::pageFileName(code));
    if (!HasSection(zb::kUserCommandsFile, id)) return false;
    return zb::isResidentType(id[0]) ? HasSection(zb::kResidentCommandsFile, id)
                                     : HasBatchLabel(code);
}

// Not the negation of IconRegistered: an icon with its user section but no label or resident
// section fails both.
bool IconUnregistered(const std::string& id) {
    const std::string code = id.substr(1, 2);
    if (id[0] == 'S') return !dos::exists(zb::pageFileName(code));
    if (HasSection(zb::kUserCommandsFile, id)) return false;
    return zb::isResidentType(id[0]) ? !HasSection(zb::kResidentCommandsFile, id)
                                     : !HasBatchLabel(code);
}

}  // namespace shell
