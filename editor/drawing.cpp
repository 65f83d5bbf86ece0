// The drawing tools: the square brush in the two buttons' colours, the palette, the grid that
// shows the picture three times larger, and the Draw and Options entries that change the
// whole picture. The picture at actual size on the screen is the master; every change is
// made there and the grid squares it touched are repainted from it (quirk painting-on-screen).
#include <algorithm>
#include <vector>

#include "editor/editor.h"
#include "platform/bios/bios.h"
#include "platform/graphics/graph.h"

namespace editor {
namespace {

void fillSquare(int i, int j, int colour) {
    fillSolid(S.gridX + 3 * i, S.gridY + 3 * j, S.gridX + 3 * i + 2, S.gridY + 3 * j + 2, colour);
}

}  // namespace

void refreshGrid(int i0, int j0, int i1, int j1) {
    i0 = std::max(i0, 0);
    j0 = std::max(j0, 0);
    i1 = std::min(i1, S.pictureW - 1);
    j1 = std::min(j1, S.pictureH - 1);
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
            fillSquare(i, j, graph::getPixel(S.pictureX + i, S.pictureY + j));
}

void refreshWholeGrid() {
    refreshGrid(0, 0, S.pictureW - 1, S.pictureH - 1);
}

void paint(int colour) {
    erasePointer();
    // Truncating division: a pointer just left of or above the grid's first square still
    // paints it, as the grid test lets the brush outline overlap the grid.
    // As the system had it (quirk grid-edge-paints).
    const int i = (S.pointerX + 1 - S.gridX) / 3;
    const int j = (S.pointerY - 1 - S.gridY) / 3;
    const int n = S.brushSize / 3;
    // The brush's n x n pixels, those outside the picture dropped in picture and grid alike.
    const int i0 = std::max(i, 0), i1 = std::min(i + n - 1, S.pictureW - 1);
    const int j0 = std::max(j - n + 1, 0), j1 = std::min(j, S.pictureH - 1);
    for (int y = j0; y <= j1; ++y)
        for (int x = i0; x <= i1; ++x) {
            graph::putPixel(S.pictureX + x, S.pictureY + y, colour);
            fillSquare(x, y, colour);
        }
    drawPointer();
}

bool overPalette() {
    const int c = S.display->swatchesPerRow;
    return S.paletteX < S.pointerX && S.pointerX < S.paletteX + c * S.ux &&
           S.paletteY < S.pointerY && S.pointerY < S.paletteY + 2 * S.uy;
}

void pickColour(int button) {
    const int r = (S.pointerY - S.paletteY) / S.uy;
    const int k = (S.pointerX - S.paletteX) / S.ux;
    const int colour = r * S.display->swatchesPerRow + k;
    if (button == 1) S.leftColour = colour;
    if (button == 2) S.rightColour = colour;
    erasePointer();
    drawColourBoxes();
    drawSample();
    drawBrushIndicator();
    drawPointer();
}

void drawPalette() {
    const int c = S.display->swatchesPerRow;
    const int x = S.paletteX, y = S.paletteY, ux = S.ux, uy = S.uy;
    fillSolid(x - 3, y + 2, x + c * ux - 3, y + 2 * uy + 2, S.display->shadowColour);
    fillSolid(x, y, x + c * ux, y + 2 * uy, 0);
    for (int r = 0; r < 2; ++r)
        for (int k = 0; k < c; ++k)
            fillSolid(x + k * ux + 1, y + r * uy + 1, x + (k + 1) * ux - 1, y + (r + 1) * uy - 1,
                      r * c + k);
}

void setDrawMode() {
    S.textMode = false;
    drawModeValue();
}

void brushSmaller() {
    if (S.brushSize > 3) {
        S.brushSize -= 3;
        S.pointerY -= 3;
    }
    drawBrushIndicator();
}

void brushLarger() {
    if (S.brushSize < S.uy) {
        S.brushSize += 3;
        S.pointerY += 3;
    }
    drawBrushIndicator();
}

// A cleared picture is the background fill, which Save writes (quirk empty-icon-fill).
void clearPicture() {
    closeMenus();
    int right = 0, bottom = 0;
    gridCorner(right, bottom);
    fillSolid(S.gridX, S.gridY, right, bottom, 0);
    // This rectangle covers every picture size of the display.
    fillBackground(S.pictureX, S.pictureY, S.pictureX + 8 * S.ux - S.sx, S.pictureY + 5 * S.uy);
    capturePicture();
    refreshWholeGrid();
    reopenMenu();
}

void shiftImage() {
    const char first = bios::readKey();
    if (first != 0) return;
    const uint8_t scan = static_cast<uint8_t>(bios::readKey());
    const int d = S.display->shiftStep;
    int fromX = S.pictureX, fromY = S.pictureY;
    switch (scan) {
        case bios::scan::kRight:
            fromX -= d;
            break;
        case bios::scan::kLeft:
            fromX += d;
            break;
        case bios::scan::kUp:
            fromY += d;
            break;
        case bios::scan::kDown:
            fromY -= d;
            break;
        default:
            return;
    }
    // What comes in is the screen next to the picture: the background around it. The moved
    // picture fills the picture buffer, as every capture does.
    graph::putImage(S.pictureX, S.pictureY, captureIntoBuffer(fromX, fromY), graph::kCopyPut);
    closeMenus();
    refreshWholeGrid();
    reopenMenu();
}

// As the system had it (quirk swap-and-shift).
void swapColours() {
    if (S.display->colourDisplay) {
        for (int j = 0; j < S.pictureH; ++j)
            for (int i = 0; i < S.pictureW; ++i)
                if (graph::getPixel(S.pictureX + i, S.pictureY + j) == S.leftColour) {
                    graph::putPixel(S.pictureX + i, S.pictureY + j, S.rightColour);
                    fillSquare(i, j, S.rightColour);
                }
    }
    closeMenus();
    reopenMenu();
}

}  // namespace editor
