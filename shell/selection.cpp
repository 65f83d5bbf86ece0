// Selection on the icon grid: a press highlights an icon with the click sound, a second press
// within the same or the next clock second launches it.
#include "platform/graphics/graph.h"
#include "platform/speaker/speaker.h"
#include "shell/editing.h"
#include "shell/grid.h"
#include "shell/shell.h"

namespace shell {
namespace {

constexpr int kClickHz = 50;
// The click lasts as long as saving the cell took on the machines the shell was made for;
// here that is no time at all, so the tone is held this long to be heard.
constexpr int kClickMs = 5;

// The cell's normal look into IconBuffer.
void SaveCell(int col, int row) {
    graph::getImage(CellLeft(col), CellTop(row), CellLeft(col) + S.IconWidth,
                    CellTop(row) + S.IconHeight, S.IconBuffer);
}

void ShowInverted(int col, int row) {
    graph::putImage(CellLeft(col), CellTop(row), S.IconBuffer, graph::kNotPut);
}

void Highlight(int col, int row) {
    speaker::sound(kClickHz);
    HidePointer();
    SaveCell(col, row);
    speaker::delay(kClickMs);
    speaker::noSound();
    ShowInverted(col, row);
    ShowPointer();
    S.HighlightShown = true;
    S.SelectedIcon = S.HitSlot;
    S.SelectSecond = S.Second;
}

}  // namespace

void IconPress() {
    if (S.MenuOpen || S.ClickLatch || S.Dragging) return;
    int col = 0, row = 0;
    const int slot = SlotAtPoint(S, S.MaxX, S.PointerX, S.PointerY, col, row);
    if (slot == 0 || !Occupied(slot)) return Deselect();
    S.HitSlot = slot;
    S.HitColumn = col;
    S.HitRow = row;
    if (S.MouseButtons == 2) {
        StartDrag();
    } else if (S.MouseButtons == 1) {
        // A second press launches only within the same or the next clock second
        // (quirk launch-within-a-second).
        if (S.SelectedIcon == S.HitSlot &&
            (S.Second == S.SelectSecond || S.Second == S.SelectSecond + 1)) {
            S.SelectionMade = true;
        } else {
            Deselect();
            Highlight(col, row);
        }
        S.SelectedColumn = col;
        S.SelectedRow = row;
    }
    S.MouseButtons = 0;
    S.ClickLatch = true;
}

void HighlightAgain() {
    if (!S.HighlightShown) return;
    SaveCell(S.SelectedColumn, S.SelectedRow);
    ShowInverted(S.SelectedColumn, S.SelectedRow);
}

void Deselect() {
    if (S.SelectedIcon <= 0) return;
    S.SelectedIcon = 0;
    S.SelectSecond = 0;
    // Only a highlight on the screen is put back: without one, IconBuffer holds whatever
    // picture was read last, which would land on a cell it does not belong to
    // (quirk deselect-restores-highlight).
    if (S.HighlightShown) {
        // The cell may lie under an open pull-down: it is put back under it (the pull-down
        // taken off and drawn again), so that the pull-down stays whole and the cell shows
        // unselected when it closes (quirk password-under-pulldown).
        const bool menuOpen = S.MenuOpen;
        if (menuOpen)
            CloseMenu();
        else
            HidePointer();
        graph::putImage(CellLeft(S.SelectedColumn), CellTop(S.SelectedRow), S.IconBuffer,
                        graph::kCopyPut);
        S.HighlightShown = false;
        if (menuOpen)
            ReopenMenu();
        else
            ShowPointer();
    }
}

}  // namespace shell
