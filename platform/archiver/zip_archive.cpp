#include "platform/archiver/zip_archive.h"

#include <zip.h>

#include <ctime>
#include <set>

#include "platform/dos/dos.h"

namespace archiver {
namespace {

// DOS device names: a file of that name (with any extension) is the device, never a file.
bool isDeviceName(const std::string& upperName) {
    static const std::set<std::string> kDevices = {"CON",  "PRN",  "AUX",  "NUL",
                                                   "COM1", "COM2", "COM3", "COM4",
                                                   "LPT1", "LPT2", "LPT3", "CLOCK$"};
    return kDevices.count(upperName.substr(0, upperName.find('.'))) != 0;
}

// The packed DOS date and time (as find-first reports it) of a member's time stamp, which
// libzip gives as host time made from the member's own DOS fields in local time.
uint32_t packedDosTime(time_t when) {
    struct tm t {};
    if (when <= 0 || localtime_r(&when, &t) == nullptr || t.tm_year < 80) return 0;
    const uint32_t date =
        static_cast<uint32_t>(((t.tm_year - 80) << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
    const uint32_t time =
        static_cast<uint32_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
    return (date << 16) | time;
}

}  // namespace

Refusal checkMemberName(const std::string& stored, std::string& dosName) {
    dosName.clear();
    // A mended fault (quirk pkunzip-plain-names).
    if (stored.empty()) return Refusal::kBadName;
    if (stored.find(':') != std::string::npos) return Refusal::kDrive;
    if (stored.find_first_of("/\\") != std::string::npos || stored == "." || stored == "..")
        return Refusal::kPath;
    for (unsigned char c : stored)
        if (c < 32 || c == 127) return Refusal::kBadName;
    // Only a name that is already 8.3 counts: cutting a long name down could make it another
    // file's name.
    if (!dos::valid83(stored)) return Refusal::kBadName;
    const std::string upper = dos::to83(stored);
    if (isDeviceName(upper)) return Refusal::kBadName;
    dosName = upper;
    return Refusal::kNone;
}

ZipArchive::~ZipArchive() {
    if (zip_) zip_discard(zip_);
}

bool ZipArchive::openFile(const std::string& hostPath) {
    int error = 0;
    // libzip reads the central directory whole: a damaged one is no archive. Archives written
    // as a stream (local headers without sizes, as most archivers write them) are accepted.
    zip_ = zip_open(hostPath.c_str(), ZIP_RDONLY, &error);
    return zip_ != nullptr && list();
}

bool ZipArchive::openMemory(const void* data, size_t size) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        return false;
    }
    zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (zip_ == nullptr) {
        zip_source_free(source);
        return false;
    }
    return list();
}

bool ZipArchive::list() {
    const zip_int64_t count = zip_get_num_entries(zip_, 0);
    if (count < 0) return false;
    std::set<std::string> seen;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip_, i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            return false;
        Member m;
        m.index = i;
        m.stored = st.name;
        m.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
        m.deflated = (st.valid & ZIP_STAT_COMP_METHOD) && st.comp_method != ZIP_CM_STORE;
        m.dosTime = (st.valid & ZIP_STAT_MTIME) ? packedDosTime(st.mtime) : 0;
        m.refusal = checkMemberName(m.stored, m.name);
        zip_uint8_t opsys = 0;
        zip_uint32_t external = 0;
        if (m.refusal == Refusal::kNone &&
            zip_file_get_external_attributes(zip_, i, 0, &opsys, &external) == 0 &&
            opsys == ZIP_OPSYS_UNIX) {
            const uint32_t mode = external >> 16;
            const uint32_t type = mode & 0170000;
            if (type != 0 && type != 0100000) m.refusal = Refusal::kNotFile;
            m.executable = (mode & 0111) != 0;
        }
        if (m.refusal == Refusal::kNone && (st.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
            st.encryption_method != ZIP_EM_NONE)
            m.refusal = Refusal::kEncrypted;
        if (m.refusal == Refusal::kNone && !seen.insert(m.name).second)
            m.refusal = Refusal::kDuplicate;
        members_.push_back(m);
    }
    return true;
}

ReadResult ZipArchive::read(const Member& member,
                            const std::function<bool(const char*, size_t)>& sink) const {
    zip_file_t* file = zip_fopen_index(zip_, member.index, 0);
    if (file == nullptr) return ReadResult::kDamaged;
    char buffer[64 * 1024];
    uint64_t total = 0;
    ReadResult result = ReadResult::kOk;
    for (;;) {
        const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
        if (got < 0) {
            result = ReadResult::kDamaged;
            break;
        }
        if (got == 0) break;
        total += static_cast<uint64_t>(got);
        if (total > member.size) {
            result = ReadResult::kDamaged;
            break;
        }
        if (!sink(buffer, static_cast<size_t>(got))) {
            result = ReadResult::kSinkFailed;
            break;
        }
    }
    if (result == ReadResult::kOk && total != member.size) result = ReadResult::kDamaged;
    zip_fclose(file);
    return result;
}

}  // namespace archiver
