// File attributes in the extended attribute user.DOSATTRIB ("0x22"); read-only also clears the
// host write bits. A host file without the attribute counts as an archive file. Attributes are
// read and changed through a descriptor of the entry itself: a change never follows a link.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {
namespace internal {
namespace {

// Our choice (quirk archive-mark-default).
constexpr const char* kAttrName = "user.DOSATTRIB";

unsigned char attrOf(const struct stat& st, const char* text, ssize_t length) {
    unsigned char attr;
    if (length > 0) {
        attr = static_cast<unsigned char>(std::strtoul(text, nullptr, 0) & 0x27);
    } else {
        attr = S_ISDIR(st.st_mode) ? 0 : kArchive;
    }
    if (S_ISDIR(st.st_mode)) attr = static_cast<unsigned char>((attr & ~kArchive) | kDirectory);
    if ((st.st_mode & 0222) == 0) attr |= kReadOnly;
    return attr;
}

std::string attrText(unsigned char attr) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", attr & 0x27);
    return text;
}

// Closes a descriptor when it goes.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::string descriptorPath(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

bool hostAttr(const std::string& host, unsigned char& attr) {
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) return false;
    char buf[32] = {};
    attr = attrOf(st, buf, ::getxattr(host.c_str(), kAttrName, buf, sizeof buf - 1));
    return true;
}

bool descriptorAttr(int fd, unsigned char& attr) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    char buf[32] = {};
    attr = attrOf(st, buf, ::getxattr(descriptorPath(fd).c_str(), kAttrName, buf, sizeof buf - 1));
    return true;
}

bool writeDescriptorAttr(int fd, unsigned char attr) {
    const std::string text = attrText(attr);
    return ::setxattr(descriptorPath(fd).c_str(), kAttrName, text.data(), text.size(), 0) == 0;
}

}  // namespace internal

Error getAttr(const std::string& path, uint8_t& attr) {
    ensureInit();
    internal::Resolved r;
    if (const Error err = internal::resolve(path, r); err != kOk) return err;
    if (!r.found) return kFileNotFound;
    const internal::Descriptor entry{internal::openBeneath(r.path.drive, r.host, O_PATH)};
    unsigned char a = 0;
    if (entry.fd < 0 || !internal::descriptorAttr(entry.fd, a)) return kFileNotFound;
    attr = a;
    return kOk;
}

Error setAttr(const std::string& path, uint8_t attr) {
    ensureInit();
    internal::Resolved r;
    if (const Error err = internal::resolve(path, r); err != kOk) return err;
    if (!r.found || r.name.empty()) return kFileNotFound;
    if (attr & (kVolumeId | kDirectory)) return kAccessDenied;
    // The entry itself: a link is refused, never followed to what it names.
    const internal::Descriptor entry{
        internal::openBeneath(r.path.drive, r.host, O_PATH | O_NOFOLLOW)};
    struct stat st {};
    if (entry.fd < 0 || ::fstat(entry.fd, &st) != 0) return kFileNotFound;
    // Our choice (quirk special-files).
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return kAccessDenied;
    const std::string at = internal::descriptorPath(entry.fd);
    // The host lets only a writable file take a new extended attribute: a read-only mark goes
    // on before the write bits go, and the write bit comes back before the mark goes. A
    // read-only folder keeps taking files, as on DOS, so its host bits stay
    // (quirk read-only-toggle) (quirk read-only-folders).
    const bool dir = S_ISDIR(st.st_mode);
    const mode_t mode = (attr & kReadOnly) ? (st.st_mode & ~mode_t{0222}) : (st.st_mode | 0200);
    const bool chmodFirst = !(attr & kReadOnly);
    auto setMode = [&] {
        return dir || mode == st.st_mode || ::chmod(at.c_str(), mode & 07777) == 0;
    };
    if (chmodFirst && !setMode()) return kAccessDenied;
    if (!internal::writeDescriptorAttr(entry.fd, attr)) {
        if (chmodFirst && !dir && mode != st.st_mode) ::chmod(at.c_str(), st.st_mode & 07777);
        return kAccessDenied;
    }
    if (!chmodFirst && !setMode()) return kAccessDenied;
    return kOk;
}

}  // namespace dos
