// ZBADD main sequence: code allocation, then the sub-menu's page file or the application's
// sections with its converted commands.
#include "common/batch_file.h"
#include "common/database_lock.h"
#include "common/icon_code.h"
#include "common/page_file.h"
#include "common/sections.h"
#include "common/slot_table.h"
#include "platform/bios/bios.h"
#include "tools/zbadd/zbadd.h"

namespace zbadd {

namespace {

// The shell passes "B", "R", "P", or "S" + the code of the page that holds the new icon.
// Anything else is no call of the shell's; it must never reach a file
// (quirk arguments-never-paths).
bool validTypeArg(const std::string& arg) {
    if (arg == "B" || arg == "R" || arg == "P") return true;
    return arg.size() == 3 && arg[0] == 'S' && zb::isIconCode(arg.substr(1));
}

void returnToInstallDir() {
    // ZBADD started there, and every database file is named by its full path anyway; the
    // shell's own directory is its own whatever happens here.
    static_cast<void>(dos::setDrive(S.installDir[0]));
    static_cast<void>(dos::changeDir(S.installDir));
}

// The icon ids that the new code stands for in ZB.USR and ZB.CMD: R and P share one code space.
bool staleSection(const std::string& line) {
    if (line.size() != 4 || line[0] != ':' || line.substr(2) != S.iconCode) return false;
    return S.resident ? zb::isResidentType(line[1]) : line[1] == 'B';
}

// Copies a command file up to (not including) its EndLine, or to its end. A section already
// under the new code belongs to no icon (a deletion stopped halfway left it): it is dropped, so
// that the new icon gets only its own commands.
void copyToEndLine(const std::string& name, zb::FileRewrite& out, const std::string& temp) {
    dos::TextFile in;
    dos::check(in.openRead(installFile(name)));
    dos::check(out.begin(installFile(temp)));
    std::string line;
    // A mended fault (quirk zbadd-drops-stale-sections).
    bool dropping = false;
    while (in.readLine(line, zb::bound::kTools) && !zb::isEndLine(line)) {
        if (zb::beginsWithColon(line)) dropping = staleSection(line);
        if (!dropping) put(out, line);
    }
    dos::check(in.close());
}

void prepareSlotTable(const zb::SlotTable& table) {
    dos::check(S.slotsOut.begin(installFile("ZBFREE.TMP")));
    for (const std::string& line : table.lines) put(S.slotsOut, line);
}

void createPage() {
    zb::FileRewrite page;
    dos::check(page.begin("ZB" + S.iconCode + ".TMP"));
    for (const std::string& line : zb::goBackPageLines(S.typeArg.substr(1))) put(page, line);
    dos::check(zb::commitTogether(
        {{&page, zb::pageFileName(S.slot)}, {&S.slotsOut, installFile(zb::kSlotTableFile)}}));
}

void addApplication() {
    copyToEndLine(zb::kUserCommandsFile, S.usrOut, "ZBUSR.TMP");
    put(S.usrOut, zb::sectionHeader(S.key));
    if (S.resident) {
        copyToEndLine(zb::kResidentCommandsFile, S.cmdOut, "ZBCMD.TMP");
        put(S.cmdOut, zb::sectionHeader(S.key));
    } else {
        mergeBatchHead();
    }

    // ZB.TMP is read as at least one line: an application without commands gets one empty line.
    dos::TextFile commands;
    dos::check(commands.openRead(installFile(zb::kHandOverFile)));
    do {
        std::string line;
        commands.readLine(line, zb::bound::kTools);
        put(S.usrOut, line);
        convertLine(line);
    } while (!commands.eof());
    dos::check(commands.close());

    returnToInstallDir();
    put(S.usrOut, zb::kEndLine);
    const std::string usr = installFile(zb::kUserCommandsFile);
    const std::string slots = installFile(zb::kSlotTableFile);
    if (S.resident) {
        put(S.cmdOut, zb::kEndLine);
        dos::check(zb::commitTogether({{&S.usrOut, usr},
                                       {&S.cmdOut, installFile(zb::kResidentCommandsFile)},
                                       {&S.slotsOut, slots}}));
    } else {
        finishBatchFile();
        dos::check(zb::commitTogether(
            {{&S.usrOut, usr}, {&S.batOut, installFile(zb::kBatchFile)}, {&S.slotsOut, slots}}));
    }
}

}  // namespace

int run() {
    if (dos::paramCount() != 1 || !validTypeArg(dos::paramStr(1))) {
        bios::writeLine("Run ZB.BAT");
        return 0;
    }
    S.typeArg = dos::paramStr(1);
    S.installDir = dos::currentDir();
    const char type = S.typeArg[0];
    zb::CodeKind kind;
    zb::kindOfType(type, kind);
    S.resident = zb::isResidentType(type);

    const zb::DatabaseLock lock(S.installDir);
    if (!lock.held()) {
        bios::writeLine(zb::kDatabaseBusy);
        return 0;
    }
    zb::SlotTable table;
    dos::check(zb::readSlotTable(installFile(zb::kSlotTableFile), table));
    S.slot = zb::allocateSlot(table, kind);
    if (S.slot == zb::kNoCode) {
        // Our choice (quirk zbadd-no-free-code).
        bios::writeLine("No free icon code left");
        return 0;
    }
    // Every new version is written before any file is replaced, and the slot table last: a run
    // stopped by an error changes nothing, and a code is marked only with its icon in place.
    prepareSlotTable(table);

    S.iconCode = zb::iconCode(S.slot);
    S.key = S.typeArg.substr(0, 4) + S.iconCode;
    if (type == 'S') {
        createPage();
    } else {
        addApplication();
    }
    returnToInstallDir();
    return S.slot;
}

}  // namespace zbadd

int main(int argc, char** argv) {
    dos::init(argc, argv, "ZBADD");
    dos::halt(zbadd::run());
}
