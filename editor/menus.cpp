// The drop-down menus of the menu bar: opened by moving the pointer onto a title, the entry
// under the pointer highlighted, a left click carrying it out once.
#include "editor/editor.h"
#include "platform/graphics/graph.h"

namespace editor {
namespace {

int columnLeft(int k) {
    return k * S.menuPitch + S.menuX0 - 3;
}

void restoreBand() {
    if (S.bandTop < 0) return;
    graph::putImage(S.menuIndex * S.menuPitch + 2 * S.sx + 1, S.bandTop, S.bandBackground,
                    graph::kCopyPut);
    S.bandTop = -1;
}

}  // namespace

void openMenu(int k) {
    if (S.pointerY - S.brushSize < S.uy) S.pointerY = S.uy + S.sy + S.brushSize;
    graph::setTextStyle(graph::kDefaultFont, graph::kHorizDir, 1);
    graph::setTextJustify(graph::kLeftText, graph::kBottomText);
    if (!S.menuOpen) erasePointer();
    if (S.menuShown[k]) return;
    closeMenus();
    S.menuShown[k] = true;
    S.menuOpen = true;
    S.menuIndex = k;
    const int n = S.menuCount[k];
    graph::getImage(columnLeft(k), S.menuY0 - 1, (k + 1) * S.menuPitch + S.menuX0,
                    S.menuY0 + 5 * S.itemHeight + 3, S.menuBackground);
    fillSolid(columnLeft(k), S.menuY0 + 1, (k + 1) * S.menuPitch + S.menuX0 - 3,
              S.menuY0 + n * S.itemHeight + 3, S.display->shadowColour);
    const int left = k * S.menuPitch + S.menuX0, right = (k + 1) * S.menuPitch + S.menuX0;
    const int bottom = S.menuY0 + n * S.itemHeight + 1;
    fillSolid(left, S.menuY0 - 1, right, bottom, S.display->highlightColour);
    graph::setWriteMode(graph::kCopyPut);
    graph::setLineStyle(graph::kSolidLn, 0, graph::kNormWidth);
    graph::setColor(0);
    graph::rectangle(left, S.menuY0 - 1, right, bottom);
    for (int i = 1; i <= n; ++i)
        graph::outTextXY(k * S.menuPitch + 3 * S.sx,
                         S.menuY0 + i * S.itemHeight - S.display->textDrop,
                         S.menuEntries[k][i - 1]);
    trackMenu();
}

void trackMenu() {
    if (S.menuOpen && S.pointerX / S.menuPitch != S.menuIndex) {
        closeMenus();
        return;
    }
    const int k = S.pointerX / S.menuPitch;
    if (k >= 4) {
        S.selectedItem = 0;
        return;
    }
    const int n = S.menuCount[k];
    const int rel = S.pointerY - S.brushSize - S.menuY0;
    if (S.pointerY - S.brushSize >= S.menuY0 + n * S.itemHeight) {
        closeMenus();
        return;
    }
    const int top = (rel / S.itemHeight) * S.itemHeight + S.menuY0;
    if (top == S.bandTop) return;
    restoreBand();
    const int left = k * S.menuPitch + 2 * S.sx + 1;
    graph::getImage(left, top, (k + 1) * S.menuPitch + 2 * S.sx - 1, top + S.itemHeight,
                    S.bandBackground);
    graph::putImage(left, top, S.bandBackground, graph::kNotPut);
    S.bandTop = top;
    S.selectedItem = rel / S.itemHeight + 1;
}

void closeMenus() {
    restoreBand();
    for (int k = 0; k < 4; ++k) {
        if (!S.menuShown[k]) continue;
        graph::putImage(columnLeft(k), S.menuY0 - 1, S.menuBackground, graph::kCopyPut);
        S.menuShown[k] = false;
    }
    savePointerBackground();
    S.menuOpen = false;
    S.selectedItem = 0;
}

void reopenMenu() {
    closeMenus();
    S.menuOpen = true;
    openMenu(S.pointerX / S.menuPitch);
}

// The dispatch table: (menu, entry) to its action and what the drop-down does afterwards.
void runMenuEntry() {
    const int item = S.selectedItem;
    switch (S.menuIndex) {
        case 0:  // File
            switch (item) {
                case 1:
                    clearPicture();
                    break;
                case 2:
                    if (S.editMode == EditMode::Icon)
                        openLibrary();
                    else
                        reloadPicture();
                    break;
                case 3:
                    reloadPicture();
                    break;
                case 4:
                    savePicture();
                    break;
            }
            break;
        case 1:  // Draw
            if (item == 1) setDrawMode();
            if (item == 2) brushSmaller();
            if (item == 3) brushLarger();
            break;
        case 2:  // Text
            if (item == 1) setTextMode();
            if (item == 2) nextTextStyle();
            if (item == 3) toggleShadow();
            if (item == 4) textSmaller();
            if (item == 5) textLarger();
            break;
        case 3: {  // Options
            const int entry = S.editMode == EditMode::Logo ? item : item + 1;
            if (entry == 1) toggleLogoShape();
            if (entry == 2) shiftImage();
            if (entry == 3) swapColours();
            break;
        }
    }
}

}  // namespace editor
