// DOS files as host entries: opening one to read or write, making a fresh one, erase, rename
// and the atomic replace from a temporary. Only regular files are DOS files: a folder, a
// device, a named pipe or a socket is none, and neither is a link that leads nowhere or out
// of its drive (quirk regular-files-only). Every entry is reached beneath its drive's folder
// (beneath.cpp), and entries are changed through their folder's descriptor, so no link takes a
// change elsewhere.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {
namespace {

bool wild(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

// Closes a descriptor when it goes.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

bool readOnly(int fd) {
    unsigned char attr = 0;
    return internal::descriptorAttr(fd, attr) && (attr & kReadOnly) != 0;
}

// Opens the entry without waiting for a peer (a named pipe would wait for ever) and keeps it
// only when it is a regular file; the descriptor blocks again as a file's does.
Error openRegular(const internal::Resolved& r, int flags, int& fd, Error notFile) {
    const bool path = (flags & O_PATH) != 0;  // takes no other flags
    Fd entry(internal::openBeneath(r.path.drive, r.host, path ? flags : flags | O_NONBLOCK));
    if (entry.get() < 0)
        return errno == ENOENT || errno == ELOOP ? notFile : errnoToDos(errno, kAccessDenied);
    struct stat st {};
    if (::fstat(entry.get(), &st) != 0 || !S_ISREG(st.st_mode)) return notFile;
    if (!path) ::fcntl(entry.get(), F_SETFL, ::fcntl(entry.get(), F_GETFL) & ~O_NONBLOCK);
    fd = entry.release();
    return kOk;
}

// The name to write under: not a folder, no wildcards.
Error writableName(const std::string& path, internal::Resolved& r) {
    if (const Error err = internal::resolve(path, r); err != kOk) return err;
    if (r.name.empty() || r.isDir || wild(r.name)) return kAccessDenied;
    return kOk;
}

void syncFolder(int folder) {
    if (folder >= 0) ::fsync(folder);
}

}  // namespace

namespace internal {

Error openExisting(const std::string& path, int flags, int& fd) {
    ensureInit();
    Resolved r;
    if (const Error err = resolve(path, r); err != kOk) return err;
    if (r.name.empty() || r.isDir) return r.found ? kAccessDenied : kFileNotFound;
    if (!r.found || wild(r.name)) return kFileNotFound;
    if (const Error err = openRegular(r, flags, fd, kFileNotFound); err != kOk) return err;
    if ((flags & O_ACCMODE) != O_RDONLY && (flags & O_PATH) == 0 && readOnly(fd)) {
        ::close(fd);
        fd = -1;
        return kAccessDenied;
    }
    return kOk;
}

Error openToWrite(const std::string& path, int flags, int& fd) {
    ensureInit();
    Resolved r;
    if (const Error err = writableName(path, r); err != kOk) return err;
    if (r.found) {
        // An existing name must be a writable regular file inside the drive.
        if (const Error err = openRegular(r, flags & ~O_TRUNC, fd, kAccessDenied); err != kOk)
            return err;
        if (readOnly(fd) || ((flags & O_TRUNC) != 0 && ::ftruncate(fd, 0) != 0)) {
            ::close(fd);
            fd = -1;
            return kAccessDenied;
        }
        return kOk;
    }
    // A mended fault (quirk exclusive-temporaries).
    fd = openBeneath(r.path.drive, r.host, flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    return fd < 0 ? errnoToDos(errno, kAccessDenied) : kOk;
}

Error openNew(const std::string& path, int flags, int& fd) {
    ensureInit();
    Resolved r;
    if (const Error err = writableName(path, r); err != kOk) return err;
    const Fd folder(openFolderOf(r));
    if (folder.get() < 0) return kPathNotFound;
    const std::string leaf = leafName(r);
    struct stat st {};
    if (::fstatat(folder.get(), leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        // A file of that name is replaced as DOS's create replaced it, unless it is read-only;
        // anything else there (a link, a pipe) goes without being looked through.
        if (S_ISDIR(st.st_mode)) return kAccessDenied;
        if (S_ISREG(st.st_mode)) {
            const Fd old(::openat(folder.get(), leaf.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (old.get() >= 0 && readOnly(old.get())) return kAccessDenied;
        }
        if (::unlinkat(folder.get(), leaf.c_str(), 0) != 0) return errnoToDos(errno, kAccessDenied);
    }
    fd = ::openat(folder.get(), leaf.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0666);
    return fd < 0 ? errnoToDos(errno, kAccessDenied) : kOk;
}

}  // namespace internal

Error openHandle(const std::string& path, HandleMode mode, int& fd) {
    switch (mode) {
        case HandleMode::kRead:
            return internal::openExisting(path, O_RDONLY, fd);
        case HandleMode::kWrite:
            return internal::openToWrite(path, O_WRONLY | O_TRUNC, fd);
        case HandleMode::kAppend:
            if (const Error err = internal::openToWrite(path, O_RDWR, fd); err != kOk) return err;
            ::lseek(fd, 0, SEEK_END);
            return kOk;
    }
    return kAccessDenied;
}

bool exists(const std::string& path) {
    int fd = -1;
    if (internal::openExisting(path, O_PATH, fd) != kOk) return false;
    ::close(fd);
    return true;
}

Error erase(const std::string& path) {
    ensureInit();
    int fd = -1;
    if (const Error err = internal::openExisting(path, O_PATH, fd); err != kOk) return err;
    const Fd file(fd);
    if (readOnly(file.get())) return kAccessDenied;
    internal::Resolved r;
    if (const Error err = internal::resolve(path, r); err != kOk) return err;
    const Fd folder(internal::openFolderOf(r));
    // The name goes, never what a link names.
    if (folder.get() < 0 || ::unlinkat(folder.get(), internal::leafName(r).c_str(), 0) != 0)
        return errnoToDos(errno, kAccessDenied);
    return kOk;
}

Error rename(const std::string& from, const std::string& to) {
    ensureInit();
    internal::Resolved a, b;
    if (const Error err = internal::resolve(from, a); err != kOk) return err;
    if (!a.found || a.name.empty() || wild(a.name)) return kFileNotFound;
    if (const Error err = internal::resolve(to, b); err != kOk) return err;
    if (a.path.drive != b.path.drive) return kNotSameDevice;
    if (b.name.empty() || wild(b.name)) return kAccessDenied;
    if (b.found && b.host != a.host) return kAccessDenied;
    const Fd fromFolder(internal::openFolderOf(a)), toFolder(internal::openFolderOf(b));
    if (fromFolder.get() < 0 || toFolder.get() < 0) return kPathNotFound;
    // A name that differs from the old only in case keeps the host name's place when it is the
    // same entry.
    const std::string toLeaf = b.found ? internal::leafName(b) : b.name;
    if (::renameat(fromFolder.get(), internal::leafName(a).c_str(), toFolder.get(),
                   toLeaf.c_str()) != 0)
        return errnoToDos(errno, kAccessDenied);
    return kOk;
}

Error replaceFromTemp(const std::string& temp, const std::string& target) {
    ensureInit();
    internal::Resolved t, g;
    if (const Error err = internal::resolve(temp, t); err != kOk) return err;
    if (const Error err = writableName(target, g); err != kOk) return err;
    if (!t.found || t.isDir || wild(t.name)) return kFileNotFound;
    const Fd tempFolder(internal::openFolderOf(t)), targetFolder(internal::openFolderOf(g));
    if (tempFolder.get() < 0 || targetFolder.get() < 0) return kPathNotFound;
    // The temporary itself, never a link put in its place.
    const std::string tempLeaf = internal::leafName(t);
    const Fd file(::openat(tempFolder.get(), tempLeaf.c_str(),
                           O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st {};
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return kFileNotFound;
    if (::fsync(file.get()) != 0) return kDiskWriteError;
    const std::string targetLeaf = g.found ? internal::leafName(g) : g.name;
    if (t.host == g.host) return kOk;
    // The old file must be one DOS could erase: a read-only one refuses the replace. It keeps
    // its hidden and system marks, as a file rewritten in place keeps them (quirk atomic-replace).
    const Fd old(
        g.found ? ::openat(targetFolder.get(), targetLeaf.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC)
                : -1);
    unsigned char attr = 0;
    if (old.get() >= 0 && internal::descriptorAttr(old.get(), attr)) {
        if (attr & kReadOnly) return kAccessDenied;
        if ((attr & (kHidden | kSystem)) != 0 && !internal::writeDescriptorAttr(file.get(), attr))
            return kAccessDenied;
    }
    if (::renameat(tempFolder.get(), tempLeaf.c_str(), targetFolder.get(), targetLeaf.c_str()) != 0)
        return errnoToDos(errno, kAccessDenied);
    syncFolder(targetFolder.get());
    return kOk;
}

}  // namespace dos
