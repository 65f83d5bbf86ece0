// The icon page: the grid of up to 45 slots filled from the right edge leftwards, seven to a
// column; pictures with their label lines, erasing cells, and opening a sub-menu page.
#include <cctype>
#include <span>

#include "common/picture.h"
#include "platform/graphics/graph.h"
#include "shell/builds/build.h"
#include "shell/overlaid/overlaid.h"
#include "shell/shell.h"

namespace shell {
namespace {

constexpr uint8_t kDither[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

// Slots 39 to 42 lie under the clock. A page file never holds icons there; when a damaged
// one does, they are kept in the page but not drawn over the clock.
bool UnderClock(int slot) {
    return slot >= 39 && slot <= 42;
}

// The custom picture of an entry into IconBuffer; false when its file cannot be opened. The
// name comes from the page file, so it must be a plain name in the installation directory.
bool ReadCustomPicture(const std::string& entry, size_t& bytesRead) {
    for (int i = 0; i < 3; ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    S.IconBuffer.resize(static_cast<size_t>(S.IconBytes));
    return zb::readImageFile(zb::iconFileName(entry.substr(0, 3), S.DisplayLetter[0]),
                             static_cast<size_t>(S.IconBytes), std::span<uint8_t>(S.IconBuffer),
                             bytesRead);
}

}  // namespace

bool Occupied(int slot) {
    return S.IconTable[slot] > "0";
}

void SetBackgroundFill() {
    if (kBuild.colours.ditherBackground)
        graph::setFillPattern(kDither, kBuild.colours.background);
    else
        graph::setFillStyle(graph::kSolidFill, kBuild.colours.background);
}

void DrawIcon(int x, int y, int slot) {
    if (kBuild.ditherShifts && graph::getPixel(x, y) != 0) ++x;
    std::string& entry = S.IconTable[slot];
    if (entry.size() < 4) return;
    if (entry[3] == 'C') {
        size_t bytesRead = 0;
        if (ReadCustomPicture(entry, bytesRead)) {
            // Custom pictures carry their own text.
            graph::putImage(x - 3, y, S.IconBuffer.data(), bytesRead, graph::kCopyPut);
            return;
        }
        entry[3] = 'S';
    }
    if (entry[3] != 'S') return;
    graph::putImage(x - 3, y, entry[0] == 'S' ? S.StdSubPicture : S.StdAppPicture, graph::kCopyPut);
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
    int col = 0, row = 0;
    for (int n = 1; n <= S.IconCount; ++n) {
        if (Occupied(n) && n > after && !UnderClock(n))
            DrawIcon(S.GridRight - col * S.ColumnPitch, S.GridTop + row * S.RowPitch, n);
        if (row == 6) {
            row = 0;
            ++col;
        } else {
            ++row;
        }
    }
}

void EraseIcons(int from, int downTo) {
    SetBackgroundFill();
    int col = (from - 1) / 7, row = (from - 1) % 7;
    for (int n = from; n >= downTo; --n) {
        if (S.IconTable[n] != "0" && !UnderClock(n))
            graph::bar(S.GridRight - 3 - col * S.ColumnPitch, S.GridTop + row * S.RowPitch,
                       S.GridRight + S.IconWidth + 3 - col * S.ColumnPitch,
                       S.GridTop + S.IconHeight + 3 + row * S.RowPitch);
        if (row == 0) {
            row = 6;
            --col;
        } else {
            --row;
        }
    }
}

void OpenSubMenu() {
    if (S.PageDirty) SavePage();
    if (S.MenuOpen)
        CloseMenu();
    else
        HidePointer();
    S.SelectionMade = false;
    S.CurrentPage = S.IconTable[S.SelectedIcon].substr(1, 2);
    S.SelectedIcon = 0;
    EraseIcons(S.IconCount, 1);
    S.HighlightShown = false;
    LoadPage();
    DrawPageIcons(0);
    S.SelectedIcon = 0;
    ShowPointer();
}

}  // namespace shell
