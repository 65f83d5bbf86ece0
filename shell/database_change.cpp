#include "shell/database_change.h"

#include "common/batch_file.h"
#include "common/page_file.h"
#include "common/sections.h"
#include "common/slot_table.h"
#include "common/undo_record.h"
#include "platform/bios/bios.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {

DatabaseChange::DatabaseChange(const std::vector<std::string>& files) : lock_(".") {
    held_ = lock_.held() && Record(files);
    if (held_) return;
    // The message goes to the text screen, where the tools write theirs (quirk lock-busy-shell).
    if (!lock_.held()) bios::writeLine(zb::kDatabaseBusy);
    SignalError();
}

DatabaseChange::~DatabaseChange() {
    if (!held_ || lock_.joined()) return;
    // A change that cannot be put back is left as far as it came; the next holder of the lock
    // tries again from the record.
    if (done_)
        (void)zb::forgetUndo(".");
    else
        (void)zb::undoChange(".");
}

bool DatabaseChange::Record(const std::vector<std::string>& files) {
    return zb::recordUndo(".", files) == dos::kOk;
}

std::vector<std::string> IconChangeFiles() {
    return {zb::kHandOverFile,
            zb::kSlotTableFile,
            zb::kUserCommandsFile,
            zb::kResidentCommandsFile,
            zb::kBatchFile,
            CurrentPageFile(),
            zb::pageFileName(zb::kRootPage)};
}

}  // namespace shell
