// Host descriptors of DOS entries, always found beneath their drive's folder. The path is
// walked by the kernel from the drive's root with RESOLVE_BENEATH: a link is followed while it
// stays inside the drive, and one that leads out of it (an absolute link, or one that climbs
// above the root) is no entry at all. Kernels without openat2 get the same rule from the
// canonical path of what the name leads to, looked at just before the open.
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/dos/internal.h"

namespace dos::internal {
namespace {

// Whether the kernel walks paths for us: unknown until the first open asks it. A kernel
// without openat2, or a sandbox that refuses the call, answers the probe with an error.
enum class Openat2 { kUnknown, kYes, kNo };
Openat2 g_openat2 = Openat2::kUnknown;

long callOpenat2(int dirFd, const char* path, int flags, mode_t mode) {
    open_how how{};
    how.flags = static_cast<uint64_t>(flags);
    how.mode = (flags & (O_CREAT | O_TMPFILE)) != 0 ? mode : 0;
    // A mended fault (quirk paths-beneath-drive).
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    long fd;
    do {
        fd = ::syscall(SYS_openat2, dirFd, path, &how, sizeof how);
    } while (fd < 0 && errno == EAGAIN);  // a rename raced the walk: walk again
    return fd;
}

bool haveOpenat2(int rootFd) {
    if (g_openat2 == Openat2::kUnknown) {
        const long probe = callOpenat2(rootFd, ".", O_PATH | O_CLOEXEC, 0);
        g_openat2 = probe >= 0 ? Openat2::kYes : Openat2::kNo;
        if (probe >= 0) ::close(static_cast<int>(probe));
    }
    return g_openat2 == Openat2::kYes;
}

// Whether `real` (a canonical host path) is `root` or below it.
bool inside(const std::string& root, const std::string& real) {
    if (root == "/") return true;
    return real == root || (real.size() > root.size() && real.compare(0, root.size(), root) == 0 &&
                            real[root.size()] == '/');
}

std::string canonical(const std::string& path) {
    char buf[PATH_MAX];
    return ::realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

// Without openat2: the folder holding the entry must lead to a place inside the drive, and so
// must the entry when it is a link that the open would follow.
int openChecked(const std::string& root, const std::string& relative, int flags, mode_t mode) {
    if (relative == ".") return ::open(root.c_str(), flags, mode);
    const std::string full = root == "/" ? "/" + relative : root + "/" + relative;
    const std::string folder = full.substr(0, std::max<size_t>(full.rfind('/'), 1));
    const std::string realFolder = canonical(folder);
    if (realFolder.empty() || !inside(root, realFolder)) {
        errno = ENOENT;
        return -1;
    }
    struct stat st {};
    if ((flags & O_NOFOLLOW) == 0 && ::lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        const std::string target = canonical(full);
        if (target.empty() || !inside(root, target)) {
            errno = ENOENT;
            return -1;
        }
    }
    return ::open(full.c_str(), flags, mode);
}

}  // namespace

void useOpenat2(bool use) {
    g_openat2 = use ? Openat2::kUnknown : Openat2::kNo;
}

std::string relativeToRoot(int drive, const std::string& host) {
    const std::string& root = drives()[drive].root;
    if (host == root) return ".";
    return host.substr(root == "/" ? 1 : root.size() + 1);
}

int openBeneath(int drive, const std::string& host, int flags, mode_t mode) {
    const std::string& root = drives()[drive].root;
    const std::string relative = relativeToRoot(drive, host);
    // A file held open is never handed to a child program (quirk handles-not-inherited).
    flags |= O_CLOEXEC;
    if (g_openat2 != Openat2::kNo) {
        const int rootFd = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (rootFd < 0) return -1;
        if (haveOpenat2(rootFd)) {
            const long fd = callOpenat2(rootFd, relative.c_str(), flags, mode);
            const int err = errno;
            ::close(rootFd);
            if (fd >= 0) return static_cast<int>(fd);
            // Out of the drive: as if nothing were there.
            errno = err == EXDEV ? ENOENT : err;
            return -1;
        }
        ::close(rootFd);
    }
    return openChecked(root, relative, flags, mode);
}

int openFolderOf(const Resolved& r) {
    return openBeneath(r.path.drive, r.folder, O_RDONLY | O_DIRECTORY);
}

std::string leafName(const Resolved& r) {
    return r.host.substr(r.host.rfind('/') + 1);
}

}  // namespace dos::internal
