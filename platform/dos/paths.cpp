// DOS paths over host folders: drive letters, `\`, `.` and `..` (never above a drive's root),
// case-insensitive lookup of every component.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos::internal {
namespace {

// Turns a DOS path into a place in the host's folders. parse works on text alone, joining the
// drive letter, that drive's current directory and the given components. resolve then walks the
// result down from the drive's root, with lookup matching each DOS name to a host entry. The drive
// map and current directories are shared state, and a drive without a root is refused as invalid.
// A missing last component is no error for resolve; it is reported through `found`.
bool refusedChar(char c) {
    static const std::string refused = " \"+,;<=>[]|";
    return static_cast<unsigned char>(c) < 32 || refused.find(c) != std::string::npos;
}

bool isDirectory(const std::string& host) {
    struct stat st {};
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder of the drive as the kernel reaches it beneath the drive's root: false for one that
// a link on the way takes out of the drive.
bool folderBeneath(int drive, const std::string& host) {
    const int fd = openBeneath(drive, host, O_PATH | O_DIRECTORY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

}  // namespace

Error parse(const std::string& path, DosPath& out) {
    out = {};
    std::string rest = path;
    out.drive = currentDriveIndex();
    if (rest.size() >= 2 && rest[1] == ':') {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
        if (letter < 'A' || letter > 'Z') return kInvalidDrive;
        out.drive = letter - 'A';
        rest = rest.substr(2);
    }
    if (drives()[out.drive].root.empty()) return kInvalidDrive;
    // An empty path is an error, but `C:` also leaves rest empty and stands for the drive's
    // current directory.
    if (rest.empty() && path.size() < 2) return kPathNotFound;
    if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) {
        const std::string& cur = drives()[out.drive].current;
        // A current directory starts with a backslash, so its names begin at 1: `\ZB\UTIL` gives
        // ZB and UTIL. An empty one gives no parts and means the root.
        size_t start = 1;
        while (start <= cur.size() && !cur.empty()) {
            const size_t end = cur.find('\\', start);
            out.parts.push_back(cur.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find_first_of("\\/", start);
        if (end == std::string::npos) end = rest.size();
        std::string piece = rest.substr(start, end - start);
        start = end + 1;
        // Trailing blanks of a name are padding to DOS, not part of it ("\UTIL " is \UTIL)
        // (quirk path-trailing-blanks).
        while (!piece.empty() && piece.back() == ' ') piece.pop_back();
        if (piece.empty() || piece == ".") continue;
        if (piece == "..") {
            // At the root there is nothing left to drop, so `C:\..\..\ZB` is C:\ZB.
            if (!out.parts.empty()) out.parts.pop_back();
            continue;
        }
        for (char c : piece)
            if (refusedChar(c) || c == ':') return kAccessDenied;
        std::string name = to83(piece);
        // to83 returns an empty name for `...` and one with a leading dot for `.rc`; neither can
        // name a DOS entry.
        if (name.empty() || name[0] == '.') return kPathNotFound;
        out.parts.push_back(name);
    }
    return kOk;
}

std::string dosText(const DosPath& p) {
    std::string s(1, static_cast<char>('A' + p.drive));
    s += ":";
    if (p.parts.empty()) return s + "\\";
    for (const std::string& part : p.parts) s += "\\" + part;
    return s;
}

std::vector<Entry> listDir(const std::string& hostFolder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(hostFolder.c_str())) {
        // Our choice (quirk directory-order).
        while (dirent* e = ::readdir(d)) {
            // Host dot files are not DOS entries (quirk dot-files-hidden).
            if (e->d_name[0] == '.') continue;
            names.emplace_back(e->d_name);
        }
        ::closedir(d);
    }
    // A folder that cannot be opened gives the same empty list as one without entries.
    return aliasNames(std::move(names));
}

bool lookup(const std::string& hostFolder, const std::string& name, std::string& hostName) {
    struct stat st {};
    // Trying the exact spelling first saves reading the folder, and agrees with aliasNames, where
    // the upper-case name wins the plain form. lstat does not follow links, so a dangling one
    // counts as found. A host file readme.txt is found further down, through its DOS name
    // README.TXT.
    if (::lstat((hostFolder + "/" + name).c_str(), &st) == 0) {
        hostName = name;
        return true;
    }
    for (const Entry& e : listDir(hostFolder)) {
        if (e.dos == name) {
            hostName = e.host;
            return true;
        }
    }
    return false;
}

Error hostDir(int drive, const std::vector<std::string>& parts, size_t count, std::string& out) {
    out = drives()[drive].root;
    for (size_t i = 0; i < count; ++i) {
        std::string host;
        // isDirectory follows links, so a link to a folder can be walked here; resolve checks
        // afterwards that the folder reached is still within the drive.
        if (!lookup(out, parts[i], host) || !isDirectory(out + "/" + host)) return kPathNotFound;
        out += "/" + host;
    }
    return kOk;
}

Error resolve(const std::string& path, Resolved& out) {
    out = {};
    DosPath& p = out.path;
    if (const Error err = parse(path, p); err != kOk) return err;
    if (p.parts.empty()) {
        out.folder = out.host = drives()[p.drive].root;
        out.found = out.isDir = true;
        return kOk;
    }
    // The walk stops one short of the last component, which may be missing when a caller such as
    // makeDir wants to create it.
    if (const Error err = hostDir(p.drive, p.parts, p.parts.size() - 1, out.folder); err != kOk)
        return err;
    if (!folderBeneath(p.drive, out.folder)) return kPathNotFound;
    out.name = p.parts.back();
    std::string host;
    out.found = lookup(out.folder, out.name, host);
    out.host = out.folder + "/" + (out.found ? host : out.name);
    // A last component that a link takes out of the drive is found but is no directory, so
    // changeDir refuses it.
    out.isDir = out.found && folderBeneath(p.drive, out.host);
    return kOk;
}

}  // namespace dos::internal

namespace dos {

Error errnoToDos(int err, Error fallback) {
    switch (err) {
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
            return kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EEXIST:
        case EISDIR:
        case ENOTEMPTY:
            return kAccessDenied;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case ENOSPC:
        case EDQUOT:
            return kDiskWriteError;
        case EXDEV:
            return kNotSameDevice;
        default:
            return fallback;
    }
}

Error fullPath(const std::string& path, std::string& out) {
    internal::DosPath p;
    if (const Error err = internal::parse(path, p); err != kOk) return err;
    out = internal::dosText(p);
    return kOk;
}

Error hostPath(const std::string& path, std::string& out) {
    internal::Resolved r;
    if (const Error err = internal::resolve(path, r); err != kOk) return err;
    // Set for a missing last component as well: the folder's host path plus the DOS name in upper
    // case.
    out = r.host;
    return kOk;
}

}  // namespace dos
