// Any bytes as an archive: listing and reading every member never crashes, never reads past
// its buffers, and never passes more bytes for a member than it declares.
#include <cstddef>
#include <cstdint>

#include "platform/archiver/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    archiver::ZipArchive zip;
    if (!zip.openMemory(data, size)) return 0;
    for (const archiver::Member& m : zip.members()) {
        std::string name;
        if (archiver::checkMemberName(m.stored, name) == archiver::Refusal::kNone &&
            (name.empty() || name.size() > 12))
            __builtin_trap();
        uint64_t total = 0;
        zip.read(m, [&](const char*, size_t n) {
            total += n;
            if (total > m.size) __builtin_trap();
            return total < (1u << 24);
        });
    }
    return 0;
}
