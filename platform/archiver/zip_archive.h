// Reading a ZIP archive for extraction into one DOS directory: which members may be written
// (a plain 8.3 name, no path, no drive, no device, no duplicate), and their bytes, checked
// against the size and CRC the archive declares.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct zip;

namespace archiver {

// Why a member is not extracted; kNone for a member that is.
enum class Refusal {
    kNone,
    kPath,       // a directory part ("SUB\X", "SUB/X", an absolute name, "..")
    kDrive,      // a drive ("C:X")
    kBadName,    // no valid 8.3 DOS name, or a DOS device (NUL, CON, ...)
    kDuplicate,  // the same DOS name as an earlier member
    kNotFile,    // a directory entry or a link
    kEncrypted,
};

struct Member {
    uint64_t index = 0;
    std::string stored;  // the name as the archive holds it
    std::string name;    // the DOS name it is extracted under (upper case)
    uint64_t size = 0;   // declared uncompressed size
    bool deflated = false;
    uint32_t dosTime = 0;     // packed DOS date and time of the member, 0 when unknown
    bool executable = false;  // stored with host execute bits (the suite's programs)
    Refusal refusal = Refusal::kNone;
};

// The verdict on one stored member name alone (no duplicate check). Gives the DOS name.
Refusal checkMemberName(const std::string& stored, std::string& dosName);

enum class ReadResult { kOk, kDamaged, kSinkFailed };

class ZipArchive {
  public:
    ZipArchive() = default;
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Opens a host file, or an archive held in memory (which must outlive this object).
    // False when it is no readable ZIP archive (a damaged central directory included).
    bool openFile(const std::string& hostPath);
    bool openMemory(const void* data, size_t size);
    // Every member in archive order, each with its verdict; duplicates after the first refused.
    const std::vector<Member>& members() const { return members_; }

    // Streams a member's bytes to `sink` in pieces. kDamaged when the data ends early, runs
    // past the declared size, or fails its CRC; kSinkFailed when the sink returned false.
    ReadResult read(const Member& member,
                    const std::function<bool(const char*, size_t)>& sink) const;

  private:
    bool list();
    zip* zip_ = nullptr;
    std::vector<Member> members_;
};

}  // namespace archiver
