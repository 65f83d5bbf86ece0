// The icon grid, one home for its geometry: slot n (1 to 45) lies in column (n - 1) div 7,
// counted leftwards from the right edge of the screen, and row (n - 1) mod 7 from the top; the
// slots under the clock are zb::underClock's. A cell as the pointer and the highlight see it
// reaches from (CellLeft, CellTop) IconWidth and IconHeight on; a picture is drawn from its
// reference point (CellX, CellTop), three pixels further right (GridRight = MaxX - ColumnPitch
// + 3). The forms with a layout and a screen width serve the layout's own tests.
#pragma once

#include "shell/builds/build.h"
#include "shell/shell_state.h"

namespace shell {

constexpr int kGridRows = 7;
constexpr int kGridColumns = 7;  // the last holds slots 43 to 45

constexpr int SlotColumn(int slot) {
    return (slot - 1) / kGridRows;
}
constexpr int SlotRow(int slot) {
    return (slot - 1) % kGridRows;
}
constexpr int SlotAt(int col, int row) {
    return col * kGridRows + row + 1;
}

inline int CellLeft(const DisplayLayout& l, int maxX, int col) {
    return maxX - (l.IconWidth + l.ColumnGap) * (col + 1);
}
inline int CellTop(const DisplayLayout& l, int row) {
    return l.GridTop + (l.IconHeight + l.RowGap) * row;
}
inline int CellLeft(int col) {
    return CellLeft(S, S.MaxX, col);
}
inline int CellTop(int row) {
    return CellTop(S, row);
}
inline int CellX(int col) {
    return S.GridRight - col * S.ColumnPitch;
}

// The slot a press at (x, y) hits, its column and row in `col` and `row`; 0 for a miss (off
// the grid, in the clock corner, between two cells), whether or not the slot holds an icon.
int SlotAtPoint(const DisplayLayout& l, int maxX, int x, int y, int& col, int& row);

}  // namespace shell
