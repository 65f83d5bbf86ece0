// The pull-down menu: four columns under the menu bar, opened by moving onto a title, tracked
// line by line, items dimmed when their rule says they are not available.
#include "platform/graphics/graph.h"
#include "shell/builds/build.h"
#include "shell/shell.h"

namespace shell {
namespace {

// When an item is available: 0 always, 1 an icon is selected, 2 none is, 3 the selected icon
// has an access level, 4 the selected icon is not a sub-menu.
constexpr int kItemRules[kMenuColumns][kMenuRows] = {
    {0, 0, 0, 0, 0}, {2, 1, 4, 1, 1}, {1, 4, 3, 1, 0}, {0, 0, 0, 0, 0}};

constexpr const char* kInitialTexts[kMenuColumns][kMenuRows] = {
    {"Text Mode", "Labels On", "ScrnSave:", "Mouse Spd:", "Set Colors"},
    {"Create Icon", "Use Passwd", "RAM usage", "Alt Key", "Delete Icon"},
    {"Icon Text", "Icon Cmnds", "Password", "Appearance", ""},
    {"", "Set Time", "Set Date", "", ""}};

int ColumnLeft(int column) {
    return S.MenuLeft + column * S.MenuWidth;
}
// The highlight bar of a line starts here (relative to the column, not to MenuLeft).
int BarLeft(int column) {
    return column * S.MenuWidth + 2 * S.CharWidth + 1;
}

void GreyItem(int column, int item) {
    graph::putImage(ColumnLeft(column) + 1, S.MenuTop + (item - 1) * S.LineHeight, S.MenuMark,
                    graph::kAndPut);
}

void DrawPullDown(int column) {
    const int n = S.ItemCounts[column], x0 = ColumnLeft(column);
    graph::getImage(x0 - 3, S.MenuTop - 1, x0 + S.MenuWidth, S.MenuTop + n * S.LineHeight + 3,
                    S.MenuBackground);
    for (int s = 1; s >= 0; --s) {
        graph::setFillStyle(graph::kSolidFill,
                            s ? kBuild.colours.menuShadow : kBuild.colours.menuBox);
        graph::bar(x0 - 3 * s, S.MenuTop - 1 + 2 * s, x0 + S.MenuWidth - 3 * s,
                   S.MenuTop + 1 + 2 * s + n * S.LineHeight);
    }
    graph::setColor(0);
    graph::setLineStyle(graph::kSolidLn, 0, graph::kNormWidth);
    graph::rectangle(x0, S.MenuTop - 1, x0 + S.MenuWidth, S.MenuTop + 1 + n * S.LineHeight);
    for (int k = 1; k <= n; ++k) {
        graph::outTextXY(column * S.MenuWidth + 3 * S.CharWidth,
                         S.MenuTop + k * S.LineHeight - S.LabelOffset, S.MenuTexts[column][k]);
        if (!ItemAvailable(column, k)) GreyItem(column, k);
    }
}

}  // namespace

void InitMenuTable() {
    for (int c = 0; c < kMenuColumns; ++c)
        for (int r = 1; r <= kMenuRows; ++r) S.MenuTexts[c][r] = kInitialTexts[c][r - 1];
    S.ItemCounts = {kBuild.menuItemsColumn0, 5, 4, 3};
}

bool ItemAvailable(int column, int item) {
    const zb::IconEntry entry = EntryOf(S.SelectedIcon > 0 ? S.SelectedIcon : 0);
    switch (kItemRules[column][item - 1]) {
        case 1:
            return S.SelectedIcon > 0;
        case 2:
            return S.SelectedIcon <= 0;
        case 3:
            return S.SelectedIcon > 0 && entry.access != 0;
        case 4:
            return S.SelectedIcon > 0 && entry.type != 0 && entry.type != 'S';
        default:
            return true;
    }
}

void OpenMenuAtPointer() {
    if (S.PointerY < S.RowGap) S.PointerY = S.RowGap + S.CharHeight;
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kLeftText, graph::kBottomText);
    S.MenuColumn = S.PointerX / S.MenuWidth;
    // The sprite stays hidden while a pull-down is open.
    HidePointer();
    if (S.MenuOpen && S.MenuColumn > 3) CloseMenu();
    if (S.MenuColumn >= kMenuColumns) return;
    // The pointer may just have been pushed back below the bar: the highlight follows it
    // (quirk pulldown-follows-pointer).
    if (S.MenuShown[S.MenuColumn]) return TrackMenu();
    CloseMenu();
    S.MenuShown[S.MenuColumn] = true;
    S.MenuOpen = true;
    DrawPullDown(S.MenuColumn);
    TrackMenu();
}

void TrackMenu() {
    if (S.MenuOpen && S.PointerX / S.MenuWidth != S.MenuColumn) {
        CloseMenu();
        ShowPointer();
        return;
    }
    S.MenuColumn = S.PointerX / S.MenuWidth;
    if (S.MenuColumn >= kMenuColumns) {
        S.MenuItem = 0;
        return;
    }
    const int n = S.ItemCounts[S.MenuColumn];
    if (S.PointerY >= S.MenuTop + n * S.LineHeight) {
        CloseMenu();
        ShowPointer();
        return;
    }
    const int y0 = S.MenuTop + ((S.PointerY - S.MenuTop) / S.LineHeight) * S.LineHeight;
    if (y0 == S.MenuHighlightY) return;
    const int x = BarLeft(S.MenuColumn);
    if (S.MenuItem > 0) graph::putImage(x, S.MenuHighlightY, S.MenuBarSave, graph::kCopyPut);
    graph::getImage(x, y0, (S.MenuColumn + 1) * S.MenuWidth + 2 * S.CharWidth - 1,
                    y0 + S.LineHeight, S.MenuBarSave);
    graph::putImage(x, y0, S.MenuBarSave, graph::kNotPut);
    S.MenuHighlightY = y0;
    S.MenuItem = (S.PointerY - S.MenuTop) / S.LineHeight + 1;
}

void CloseMenu() {
    for (int c = 0; c < kMenuColumns; ++c) {
        if (!S.MenuShown[c]) continue;
        S.MenuShown[c] = false;
        graph::putImage(S.MenuLeft - 3 + c * S.MenuWidth, S.MenuTop - 1, S.MenuBackground,
                        graph::kCopyPut);
    }
    S.MenuOpen = false;
    S.MenuItem = 0;
    S.MenuHighlightY = 0;
}

void ReopenMenu() {
    CloseMenu();
    S.MenuOpen = true;
    OpenMenuAtPointer();
}

}  // namespace shell
