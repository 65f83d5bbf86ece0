// Page files over any bytes: the page model read with and without the header at every bound,
// and the page written back and read again is the same page.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/page_file.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::makeDrive();
    return 0;
}

namespace {

bool samePage(const zb::PageFile& a, const zb::PageFile& b) {
    if (a.hasHeader != b.hasHeader || a.header != b.header) return false;
    if (a.positions.size() != b.positions.size()) return false;
    for (size_t i = 0; i < a.positions.size(); ++i) {
        if (a.positions[i].entry != b.positions[i].entry) return false;
        if (!a.positions[i].empty() && a.positions[i].labels != b.positions[i].labels) return false;
    }
    return true;
}

}  // namespace

// The first byte chooses the reader (with or without the header, its line bound); the rest is
// the page file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool withHeader = data[0] & 4;
    const size_t bound = fuzz::readerBound(data[0]);
    fuzz::putFile("ZB01.DAT", data + 1, size - 1);
    zb::PageFile page;
    if (zb::readPageFile("ZB01.DAT", withHeader, bound, page) != dos::kOk) return 0;
    if (page.positions.size() > static_cast<size_t>(zb::kMaxPositions)) std::abort();
    for (const zb::PagePosition& position : page.positions) {
        zb::IconEntry entry;
        if (zb::parseIconEntry(position.entry, entry)) {
            const std::string again = zb::formatIconEntry(entry);
            if (again.size() > position.entry.size() + 1) std::abort();
        }
    }
    if (zb::writePageFile("ZB02.DAT", "ZB02.TMP", page) != dos::kOk) std::abort();
    zb::PageFile reread;
    if (zb::readPageFile("ZB02.DAT", withHeader, bound, reread) != dos::kOk) std::abort();
    if (!samePage(page, reread)) std::abort();
    return 0;
}
