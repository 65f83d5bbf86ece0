// The icon page: the grid of up to 45 slots filled from the right edge leftwards, seven to a
// column; pictures with their label lines, erasing cells, and opening a sub-menu page.
#include <algorithm>
#include <cctype>
#include <span>

#include "common/picture.h"
#include "platform/graphics/graph.h"
#include "shell/builds/build.h"
#include "shell/grid.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {
namespace {

constexpr uint8_t kDither[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// The custom picture of an entry into IconBuffer; false when its file cannot be opened. The
// name comes from the page file, so it must be a plain name in the installation directory
// (quirk custom-picture-names).
bool ReadCustomPicture(const zb::IconEntry& entry, size_t& bytesRead) {
    const std::string id = EntryId(entry);
    for (const char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    S.IconBuffer.resize(static_cast<size_t>(S.IconBytes));
    return zb::readImageFile(zb::iconFileName(id, S.DisplayLetter[0]),
                             static_cast<size_t>(S.IconBytes), std::span<uint8_t>(S.IconBuffer),
                             bytesRead);
}

// The cell of slot n, with the three pixels around it that a picture's block covers, in the
// background.
void EraseCell(int n) {
    SetBackgroundFill();
    const int x = CellX(SlotColumn(n)), y = CellTop(SlotRow(n));
    graph::bar(x - 3, y, x + S.IconWidth + 3, y + S.IconHeight + 3);
}

}  // namespace

bool Occupied(int slot) {
    return S.IconTable[slot] > zb::kEmptyPosition;
}

zb::IconEntry EntryOf(int slot) {
    const std::string& line = S.IconTable[slot];
    zb::IconEntry entry;
    if (zb::parseIconEntry(line, entry)) return entry;
    entry.type = line.empty() ? 0 : line[zb::entry_at::kType];
    entry.code = line.size() > zb::entry_at::kCode ? line.substr(zb::entry_at::kCode, 2) : "";
    entry.picture = 0;
    return entry;
}

std::string EntryId(const zb::IconEntry& entry) {
    return std::string(1, entry.type) + entry.code;
}

void SetBackgroundFill() {
    if (kBuild.colours.ditherBackground)
        graph::setFillPattern(kDither, kBuild.colours.background);
    else
        graph::setFillStyle(graph::kSolidFill, kBuild.colours.background);
}

void DrawIcon(int x, int y, int slot) {
    if (kBuild.ditherShifts && graph::getPixel(x, y) != 0) ++x;
    zb::IconEntry entry = EntryOf(slot);
    if (entry.picture == 'C') {
        size_t bytesRead = 0;
        if (ReadCustomPicture(entry, bytesRead)) {
            // Custom pictures carry their own text (quirk cga-two-label-lines).
            graph::putImage(x - 3, y, S.IconBuffer.data(), bytesRead, graph::kCopyPut);
            return;
        }
        // Shown with the standard picture, and saved so with the page's next save.
        S.IconTable[slot][zb::entry_at::kPicture] = entry.picture = 'S';
    }
    if (entry.picture != 'S') return;
    graph::putImage(x - 3, y, entry.type == 'S' ? S.StdSubPicture : S.StdAppPicture,
                    graph::kCopyPut);
    // Labels off: the label lines of standard pictures are not drawn (quirk labels-off).
    if (!S.LabelsOn) return;
    for (int k = 1; k <= kBuild.labelLines; ++k)
        graph::outTextXY(x + S.ColumnGap,
                         y - kBuild.labelRaise + S.LabelOffset + k * S.LabelLineHeight,
                         S.IconLabels[slot][k - 1]);
}

void DrawPageIcons(int after) {
    graph::setTextJustify(graph::kCenterText, graph::kCenterText);
    graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
    graph::setColor(0);
    // A damaged page's icons under the clock are kept but not drawn (quirk clock-slots-kept).
    for (int n = after + 1; n <= S.IconCount; ++n)
        if (Occupied(n) && !zb::underClock(n))
            DrawIcon(CellX(SlotColumn(n)), CellTop(SlotRow(n)), n);
}

void EraseIcons(int from, int downTo) {
    SetBackgroundFill();
    for (int n = from; n >= downTo; --n)
        if (S.IconTable[n] != zb::kEmptyPosition && !zb::underClock(n)) EraseCell(n);
}

void ShowPageAsItStands() {
    if (S.CellsToRedraw.empty() || S.MenuOpen || S.Dragging || !S.OpenWindows.empty() ||
        !S.ScreenShown)
        return;
    std::vector<int> cells = S.CellsToRedraw;
    S.CellsToRedraw.clear();
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    // A highlight may stand on a cell that changed: it goes first, with its normal look.
    if (S.HighlightShown) Deselect();
    HidePointer();
    graph::setTextJustify(graph::kCenterText, graph::kCenterText);
    graph::setTextStyle(graph::kSmallFont, graph::kHorizDir, 4);
    graph::setColor(0);
    for (const int n : cells) {
        if (zb::underClock(n)) continue;
        EraseCell(n);
        if (Occupied(n)) DrawIcon(CellX(SlotColumn(n)), CellTop(SlotRow(n)), n);
    }
    ShowPointer();
}

void OpenSubMenu() {
    if (S.PageDirty) SavePage();
    if (S.MenuOpen)
        CloseMenu();
    else
        HidePointer();
    S.SelectionMade = false;
    S.CurrentPage = EntryOf(S.SelectedIcon).code;
    S.SelectedIcon = 0;
    EraseIcons(S.IconCount, 1);
    S.HighlightShown = false;
    LoadPage();
    S.CellsToRedraw.clear();
    DrawPageIcons(0);
    S.SelectedIcon = 0;
    ShowPointer();
}

}  // namespace shell
