// Advisory directory locks: flock on the host folder itself, so that no lock file shows in the
// directory and a program that ends (or is killed) lets go at once.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {

DirLock::~DirLock() {
    unlock();
}

void DirLock::unlock() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
    fd_ = -1;
}

Error DirLock::lock(const std::string& dir, LockMode mode, int waitMs) {
    ensureInit();
    unlock();
    internal::Resolved r;
    if (const Error err = internal::resolve(dir, r); err != kOk) return err;
    if (!r.found || !r.isDir) return kPathNotFound;
    // Close-on-exec: a program started while the lock is held does not hold it too.
    const int fd = internal::openBeneath(r.path.drive, r.host, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return errnoToDos(errno, kPathNotFound);

    const int operation = (mode == LockMode::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // The holders are short read-modify-writes: look again soon, then less often.
    auto pause = std::chrono::milliseconds(1);
    while (::flock(fd, operation) != 0) {
        // A file system that keeps no such locks (some network ones) must not stop every
        // writer: the program goes on alone, as each program did on DOS.
        if (errno != EWOULDBLOCK && errno != EINTR) break;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            ::close(fd);
            return kLockViolation;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    fd_ = fd;
    return kOk;
}

}  // namespace dos
