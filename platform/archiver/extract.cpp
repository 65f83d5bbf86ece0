#include "platform/archiver/extract.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/archiver/zip_archive.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"

namespace archiver {
namespace {

const char* refusalText(Refusal refusal) {
    switch (refusal) {
        case Refusal::kPath:
            return "its name has a directory path";
        case Refusal::kDrive:
            return "its name has a drive";
        case Refusal::kBadName:
            return "its name is no DOS file name";
        case Refusal::kDuplicate:
            return "a member of that name came earlier";
        case Refusal::kNotFile:
            return "it is no file";
        case Refusal::kEncrypted:
            return "it is encrypted";
        case Refusal::kNone:
            break;
    }
    return "";
}

void problem(const std::string& text) {
    bios::writeLine("PKUNZIP: " + text);
}

// The archive's DOS path: ".ZIP" added when the last component has no extension.
std::string archiveName(const std::string& given) {
    const size_t last = given.find_last_of("\\/:");
    const std::string file = last == std::string::npos ? given : given.substr(last + 1);
    return file.find('.') == std::string::npos ? given + ".ZIP" : given;
}

std::string hostFolder(const std::string& hostFile) {
    const size_t slash = hostFile.rfind('/');
    return slash == std::string::npos ? "." : hostFile.substr(0, slash);
}

// The temporaries of members being written: ".pkunzip-<pid>-XXXXXX", a dot name (no DOS
// entry) that tells which PKUNZIP made it.
constexpr const char* kTempPrefix = ".pkunzip-";

// Whether process `pid` still runs: it is there and not a zombie (a killed one may wait a while
// to be reaped).
bool running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return ::kill(pid, 0) == 0 || errno != ESRCH;
    const size_t nameEnd = line.rfind(')');
    return nameEnd == std::string::npos || nameEnd + 2 >= line.size() ||
           (line[nameEnd + 2] != 'Z' && line[nameEnd + 2] != 'X');
}

// Temporaries that a PKUNZIP killed while it wrote left in `folder` go: their maker no longer
// runs (quirk pkunzip-leftovers).
void sweepLeftovers(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    const size_t prefix = std::strlen(kTempPrefix);
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.compare(0, prefix, kTempPrefix) != 0) continue;
        char* end = nullptr;
        const long pid = std::strtol(name.c_str() + prefix, &end, 10);
        if (pid <= 0 || end == nullptr || *end != '-') continue;
        if (!running(static_cast<pid_t>(pid))) ::unlinkat(::dirfd(dir), name.c_str(), 0);
    }
    ::closedir(dir);
}

// One member into place: a hidden temporary in the target's own folder, flushed, then renamed
// over the target in one step. Returns an exit code.
// A mended fault (quirk pkunzip-atomic-members).
int writeMember(const ZipArchive& zip, const Member& m, const std::string& target) {
    std::string temp = hostFolder(target) + "/" + kTempPrefix +
                       std::to_string(static_cast<long>(::getpid())) + "-XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        problem("Cannot create " + m.name);
        return errno == ENOSPC ? kDiskFull : kZipError;
    }
    int writeErrno = 0;
    const ReadResult read = zip.read(m, [&](const char* data, size_t size) {
        while (size > 0) {
            const ssize_t put = ::write(fd, data, size);
            if (put < 0) {
                if (errno == EINTR) continue;
                writeErrno = errno;
                return false;
            }
            data += put;
            size -= static_cast<size_t>(put);
        }
        return true;
    });
    const bool flushed = read == ReadResult::kOk && fsync(fd) == 0;
    if (read == ReadResult::kOk && !flushed) writeErrno = errno;
    fchmod(fd, m.executable ? 0755 : 0644);
    ::close(fd);
    if (read == ReadResult::kDamaged) {
        unlink(temp.c_str());
        problem(m.name + " is damaged in the archive; not extracted");
        return kZipError;
    }
    if (!flushed || ::rename(temp.c_str(), target.c_str()) != 0) {
        if (writeErrno == 0) writeErrno = errno;
        unlink(temp.c_str());
        problem("Cannot write " + m.name);
        return writeErrno == ENOSPC ? kDiskFull : kZipError;
    }
    return kDone;
}

}  // namespace

int extractArchive(const std::string& given, bool overwrite) {
    const std::string name = archiveName(given);
    std::string host;
    if (dos::hostPath(name, host) != dos::kOk || !dos::exists(name)) {
        problem("Zip file not found: " + name);
        return kZipNotFound;
    }
    ZipArchive zip;
    if (!zip.openFile(host)) {
        problem(name + " is damaged or no ZIP archive; nothing extracted");
        return kSevereZipError;
    }
    bios::writeLine("Searching ZIP: " + name);
    if (zip.members().empty()) {
        problem("No file found to extract");
        return kNothingToExtract;
    }
    const std::string dir = dos::currentDir();
    const std::string prefix = dir.back() == '\\' ? dir : dir + "\\";
    std::string hostDir;
    if (dos::hostPath(dir, hostDir) == dos::kOk) sweepLeftovers(hostDir);
    int code = kDone;
    for (const Member& m : zip.members()) {
        if (m.refusal != Refusal::kNone) {
            problem("Skipped \"" + m.stored + "\": " + refusalText(m.refusal));
            code = std::max<int>(code, kWarning);
            continue;
        }
        const std::string dosPath = prefix + m.name;
        std::string target;
        if (dos::hostPath(dosPath, target) != dos::kOk) {
            problem("Cannot write " + m.name);
            code = std::max<int>(code, kZipError);
            continue;
        }
        struct stat existing {};
        if (lstat(target.c_str(), &existing) == 0) {
            uint8_t attr = 0;
            if (S_ISDIR(existing.st_mode)) {
                problem("Skipped " + m.name + ": a directory of that name exists");
                code = std::max<int>(code, kWarning);
                continue;
            }
            if (!overwrite) {
                // Our choice (quirk pkunzip-existing-files).
                problem("Warning! " + m.name + " already exists; skipped (-o overwrites)");
                code = std::max<int>(code, kWarning);
                continue;
            }
            if (dos::getAttr(dosPath, attr) == dos::kOk && (attr & dos::kReadOnly)) {
                problem("Cannot write " + m.name + ": it is read-only");
                code = std::max<int>(code, kZipError);
                continue;
            }
        }
        bios::writeLine(std::string(m.deflated ? "  Inflating: " : " Extracting: ") + m.name);
        const int written = writeMember(zip, m, target);
        code = std::max(code, written);
        if (written == kDiskFull) break;
        if (written == kDone && m.dosTime != 0) {
            // The member's own date and time, as DOS archivers kept it.
            (void)dos::setFileTime(dosPath, m.dosTime);
        }
    }
    return code;
}

}  // namespace archiver
