// DeleteIcon: ZBDEL takes the icon out of the menu database, after the password and a
// confirmation when it is asked for from the menu or with the Del key.
#include <array>
#include <optional>
#include <vector>

#include "common/page_file.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"
#include "shell/builds/build.h"
#include "shell/database_change.h"
#include "shell/editing.h"
#include "shell/grid.h"
#include "shell/overlaid/overlaid.h"
#include "shell/registration.h"
#include "shell/shell.h"

namespace shell {
namespace {

constexpr const char* kDeleter = "ZBDEL.EXE";
constexpr int kStillHoldsIcons = 2;  // ZBDEL: the sub-menu's page still holds icons

void PointerToDeleteItem() {
    S.PointerX = S.MenuWidth + S.IconWidth;
    S.PointerY = MenuRowY(6);
    ReopenMenu();
}

bool Confirmed() {
    return S.DialogInput.find_first_of("Yy") != std::string::npos;
}

// The empty cell as the deselection is to put it back (quirk deletion-cell).
void KeepEmptyCell(int slot) {
    int left = CellLeft(SlotColumn(slot));
    const int top = CellTop(SlotRow(slot));
    if (kBuild.keptCellShifts && graph::getPixel(left, top) != 0) ++left;
    graph::getImage(left, top, left + S.IconWidth, top + S.IconHeight, S.IconBuffer);
}

}  // namespace

bool DeleteIcon(bool fromMenu) {
    const int slot = S.SelectedIcon;
    // As the system had it (quirk logo-editor-icon-deletable).
    if (slot <= 0 || S.IconTable[slot].substr(0, 3) == "S01") {
        SignalError();
        return false;
    }
    const std::string entry = S.IconTable[slot];
    const std::array<std::string, 3> labels = S.IconLabels[slot];
    const std::string id = entry.substr(0, 3);
    S.DialogInput = "Y";
    if (fromMenu) {
        HidePointer();
        if (entry.size() > 5) {
            AskPassword();
            S.DialogInput = S.DialogInput == entry.substr(6) ? "Y" : "N";
        }
        if (S.DialogInput == "Y") {
            S.DialogLines[1] = "Verify...";
            S.DialogLines[2] = "(Y or N) ";
            PointerToDeleteItem();
            S.DialogInput.clear();
            InputDialog(S.MenuWidth + S.MenuLeft, 5, 2 * S.MenuWidth + S.MenuLeft, 2,
                        6 * S.CharWidth + S.IconWidth);
        }
        PointerToDeleteItem();
    }
    if (!Confirmed()) return false;

    // Before ZBDEL runs, every file it rewrites must be writable; after it, the icon must be
    // gone from all of them. Otherwise (ZBDEL missing, read-only files, a run-time error) the
    // icon stays on its page, which then still agrees with the files. ZBDEL and the saved page
    // are one change (from the menu; an icon added again is saved by the change that adds it)
    // (quirk deletion-checked).
    std::vector<std::string> files = IconChangeFiles();
    if (id[0] == 'S') files.push_back(zb::pageFileName(id.substr(1)));
    std::optional<DatabaseChange> change(std::in_place, files);
    if (!change->held()) return false;
    dos::ExecResult result{dos::kFileNotFound};
    if (DatabaseWritable(id[0]) && PageWritable()) result = dos::exec(kDeleter, id);
    const bool ran = result.error == dos::kOk;
    const int exitCode = result.exitCode;
    if (ran && id[0] == 'S' && exitCode == kStillHoldsIcons) {
        // Nothing was deleted; the lock goes before the message waits for its key.
        change.reset();
        S.DialogInput.clear();
        SignalError();
        S.DialogLines[1] = "Sub-menu";
        S.DialogLines[2] = "contains";
        S.DialogLines[3] = "icons...";
        S.DialogLines[4] = "Press ESC";
        InputDialog(S.MenuWidth + S.MenuLeft, 5, 2 * S.MenuWidth + S.MenuLeft, 4,
                    8 * S.CharWidth + S.IconWidth);
        return false;
    }
    if (!ran || !IconUnregistered(id)) {
        SignalError();
        return false;
    }
    // What the slot holds once the page is saved: nothing, or what another session put there.
    std::string standing = zb::kEmptyPosition;
    std::array<std::string, 3> standingLabels{};
    if (fromMenu) {
        S.IconTable[slot] = zb::kEmptyPosition;
        S.IconLabels[slot] = {};
        S.PageDirty = true;
        SavePage();
        // The page cannot take it now: ZBDEL's work is undone and the icon stays.
        if (S.PageDirty) {
            S.IconTable[slot] = entry;
            S.IconLabels[slot] = labels;
            S.PageDirty = false;
            return false;
        }
        standing = S.IconTable[slot];
        standingLabels = S.IconLabels[slot];
        S.IconTable[slot] = entry;  // the cell is erased as the icon it shows
    }
    change->Done();
    change.reset();
    CloseMenu();
    EraseIcons(slot, slot);
    S.MenuOpen = true;
    ReopenMenu();
    KeepEmptyCell(slot);
    if (fromMenu) {
        S.IconTable[slot] = standing;
        S.IconLabels[slot] = standingLabels;
        S.SelectedIcon = 0;
        S.HighlightShown = false;
    } else {
        S.PageDirty = true;
    }
    return true;
}

}  // namespace shell
