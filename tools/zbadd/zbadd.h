// ZBADD, the icon adder: takes a free code of the new icon's kind, records it in ZBFREE.DAT and
// either creates the sub-menu's page file or adds the icon's sections to ZB.USR and to ZB.CMD
// (resident) or ZB.BAT (batch), converting its command lines on the way. The exit code is the
// new code, 0 when nothing was added.
#pragma once

#include <optional>
#include <string>

#include "common/text_lines.h"
#include "platform/dos/dos.h"

namespace zbadd {

// The adder's one state record.
struct AddStateRecord {
    std::string typeArg;        // "B", "R", "P", or "S" + parent page code
    std::string installDir;     // current drive and directory at start, e.g. "C:\ZB"
    int slot = 0;               // the new code
    std::string iconCode;       // slot as two hex digits
    std::string key;            // typeArg + iconCode: the icon id of an application icon
    bool resident = false;      // types R and P
    bool driveChanged = false;  // a batch icon's drive line left the installation drive

    zb::FileRewrite usrOut;           // ZBUSR.TMP
    zb::FileRewrite cmdOut;           // ZBCMD.TMP (resident)
    zb::FileRewrite batOut;           // ZBBAT.TMP (batch)
    zb::FileRewrite slotsOut;         // ZBFREE.TMP
    dos::TextFile bat;                // ZB.BAT while it is merged
    std::optional<std::string> held;  // a ZB.BAT line read but not yet written
};
extern AddStateRecord AddState;
inline AddStateRecord& S = AddState;

// A database file by its full name in the installation directory.
std::string installFile(const std::string& name);
// Writes a line to a temporary; a write error ends the program with the run-time error report.
void put(zb::FileRewrite& out, const std::string& line);

// ZB.BAT merge: copies the loop head and the chain to the place of the new chain line, writes
// it, copies the sections up to the new one's place and writes its label.
void mergeBatchHead();
// After the converted commands: the way back to the installation drive, "goto top", and the
// rest of ZB.BAT.
void finishBatchFile();

// Converts one command line of ZB.TMP into ZB.CMD (resident) or ZB.BAT (batch) lines,
// following its directory and drive changes.
void convertLine(std::string line);

}  // namespace zbadd
