// The lock of the menu database: every program that reads and rewrites the database files of
// an installation (ZB.USR, ZB.CMD, ZB.BAT, ZBFREE.DAT, the page files and pictures) holds it for
// the whole of that read-modify-write, so that two programs at work on one installation (two
// session windows, a tool started by hand) take turns instead of mixing their files. A program
// that only reads may take it shared. A second holder waits up to kDatabaseLockWaitMs; after
// that the program says kDatabaseBusy and writes nothing.
//
//     zb::DatabaseLock lock(installDir);
//     if (!lock.held()) { bios::writeLine(zb::kDatabaseBusy); return nothing-done; }
//     ... read, change, replace ...
//
// The lock goes with the object. A lock taken again inside the program that holds it, or by a
// DOS program the holder starts (ZBADD and ZBDEL run by the shell), joins the holder's lock.
// Taking it undoes a change that a killed holder left half done (common/undo_record.h).
#pragma once

#include <string>

#include "platform/dos/dos.h"

namespace zb {

constexpr int kDatabaseLockWaitMs = 5000;
constexpr const char* kDatabaseBusy =
    // A mended fault (quirk database-lock).
    "The menu files are in use by another program: nothing changed.";

class DatabaseLock {
  public:
    enum class Access { kWrite, kRead };
    // Takes the lock of the installation directory `installDir` (a DOS path; "." for the
    // current directory), waiting as long as kDatabaseLockWaitMs.
    explicit DatabaseLock(const std::string& installDir, Access access = Access::kWrite);
    bool held() const { return lock_.held(); }
    bool joined() const { return lock_.joined(); }
    // The DOS error of taking it: dos::kLockViolation when others kept it the whole time.
    dos::Error error() const { return error_; }

  private:
    dos::DirLock lock_;
    dos::Error error_ = dos::kOk;
};

}  // namespace zb
