// ZBDEL's work: freeing the code and removing the icon's sections, all files or none.
#include "common/batch_file.h"
#include "common/icon_code.h"
#include "common/page_file.h"
#include "common/sections.h"
#include "common/slot_table.h"
#include "common/text_lines.h"
#include "platform/dos/dos.h"
#include "tools/zbdel/zbdel.h"

namespace zbdel {

std::string currentDirectory;

namespace {

// The temporaries: the command file first, then ZB.CMD or ZB.BAT, then the slot table; all are
// complete before the first of them replaces its file (quirk slot-table-through-temporary).
// A mended fault (quirk all-or-nothing).
constexpr const char* kTemp = "ZBDEL.TMP";
constexpr const char* kSecondTemp = "ZBDEL2.TMP";
constexpr const char* kSlotTemp = "ZBFREE.TMP";
// A page made by ZBADD has four lines other than "0": the link back and its labels.
constexpr int kGoBackLines = 4;

// ZBFREE.DAT is opened through the full path of the current directory.
std::string slotTablePath() {
    return zb::inDirectory(currentDirectory, zb::kSlotTableFile);
}

void put(zb::FileRewrite& out, const std::string& line) {
    dos::check(out.writeLine(line));
}

// The page still holds an icon besides its link back (at most six lines are counted).
// As the system had it (quirk zbdel-six-lines).
bool pageHoldsIcons(const std::string& pageName) {
    dos::TextFile page;
    // A missing page file ends ZBDEL with run-time error 2 (quirk zbdel-error-2).
    dos::check(page.openRead(pageName));
    int used = 0;
    std::string line;
    while (used < 6 && page.readLine(line, zb::bound::kTools)) {
        if (line != zb::kEmptyPosition) ++used;
    }
    dos::check(page.close());
    return used > kGoBackLines;
}

// The slot table with the code freed, written to its temporary.
void releaseCode(zb::CodeKind kind, int number, zb::FileRewrite& out) {
    zb::SlotTable table;
    dos::check(zb::readSlotTable(slotTablePath(), table));
    zb::releaseSlot(table, kind, number);
    dos::check(out.begin(kSlotTemp));
    for (const std::string& line : table.lines) put(out, line);
}

// Copies ZB.USR or ZB.CMD without the section of `iconId`, up to and including its EndLine
// (quirk zbdel-section-at-end).
void removeSection(const std::string& name, const std::string& iconId, zb::FileRewrite& out,
                   const char* temp) {
    const std::string header = zb::sectionHeader(iconId);
    dos::TextFile in;
    dos::check(in.openRead(name));
    dos::check(out.begin(temp));
    std::string line;
    bool more = in.readLine(line, zb::bound::kTools);
    while (more) {
        if (line == header) {
            do {
                more = in.readLine(line, zb::bound::kTools);
            } while (more && !zb::beginsWithColon(line));
            if (!more) break;
        }
        put(out, line);
        if (zb::isEndLine(line)) break;
        more = in.readLine(line, zb::bound::kTools);
    }
    dos::check(in.close());
}

// Copies ZB.BAT without the chain line and the section of `code`; false when there is no ZB.BAT
// (quirk zbdel-chain-line).
bool removeBatchEntry(const std::string& code, zb::FileRewrite& out) {
    dos::TextFile in;
    if (in.openRead(zb::kBatchFile) != dos::kOk) return false;
    dos::check(out.begin(kSecondTemp));
    std::string line;
    bool more = in.readLine(line, zb::bound::kTools);
    while (more) {
        if (zb::isErrorlevelLine(line) && zb::chainLineEndsIn(line, code)) {
            more = in.readLine(line, zb::bound::kTools);
            if (!more) break;
        }
        if (zb::isBatchLabel(line) && zb::labelHasCode(line, code)) {
            do {
                more = in.readLine(line, zb::bound::kTools);
            } while (more && !zb::isBatchLabel(line));
            if (!more) break;
        }
        put(out, line);
        more = in.readLine(line, zb::bound::kTools);
    }
    dos::check(in.close());
    return true;
}

}  // namespace

// The root page S01 is never deleted: the shell refuses it, and ZBDEL would erase ZB01.DAT
// (quirk zbdel-s01-refused).
bool validIconId(const std::string& arg) {
    return arg.size() >= 3 && arg.size() <= 4 && zb::isIconId(arg.substr(0, 3)) &&
           arg.substr(0, 3) != "S01";
}

// Every new version is written before any file is replaced, and the slot table is replaced
// last: a run stopped by an error changes nothing, and the code is freed only when nothing of
// the icon is left under it.
int FreeIconSlot(const std::string& arg) {
    const std::string iconId = arg.substr(0, 3);
    const char type = iconId[0];
    const std::string code = iconId.substr(1);
    const std::string pageName = zb::pageFileName(code);
    if (type == 'S' && pageHoldsIcons(pageName)) return kSubMenuNotEmpty;

    zb::CodeKind kind;
    zb::kindOfType(type, kind);
    zb::FileRewrite slots;
    releaseCode(kind, zb::codeNumber(code), slots);
    if (type == 'S') {
        // The page goes after its code: a run stopped between the two leaves a page file under
        // a free code, which is never looked at and which the next sub-menu of that code
        // replaces; the other way round the code would name a missing page.
        dos::check(slots.finish());
        dos::check(zb::checkReplaceable(pageName));
        dos::check(slots.commit(slotTablePath()));
        dos::check(dos::erase(pageName));
        return kDone;
    }
    zb::FileRewrite usr, second;
    removeSection(zb::kUserCommandsFile, iconId, usr, kTemp);
    if (zb::isResidentType(type)) {
        removeSection(zb::kResidentCommandsFile, iconId, second, kSecondTemp);
        dos::check(zb::commitTogether({{&usr, zb::kUserCommandsFile},
                                       {&second, zb::kResidentCommandsFile},
                                       {&slots, slotTablePath()}}));
        return kDone;
    }
    // Without ZB.BAT the code is freed and ZB.USR loses the section all the same.
    if (!removeBatchEntry(code, second)) {
        dos::check(zb::commitTogether({{&usr, zb::kUserCommandsFile}, {&slots, slotTablePath()}}));
        return kNoBatchFile;
    }
    dos::check(zb::commitTogether(
        {{&usr, zb::kUserCommandsFile}, {&second, zb::kBatchFile}, {&slots, slotTablePath()}}));
    return kDone;
}

}  // namespace zbdel
