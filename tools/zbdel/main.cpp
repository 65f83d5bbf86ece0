// ZBDEL, the icon deleter: frees an icon's code in ZBFREE.DAT and removes its section from
// ZB.USR and ZB.CMD (resident) or its chain line and section from ZB.BAT (batch); a sub-menu's
// page file is erased, but only while the page holds nothing but its link back.
// Exit code: 0 done, 1 wrong call, 2 the sub-menu still holds icons, 3 ZB.BAT missing.
#include "common/batch_file.h"
#include "common/database_lock.h"
#include "common/icon_code.h"
#include "common/page_file.h"
#include "common/sections.h"
#include "common/slot_table.h"
#include "common/text_lines.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"

namespace zbdel {

namespace {

constexpr int kDone = 0;
constexpr int kWrongCall = 1;
constexpr int kSubMenuNotEmpty = 2;
constexpr int kNoBatchFile = 3;

constexpr const char* kTemp = "ZBDEL.TMP";
// A page made by ZBADD has four lines other than "0": the link back and its labels.
constexpr int kGoBackLines = 4;

std::string currentDirectory;

void put(zb::FileRewrite& out, const std::string& line) {
    dos::check(out.writeLine(line));
}

// The page still holds an icon besides its link back (at most six lines are counted).
bool pageHoldsIcons(const std::string& pageName) {
    dos::TextFile page;
    dos::check(page.openRead(pageName));
    int used = 0;
    std::string line;
    while (used < 6 && page.readLine(line, zb::bound::kTools)) {
        if (line != zb::kEmptyPosition) ++used;
    }
    dos::check(page.close());
    return used > kGoBackLines;
}

void releaseCode(zb::CodeKind kind, int number) {
    const std::string path = zb::inDirectory(currentDirectory, zb::kSlotTableFile);
    zb::SlotTable table;
    dos::check(zb::readSlotTable(path, table));
    zb::releaseSlot(table, kind, number);
    dos::check(zb::writeSlotTable(path, kTemp, table));
}

// Copies ZB.USR or ZB.CMD without the section of `iconId`, up to and including its EndLine.
void removeSection(const std::string& name, const std::string& iconId) {
    const std::string header = zb::sectionHeader(iconId);
    dos::TextFile in;
    dos::check(in.openRead(name));
    zb::FileRewrite out;
    dos::check(out.begin(kTemp));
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
    dos::check(out.commit(name));
}

// Copies ZB.BAT without the chain line and the section of `code`.
int removeBatchEntry(const std::string& code) {
    dos::TextFile in;
    if (in.openRead(zb::kBatchFile) != dos::kOk) return kNoBatchFile;
    zb::FileRewrite out;
    dos::check(out.begin(kTemp));
    std::string line;
    bool more = in.readLine(line, zb::bound::kTools);
    while (more) {
        if (line.find("errorlevel") != std::string::npos && zb::chainLineEndsIn(line, code)) {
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
    dos::check(out.commit(zb::kBatchFile));
    return kDone;
}

// A type letter and two upper-case hexadecimal digits naming a code 1..254; a fourth character
// is ignored as the shell's callers always did.
bool validIconId(const std::string& arg) {
    return arg.size() >= 3 && arg.size() <= 4 && zb::isIconId(arg.substr(0, 3));
}

}  // namespace

int FreeIconSlot(const std::string& arg) {
    const std::string iconId = arg.substr(0, 3);
    const char type = iconId[0];
    const std::string code = iconId.substr(1);
    const std::string pageName = "ZB" + code + ".DAT";
    if (type == 'S' && pageHoldsIcons(pageName)) return kSubMenuNotEmpty;

    zb::CodeKind kind;
    zb::kindOfType(type, kind);
    releaseCode(kind, zb::codeNumber(code));
    if (type == 'S') {
        dos::check(dos::erase(pageName));
        return kDone;
    }
    removeSection(zb::kUserCommandsFile, iconId);
    if (zb::isResidentType(type)) {
        removeSection(zb::kResidentCommandsFile, iconId);
        return kDone;
    }
    return removeBatchEntry(code);
}

int run() {
    currentDirectory = dos::currentDir();
    if (dos::paramCount() != 1 || !validIconId(dos::paramStr(1))) {
        bios::writeLine("For use by ZB.EXE only");
        return kWrongCall;
    }
    // Busy: the shell keeps an icon only for the code of a sub-menu that still holds icons,
    // and nothing was deleted.
    const zb::DatabaseLock lock(currentDirectory);
    if (!lock.held()) {
        bios::writeLine(zb::kDatabaseBusy);
        return kSubMenuNotEmpty;
    }
    return FreeIconSlot(dos::paramStr(1));
}

}  // namespace zbdel

int main(int argc, char** argv) {
    dos::init(argc, argv, "ZBDEL");
    dos::halt(zbdel::run());
}
