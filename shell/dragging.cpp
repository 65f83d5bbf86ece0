// Moving icons by dragging: the picture follows the pointer over the restored background and
// lands in a free slot, in the sub-menu icon it is dropped on, or back where it came from.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "common/page_file.h"
#include "platform/dos/dos.h"
#include "platform/graphics/graph.h"
#include "platform/speaker/speaker.h"
#include "shell/builds/build.h"
#include "shell/database_change.h"
#include "shell/editing.h"
#include "shell/grid.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {
namespace {

// The landing chirp: one tone per label line moved, k x 1000 Hz, each held this long.
// As the system had it (quirk landing-chirp).
constexpr int kChirpHz = 1000;
constexpr int kChirpMs = 20;

// The corner of a cell's picture block, 3 pixels left of the picture (a property of the shell's
// grid: the block carries those columns of background along).
int CornerX(int col) {
    return CellLeft(col) - 3;
}

void SetMousePosition() {
    S.MouseFunction = 4;
    S.MouseButtons = 0;
    S.MouseDX = S.PointerX;
    S.MouseDY = S.PointerY;
    MouseCall();
    S.MouseButtons = 0;
}

void SaveUnderPicture() {
    graph::getImage(S.PointerX, S.PointerY, S.PointerX + S.IconWidth + 4,
                    S.PointerY + S.IconHeight + 3, S.DragBackground);
}

// The icon of slot `from` into slot `to` of the page model, its label lines with the chirp.
void MoveSlot(int from, int to, bool chirp) {
    S.IconTable[to] = S.IconTable[from];
    S.IconTable[from] = "0";
    for (int k = 0; k < 3; ++k) {
        if (chirp) speaker::sound((k + 1) * kChirpHz);
        S.IconLabels[to][k] = S.IconLabels[from][k];
        S.IconLabels[from][k].clear();
        if (chirp) {
            speaker::delay(kChirpMs);
            speaker::noSound();
        }
    }
}

}  // namespace

void StartDrag() {
    Deselect();
    HidePointer();
    S.PointerX = CornerX(S.HitColumn);
    S.PointerY = CellTop(S.HitRow);
    // On the dither a picture sits one pixel further right where the cell's first pixel is
    // set; the saved block follows it.
    int left = S.PointerX;
    if (kBuild.ditherShifts && graph::getPixel(S.PointerX - 2, S.PointerY) == 0) ++left;
    graph::getImage(left, S.PointerY, left + S.IconWidth + 4, S.PointerY + S.IconHeight + 2,
                    S.IconBuffer);
    SetMousePosition();
    S.PrevPointerX = S.PointerX;
    S.PrevPointerY = S.PointerY;
    SetBackgroundFill();
    graph::bar(S.PointerX - 1, S.PointerY, S.PointerX + S.IconWidth + 4,
               S.PointerY + S.IconHeight + 3);
    SaveUnderPicture();
    S.Dragging = true;
    S.PointerMaxY = S.MaxY - S.IconHeight;
    S.PointerMaxX = S.MaxX - S.IconWidth - S.CharWidth;
}

void DragMove() {
    graph::putImage(S.PrevPointerX, S.PrevPointerY, S.DragBackground, graph::kCopyPut);
    SaveUnderPicture();
    graph::putImage(S.PointerX, S.PointerY, S.IconBuffer, graph::kCopyPut);
}

void DropIcon() {
    if (S.ClickLatch) return;
    // The drop has its own reading of the pointer: the column and row that the picture's corner
    // is nearest, never past the last ones.
    int col = std::min(kGridColumns - 1,
                       (S.MaxX - S.IconWidth - S.PointerX) / (S.IconWidth + S.ColumnGap));
    int row = std::min(kGridRows - 1, (S.PointerY - S.RowGap) / (S.IconHeight + S.RowGap));
    const int target = SlotAt(col, row);
    graph::putImage(S.PointerX, S.PointerY, S.DragBackground, graph::kCopyPut);
    S.DragBackground.clear();

    // Any sub-menu icon of the page takes a dropped icon, the way back included
    // (quirk drop-on-sub-menu).
    const bool intoSubMenu =
        target <= kSlots && S.IconTable[target][0] == 'S' && S.IconTable[S.HitSlot][0] != 'S';
    const bool moved = intoSubMenu && MoveIntoSubMenu(target);
    if (moved) {
        // The icon has left the page; the sub-menu icon under it stays as it is.
    } else if (intoSubMenu || target > kSlots || Occupied(target) || zb::underClock(target)) {
        // Refused: the picture goes back into its own cell (also from a sub-menu that could
        // not take it, where the icon stays on this page) (quirk full-sub-menu-refuses).
        col = S.HitColumn;
        row = S.HitRow;
        SignalError();
    } else {
        MoveSlot(S.HitSlot, target, true);
        S.PageDirty = true;
        S.IconCount = std::max(S.IconCount, target);
        // Saved at once, as the page now stands (another session may have filled the slot
        // meanwhile: the icon then stays where that session's page has it, drawn so later;
        // quirk saved-at-once).
        SavePage();
    }

    S.PointerX = CornerX(col);
    S.PointerY = CellTop(row);
    SetMousePosition();
    S.Dragging = false;
    S.PointerMaxY = S.MaxY - 5;
    S.PointerMaxX = S.MaxX - 5;
    S.SelectedIcon = 0;
    if (!moved) {
        int x = S.PointerX;
        if (kBuild.ditherShifts && graph::getPixel(S.PointerX, S.PointerY) == 0) ++x;
        graph::putImage(x, S.PointerY, S.IconBuffer, graph::kCopyPut);
    }
    if (kBuild.ditherShifts && graph::getPixel(S.PointerX, S.PointerY) != 0) ++S.PointerX;
    ShowPointer();
}

bool MoveIntoSubMenu(int target) {
    const int from = S.HitSlot;
    const std::string page = S.IconTable[target].substr(1, 2);
    const std::string pageFile = zb::pageFileName(page);
    // A sub-menu whose page file is not there (a damaged page, or one another session deleted)
    // takes nothing: saving would make a page that the slot table does not know.
    if (!dos::exists(pageFile)) return false;
    // Both pages are saved in one change: the icon is on one of them, whole, whatever happens.
    std::optional<DatabaseChange> change(
        std::in_place,
        std::vector<std::string>{CurrentPageFile(), pageFile, zb::pageFileName(zb::kRootPage)});
    if (!change->held()) return false;
    const auto before = std::make_tuple(S.IconTable, S.IconLabels, S.IconCount, S.LoadedPage);
    MoveSlot(from, 0, false);
    S.PageDirty = true;
    SavePage();
    const bool left = !S.PageDirty;
    S.PageDirty = false;
    const auto without = std::make_tuple(S.IconTable, S.IconLabels, S.IconCount, S.LoadedPage);
    bool moved = false;
    const std::string remembered = S.CurrentPage;
    if (left && dos::exists(pageFile)) {
        S.CurrentPage = page;
        LoadPage();
        FindFreeSlot();
        if (S.SelectedIcon > 0) {
            const int free = S.SelectedIcon;
            MoveSlot(0, free, false);
            S.IconCount = std::max(S.IconCount, free);
            S.PageDirty = true;
            SavePage();
            moved = !S.PageDirty;
            S.PageDirty = false;
        }
        S.CurrentPage = remembered;
    }
    S.IconTable[0] = zb::kEmptyPosition;
    S.IconLabels[0] = {};
    if (moved) change->Done();
    // The sub-menu is full or a page could not be written: every file is put back, and the
    // icon is in its own slot again (quirk move-into-sub-menu).
    change.reset();
    std::tie(S.IconTable, S.IconLabels, S.IconCount, S.LoadedPage) = moved ? without : before;
    S.SelectedIcon = target;
    return moved;
}

}  // namespace shell
