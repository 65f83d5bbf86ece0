#include "shell/grid.h"

#include "common/page_file.h"

namespace shell {

int SlotAtPoint(const DisplayLayout& l, int maxX, int x, int y, int& col, int& row) {
    const int pitchX = l.IconWidth + l.ColumnGap, pitchY = l.IconHeight + l.RowGap;
    const int fromRight = maxX - l.ColumnGap - x;
    col = fromRight / pitchX;
    row = (y - l.GridTop) / pitchY;
    // Below the last row the row number would run on into the next column's slots
    // (quirk press-below-column).
    const bool miss = SlotAt(col, row) > zb::kMaxPositions || row >= kGridRows || y <= l.GridTop ||
                      (y > l.ClockY - l.IconHeight && x < l.ClockX + l.IconWidth) ||
                      fromRight % pitchX >= l.IconWidth + 6 ||
                      (y - l.GridTop) % pitchY >= l.IconHeight;
    return miss ? 0 : SlotAt(col, row);
}

}  // namespace shell
