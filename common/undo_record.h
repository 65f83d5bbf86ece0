// The undo record of a change that spans several database files (the shell's: ZB.TMP, ZBADD or
// ZBDEL, then the page). Before the first file changes, the record keeps every file the change
// may touch as it is (bytes and DOS attributes, or that it is not there); the change is whole
// when the record goes. A program killed in between leaves the record, and the next program that
// takes the database lock puts every file back as the record has it: the change is whole or
// none of it, never a code registered without its page entry. Our mend (quirk undo-record).
//
//     zb::DatabaseLock lock(".");           // a record left by a killed holder is undone here
//     zb::recordUndo(".", {"ZB.TMP", ...}); // may be called again for more files
//     ... change the files ...
//     zb::forgetUndo(".");                  // the change is whole (or zb::undoChange to give up)
#pragma once

#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace zb {

constexpr const char* kUndoFile = "ZBUNDO.TMP";

// Adds the files `names` (bare names in `dir`) as they are now to the record in `dir`; a file
// already recorded keeps its first state. The record is on disk, whole, when this returns kOk.
dos::Error recordUndo(const std::string& dir, const std::vector<std::string>& names);
// Puts back every recorded file that differs from its record, then removes the record. No
// record (or one cut short while it was being written, before anything changed): nothing to do.
dos::Error undoChange(const std::string& dir);
// The change is whole: the record goes.
dos::Error forgetUndo(const std::string& dir);

}  // namespace zb
