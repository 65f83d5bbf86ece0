#include "common/database_lock.h"

#include "common/text_lines.h"
#include "common/undo_record.h"

namespace zb {

DatabaseLock::DatabaseLock(const std::string& installDir, Access access)
    : error_(lock_.lock(
          installDir, access == Access::kRead ? dos::LockMode::kShared : dos::LockMode::kExclusive,
          kDatabaseLockWaitMs)) {
    // A change that a killed holder left half done is undone before anyone reads or writes
    // (by a reader too, which takes the lock to write for that). A lock joined from the holder
    // is inside that holder's change, which is not done yet.
    if (error_ != dos::kOk || lock_.joined() || !dos::exists(inDirectory(installDir, kUndoFile)))
        return;
    if (access == Access::kRead)
        error_ = lock_.lock(installDir, dos::LockMode::kExclusive, kDatabaseLockWaitMs);
    if (error_ == dos::kOk) error_ = undoChange(installDir);
    if (error_ != dos::kOk) lock_.unlock();
}

}  // namespace zb
