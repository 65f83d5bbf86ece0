// Advisory directory locks: flock on the host folder itself, so that no lock file shows in the
// directory and a program that ends (or is killed) lets go at once.
//
// A lock is held by one open description of the folder. A second lock of the same folder in
// the same program joins the first (a routine that locks may be called by one that already
// holds the lock). A DOS program started while the lock is held gets that open description
// and its number in ZB_DIR_LOCKS ("fd:device:inode", separated by ";"): its own lock of the
// folder joins the parent's, so that a tool run by a holder works under the holder's lock
// instead of waiting for it. Our mend (quirk lock-joined).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {
namespace {

// A folder this program holds the lock of, and the descriptor whose open description holds it.
struct Hold {
    dev_t device;
    ino_t inode;
    int fd;
    const DirLock* owner;
};

std::vector<Hold>& holds() {
    static std::vector<Hold> h;
    return h;
}

// The descriptor of the parent's hold of the folder (device, inode), -1 when it lent none.
int lentByParent(dev_t device, ino_t inode) {
    const char* text = std::getenv(internal::kLentLocksVariable);
    if (text == nullptr) return -1;
    std::string list = text;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        int fd = -1;
        unsigned long long dev = 0, ino = 0;
        if (std::sscanf(list.substr(start, end - start).c_str(), "%d:%llu:%llu", &fd, &dev, &ino) ==
                3 &&
            dev == static_cast<unsigned long long>(device) &&
            ino == static_cast<unsigned long long>(inode)) {
            struct stat st {};
            // The number must still name that folder (nothing else reused it).
            if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == device && st.st_ino == inode)
                return fd;
        }
        start = end + 1;
    }
    return -1;
}

}  // namespace

DirLock::~DirLock() {
    unlock();
}

void DirLock::unlock() {
    auto& h = holds();
    h.erase(std::remove_if(h.begin(), h.end(), [this](const Hold& x) { return x.owner == this; }),
            h.end());
    // Closing the only descriptor releases the lock; a joined lock's own descriptor holds none.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    joined_ = false;
}

Error DirLock::lock(const std::string& dir, LockMode mode, int waitMs) {
    ensureInit();
    unlock();
    internal::Resolved r;
    if (const Error err = internal::resolve(dir, r); err != kOk) return err;
    if (!r.found || !r.isDir) return kPathNotFound;
    // Close-on-exec: only a DOS program started while the lock is held gets it (see above).
    const int fd = internal::openBeneath(r.path.drive, r.host, O_RDONLY | O_DIRECTORY);
    if (fd < 0) return errnoToDos(errno, kPathNotFound);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return kPathNotFound;
    }
    for (const Hold& held : holds()) {
        if (held.device == st.st_dev && held.inode == st.st_ino) {
            fd_ = fd;
            joined_ = true;
            return kOk;
        }
    }
    // Locking the parent's open description again succeeds at once while the parent holds it.
    if (const int lent = lentByParent(st.st_dev, st.st_ino);
        lent >= 0 && ::flock(lent, LOCK_EX | LOCK_NB) == 0) {
        // Handed on only to this program's own DOS children, as any lock of ours.
        ::fcntl(lent, F_SETFD, FD_CLOEXEC);
        fd_ = fd;
        joined_ = true;
        holds().push_back({st.st_dev, st.st_ino, lent, this});
        return kOk;
    }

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
    holds().push_back({st.st_dev, st.st_ino, fd, this});
    return kOk;
}

namespace internal {

std::string lentLocks(std::vector<int>& fds) {
    std::string list;
    for (const Hold& held : holds()) {
        if (!list.empty()) list += ';';
        list += std::to_string(held.fd) + ":" +
                std::to_string(static_cast<unsigned long long>(held.device)) + ":" +
                std::to_string(static_cast<unsigned long long>(held.inode));
        fds.push_back(held.fd);
    }
    return list;
}

}  // namespace internal
}  // namespace dos
