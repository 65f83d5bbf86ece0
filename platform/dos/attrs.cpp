// File attributes in the extended attribute user.DOSATTRIB ("0x22"); read-only also clears the
// host write bits. A host file without the attribute counts as an archive file.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {
namespace internal {

bool hostAttr(const std::string& host, unsigned char& attr) {
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) return false;
    char buf[32] = {};
    const ssize_t n = ::getxattr(host.c_str(), "user.DOSATTRIB", buf, sizeof buf - 1);
    if (n > 0) {
        attr = static_cast<unsigned char>(std::strtoul(buf, nullptr, 0) & 0x27);
    } else {
        attr = S_ISDIR(st.st_mode) ? 0 : kArchive;
    }
    if (S_ISDIR(st.st_mode)) attr = static_cast<unsigned char>((attr & ~kArchive) | kDirectory);
    if ((st.st_mode & 0222) == 0) attr |= kReadOnly;
    return true;
}

bool writeHostAttr(const std::string& host, unsigned char attr) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", attr & 0x27);
    return ::setxattr(host.c_str(), "user.DOSATTRIB", text, std::strlen(text), 0) == 0;
}

}  // namespace internal

Error getAttr(const std::string& path, uint8_t& attr) {
    ensureInit();
    internal::Resolved r;
    if (const Error err = internal::resolve(path, r); err != kOk) return err;
    if (!r.found) return kFileNotFound;
    unsigned char a = 0;
    if (!internal::hostAttr(r.host, a)) return kFileNotFound;
    attr = a;
    return kOk;
}

Error setAttr(const std::string& path, uint8_t attr) {
    ensureInit();
    internal::Resolved r;
    if (const Error err = internal::resolve(path, r); err != kOk) return err;
    if (!r.found || r.name.empty()) return kFileNotFound;
    if (attr & (kVolumeId | kDirectory)) return kAccessDenied;
    struct stat st {};
    if (::stat(r.host.c_str(), &st) != 0) return kFileNotFound;
    // The host lets only a writable file take a new extended attribute: a read-only mark goes
    // on before the write bits go, and the write bit comes back before the mark goes. A
    // read-only folder keeps taking files, as on DOS, so its host bits stay.
    const bool dir = S_ISDIR(st.st_mode);
    const mode_t mode = (attr & kReadOnly) ? (st.st_mode & ~mode_t{0222}) : (st.st_mode | 0200);
    const bool chmodFirst = !(attr & kReadOnly);
    auto setMode = [&] {
        return dir || mode == st.st_mode || ::chmod(r.host.c_str(), mode & 07777) == 0;
    };
    if (chmodFirst && !setMode()) return kAccessDenied;
    if (!internal::writeHostAttr(r.host, attr)) {
        if (chmodFirst && !dir && mode != st.st_mode) ::chmod(r.host.c_str(), st.st_mode & 07777);
        return kAccessDenied;
    }
    if (!chmodFirst && !setMode()) return kAccessDenied;
    return kOk;
}

}  // namespace dos
