// ZBHIDDEN: hides or unhides the page files of the menu pages by their DOS attributes.
//
//   ZBHIDDEN [argument]   an argument holding 'h' or 'H' hides, anything else unhides
//
// The page line of ZBFREE.DAT says which page files exist. Only codes 1 to 99 are handled,
// the page line is read into a 100-character text, and a page file that is missing is passed
// over: the attribute call's failure is ignored.
#include <string>

#include "common/database_lock.h"
#include "common/page_file.h"
#include "common/slot_table.h"
#include "platform/bios/bios.h"
#include "platform/dos/dos.h"

namespace {

constexpr size_t kLineBound = 100;
constexpr int kLastCode = 99;
constexpr uint8_t kHiddenOnly = dos::kHidden;
constexpr uint8_t kArchiveOnly = dos::kArchive;

constexpr int kBusy = 1;

void HideDataFiles() {
    const std::string arg = dos::paramStr(1);
    // The first argument alone decides: any 'h' or 'H' in it hides (quirk zbhidden-argument).
    const bool hide = arg.find_first_of("hH") != std::string::npos;

    // The shell keeps a page's hidden mark when it saves the page: no attribute may change
    // between its look at the old file and its replace.
    const zb::DatabaseLock lock(".");
    if (!lock.held()) {
        bios::writeLine(zb::kDatabaseBusy);
        dos::halt(kBusy);
    }
    dos::TextFile slots;
    dos::check(slots.openRead(zb::kSlotTableFile));
    // Each read replaces the last, so the page line (the third) remains; a line that is not
    // there reads as empty, which leaves nothing to do (quirk zbhidden-short-slot-table).
    std::string pageLine;
    for (int i = 0; i < 3; ++i) {
        if (!slots.readLine(pageLine, kLineBound)) pageLine.clear();
    }
    dos::check(slots.close());

    // As the system had it (quirk zbhidden-page-codes).
    for (int code = 1; code <= kLastCode; ++code) {
        if (static_cast<size_t>(code) > pageLine.size() || pageLine[code - 1] != 'X') continue;
        bios::write(".");
        // A page file that is missing or refuses the attribute is passed over.
        static_cast<void>(dos::setAttr(zb::pageFileName(code), hide ? kHiddenOnly : kArchiveOnly));
    }
    bios::writeLine("");
    bios::writeLine(hide ? "ZENOBAR icon data files hidden." : "ZENOBAR icon data files unhidden.");
}

}  // namespace

int main(int argc, char** argv) {
    dos::init(argc, argv, "ZBHIDDEN");
    HideDataFiles();
    dos::halt(0);
}
