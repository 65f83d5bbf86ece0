// The menu database's text readers over any bytes: the slot table, command sections, batch
// chain lines and labels, and DOS text lines at every reader's bound. Nothing may crash, hang
// or hand out a code outside 1..254.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/batch_file.h"
#include "common/icon_code.h"
#include "common/page_file.h"
#include "common/sections.h"
#include "common/slot_table.h"
#include "common/text_lines.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::makeDrive();
    return 0;
}

// The first byte chooses the line bound of the text readers; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t bound = fuzz::readerBound(data[0]);
    ++data, --size;
    fuzz::putFile("ZBFREE.DAT", data, size);
    zb::SlotTable table;
    if (zb::readSlotTable("ZBFREE.DAT", table) == dos::kOk) {
        if (table.lineCount > 3) std::abort();
        for (zb::CodeKind kind :
             {zb::CodeKind::kResident, zb::CodeKind::kBatch, zb::CodeKind::kPage}) {
            const int code = zb::allocateSlot(table, kind);
            if (code < 0 || code > zb::kLastCode) std::abort();
            zb::releaseSlot(table, kind, code);
            zb::releaseSlot(table, kind, size % 300);
        }
    }

    {
        std::vector<std::string> lines;
        static_cast<void>(zb::readAllLines("ZBFREE.DAT", bound, lines));
        for (const std::string& line : lines) {
            if (line.size() > bound) std::abort();
            static_cast<void>(zb::chainLineCode(line));
            static_cast<void>(zb::labelCode(line));
            static_cast<void>(zb::isBatchLabel(line));
            static_cast<void>(zb::chainLineEndsIn(line, "0A"));
            static_cast<void>(zb::labelHasCode(line, "0A"));
            static_cast<void>(zb::codeNumber(line));
            zb::IconEntry entry;
            if (zb::parseIconEntry(line, entry)) static_cast<void>(zb::formatIconEntry(entry));
        }
        // Sections of ids that occur in the file and of one that does not.
        for (const std::string& id :
             {std::string("B01"), lines.empty() ? "R05" : lines[0].substr(0, 4)}) {
            std::vector<std::string> section;
            bool found = false;
            static_cast<void>(zb::readSection("ZBFREE.DAT", id, bound, section, found));
        }
    }

    // eof() and readLine() in turn, as the tools read ZB.TMP.
    dos::TextFile file;
    if (file.openRead("ZBFREE.DAT") == dos::kOk) {
        std::string line;
        size_t lines = 0;
        while (!file.eof()) {
            file.readLine(line, bound);
            if (++lines > size + 1) std::abort();  // every line takes at least one byte
        }
        static_cast<void>(file.close());
    }
    return 0;
}
