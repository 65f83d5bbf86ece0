// AddIcon: ZBADD enters the icon into the menu database and its exit code completes the
// slot's entry.
#include <algorithm>

#include "common/icon_code.h"
#include "common/page_file.h"
#include "common/picture.h"
#include "common/slot_table.h"
#include "platform/dos/dos.h"
#include "shell/database_change.h"
#include "shell/overlaid/overlaid.h"
#include "shell/registration.h"
#include "shell/shell.h"

namespace shell {
namespace {

// The tools are started from the installation directory (quirk tool-names).
constexpr const char* kAdder = "ZBADD.EXE";

char TypeToAdd(const std::string& entry) {
    if (!entry.empty() && entry[0] == 'S') return 'S';
    if (!S.RunResident) return 'B';
    return S.HasParameter ? 'P' : 'R';
}

// The custom picture of an icon that comes back under another id goes with it
// (quirk readd-keeps-picture).
void MovePicture(const std::string& oldId, const std::string& newId) {
    const char d = S.DisplayLetter[0];
    const std::string from = zb::iconFileName(oldId, d), to = zb::iconFileName(newId, d);
    // A picture that cannot follow leaves the icon with the standard one, which the page
    // shows when the file is missing: nothing else depends on it.
    if (from == to || !dos::exists(from)) return;
    DatabaseChange change({from, to});
    if (change.held()) (void)dos::replaceFromTemp(from, to);
}

// The page file ZBADD makes for a new sub-menu: the first free page code's, as it takes it.
std::string NewPageFile() {
    const std::string line = SlotLine('S');
    const size_t free = line.find(zb::kSlotFree);
    return free == std::string::npos ? "" : zb::pageFileName(static_cast<int>(free) + 1);
}

// The code ZBADD gave was free: an entry of this id that the page model still shows in
// another slot than `slot` (where an icon added again stands) is one another session has
// deleted since (and saved its page without). It goes from the model and from the page as last
// read, so that the new icon is told apart from it.
void ForgetStaleEntries(const std::string& id, int slot) {
    for (int n = 1; n <= S.IconCount; ++n)
        if (n != slot && Occupied(n) && S.IconTable[n].substr(0, 3) == id) {
            S.IconTable[n] = zb::kEmptyPosition;
            S.IconLabels[n] = {};
            S.CellsToRedraw.push_back(n);
        }
    auto& read = S.LoadedPage.positions;
    for (size_t n = 0; n < read.size(); ++n)
        if (static_cast<int>(n) + 1 != slot && !read[n].empty() && read[n].entry.substr(0, 3) == id)
            read[n] = {};
}

}  // namespace

// ZBADD's exit code is trusted only when the code was free before it ran, is in use now, and
// the icon's sections (or page file) are all there: a run-time error of ZBADD ends it with
// the error's number, which would otherwise become an icon that has no commands
// (quirk zbadd-code-checked).
void AddIcon() {
    const int slot = S.SelectedIcon;
    const char type = TypeToAdd(S.IconTable[slot]);
    const std::string argument = type == 'S' ? "S" + S.CurrentPage : std::string(1, type);
    const std::string before = SlotLine(type);
    bool added = false;
    int code = 0;
    // One step of the change that saves the page (the shell's commands open it first).
    DatabaseChange change(type == 'S' ? std::vector<std::string>{NewPageFile()}
                                      : std::vector<std::string>{});
    if (change.held() && DatabaseWritable(type) && PageWritable()) {
        const dos::ExecResult result = dos::exec(kAdder, argument);
        code = result.exitCode;
        added = result.error == dos::kOk && code >= zb::kFirstCode && code <= zb::kLastCode;
    }
    const std::string id = zb::iconId(type, code);
    added = added && static_cast<size_t>(code) <= before.size() &&
            before[static_cast<size_t>(code - 1)] != zb::kSlotUsed && CodeInUse(type, code) &&
            IconRegistered(id);
    if (!added) {
        // The slot is given back; a code that ZBADD took before it failed stays marked.
        S.IconTable[slot] = "0";
        S.IconLabels[slot] = {};
        return SignalError();
    }
    const bool again = S.PreviousEntry.size() > 3 && S.PreviousEntry != "    ";
    ForgetStaleEntries(id, slot);
    S.IconTable[slot] = id + (again ? S.PreviousEntry.substr(3) : "S");
    if (again && S.PreviousEntry[3] == 'C') MovePicture(S.PreviousEntry.substr(0, 3), id);
    S.IconCount = std::max(S.IconCount, slot);
}

}  // namespace shell
