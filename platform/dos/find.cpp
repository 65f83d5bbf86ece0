// Find first / find next: DOS wildcard search of one directory, in directory order. Hidden,
// system and directory entries come only when the attribute asks for them
// (quirk find-first-attributes).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/internal.h"

namespace dos {
namespace {

// The packed DOS date and time, held within what it can hold (1980-01-01 to 2107-12-31)
// (quirk size-and-date-limits).
uint32_t packedTime(time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    const int year = tm.tm_year + 1900 - 1980;
    // Month 1 and day 1, since both fields count from 1; the time bits stay 0 for midnight.
    if (year < 0) return 1u << 21 | 1u << 16;
    if (year > 127) return 127u << 25 | 12u << 21 | 31u << 16 | 23u << 11 | 59u << 5 | 29u;
    // From the top: 7 bits of years since 1980, 4 of month, 5 of day, 5 of hour, 6 of minute, 5 of
    // seconds halved. 31 seconds is stored as 15 and reads back as 30.
    return static_cast<uint32_t>(year) << 25 | static_cast<uint32_t>(tm.tm_mon + 1) << 21 |
           static_cast<uint32_t>(tm.tm_mday) << 16 | static_cast<uint32_t>(tm.tm_hour) << 11 |
           static_cast<uint32_t>(tm.tm_min) << 5 | static_cast<uint32_t>(tm.tm_sec / 2);
}

// Copies only the FoundEntry part, so the list and the position in rec survive. The caller must
// have checked that next is within the list.
void take(SearchRec& rec) {
    static_cast<FoundEntry&>(rec) = (*rec.pending)[rec.next++];
}

}  // namespace

uint32_t internal::dosSize(long long bytes) {
    // Without the limit, a file of exactly 4 GiB would be cast to size 0.
    return bytes > 0xFFFFFFFFLL ? 0xFFFFFFFFu : static_cast<uint32_t>(bytes);
}

SearchRec::~SearchRec() {
    delete pending;
}

// The whole directory is gathered here and findNext only steps through the list, so files created
// or deleted between calls do not disturb a search. rec owns the list; starting a new search with
// the same rec frees the old one.
Error findFirst(const std::string& pattern, uint8_t attr, SearchRec& rec) {
    ensureInit();
    delete rec.pending;
    rec.pending = nullptr;
    rec.next = 0;
    internal::Resolved r;
    if (const Error err = internal::resolve(pattern, r); err != kOk)
        return err == kAccessDenied ? kPathNotFound : err;
    if (r.name.empty()) return kNoMoreFiles;
    rec.pending = new std::vector<FoundEntry>();
    constexpr uint8_t kAsked = kHidden | kSystem | kDirectory;
    for (const internal::Entry& e : internal::listDir(r.folder)) {
        if (!wildMatch(r.name, e.dos)) continue;
        const std::string host = r.folder + "/" + e.host;
        // Only files and folders are entries: no devices, pipes or sockets, and no link that
        // leads nowhere or out of the drive.
        const int fd = internal::openBeneath(r.path.drive, host, O_PATH);
        unsigned char a = 0;
        struct stat st {};
        // The order matters: fstat needs an open descriptor, and the attributes are read only for
        // a file or folder. Past the check below, st and a are both filled in.
        const bool entry = fd >= 0 && ::fstat(fd, &st) == 0 &&
                           (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) &&
                           internal::descriptorAttr(fd, a);
        if (fd >= 0) ::close(fd);
        if (!entry) continue;
        // What remains is a bit the entry has and the caller did not ask for. A hidden folder
        // searched with kDirectory alone leaves kHidden and is skipped; attributes outside kAsked
        // never exclude an entry.
        if ((a & kAsked & ~attr) != 0) continue;
        auto& out = rec.pending->emplace_back();
        out.name = e.dos;
        out.attr = a;
        out.size = S_ISDIR(st.st_mode) ? 0 : internal::dosSize(st.st_size);
        out.time = packedTime(st.st_mtime);
    }
    // Hands out the first match, or kNoMoreFiles when the list stayed empty.
    return findNext(rec);
}

Error findNext(SearchRec& rec) {
    if (rec.pending == nullptr || rec.next >= rec.pending->size()) return kNoMoreFiles;
    take(rec);
    return kOk;
}

}  // namespace dos

namespace dos {

// O_PATH is enough for fstat and does not open the contents. packed is left untouched on failure.
Error getFileTime(const std::string& path, uint32_t& packed) {
    int fd = -1;
    if (const Error err = internal::openExisting(path, O_PATH, fd); err != kOk) return err;
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    ::close(fd);
    if (!known) return kFileNotFound;
    packed = packedTime(st.st_mtime);
    return kOk;
}

Error setFileTime(const std::string& path, uint32_t packed) {
    int fd = -1;
    if (const Error err = internal::openExisting(path, O_PATH, fd); err != kOk) return err;
    std::tm tm{};
    // The packed year counts from 1980 and tm_year from 1900: a packed 20 becomes 100, the year
    // 2000. tm_mon counts from 0, hence the 1 taken off below.
    tm.tm_year = static_cast<int>(packed >> 25) + 80;
    tm.tm_mon = static_cast<int>(packed >> 21 & 15) - 1;
    tm.tm_mday = static_cast<int>(packed >> 16 & 31);
    tm.tm_hour = static_cast<int>(packed >> 11 & 31);
    tm.tm_min = static_cast<int>(packed >> 5 & 63);
    tm.tm_sec = static_cast<int>(packed & 31) * 2;
    // Lets mktime work out whether daylight saving applied on that date; a fixed 0 would put
    // summer times an hour off.
    tm.tm_isdst = -1;
    const time_t t = ::mktime(&tm);
    const timespec times[2] = {{t, 0}, {t, 0}};
    // An O_PATH descriptor cannot be given to futimens, so the call goes through its path,
    // following the link to the file. Access and modification time are both set.
    const bool set = ::utimensat(AT_FDCWD, internal::descriptorPath(fd).c_str(), times, 0) == 0;
    ::close(fd);
    return set ? kOk : kAccessDenied;
}

}  // namespace dos
