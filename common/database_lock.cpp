#include "common/database_lock.h"

namespace zb {

DatabaseLock::DatabaseLock(const std::string& installDir, Access access)
    : error_(lock_.lock(
          installDir, access == Access::kRead ? dos::LockMode::kShared : dos::LockMode::kExclusive,
          kDatabaseLockWaitMs)) {}

}  // namespace zb
