// One change of the menu database made by the shell: from writing ZB.TMP through ZBADD or ZBDEL
// to the saved page, under the database lock, which the tools the shell starts join. Every file
// the change may touch is recorded first; a change given up (or cut short by a kill) puts them
// all back, so that no code stays registered without its page entry. A change opened while
// another one is open is part of it: only the outermost one finishes or gives up.
//
// The lock is taken only after the last dialog of a command has its answer: no lock is held
// while the shell waits for the user. Our mend (quirk sessions-one-change).
#pragma once

#include <string>
#include <vector>

#include "common/database_lock.h"

namespace shell {

class DatabaseChange {
  public:
    // Takes the lock and records `files` (names in the installation directory). When the lock
    // cannot be had within its wait (then with the tools' message), or the record cannot be
    // written, the error is signalled and the change is not held: nothing may be changed then.
    explicit DatabaseChange(const std::vector<std::string>& files);
    ~DatabaseChange();
    DatabaseChange(const DatabaseChange&) = delete;
    DatabaseChange& operator=(const DatabaseChange&) = delete;

    bool held() const { return held_; }
    // More files that the change is about to touch; false when they cannot be recorded (the
    // change must then leave them alone).
    bool Record(const std::vector<std::string>& files);
    // The change is whole. Without this the outermost change puts every recorded file back.
    void Done() { done_ = true; }

  private:
    zb::DatabaseLock lock_;
    bool held_ = false;
    bool done_ = false;
};

// The files a change of an icon of the page shown may touch: ZB.TMP, the slot table, the
// command files, ZB.BAT, the page shown and the root page.
std::vector<std::string> IconChangeFiles();

}  // namespace shell
