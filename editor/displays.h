// The editor's constants per display: graphics mode, colours, the differences of the layout
// formulas, the menu titles, the text limits and the logo geometry. Everything that differs
// between G, H, E and V is in this one table.
#pragma once

#include "common/display.h"
#include "common/picture.h"

namespace editor {

struct EditorDisplay {
    char letter;
    int driver, mode;  // the graphics library's driver and mode numbers
    int highlightColour, shadowColour, panelColour;
    bool colourDisplay;                // 16 colours; otherwise two colours on the checkerboard
    int textDrop;                      // taken off the baselines of menu entries and icon labels
    const char* titles;                // the menu bar's one string
    int titleYSy, titleYAdd;           // title line centred on titleYSy*sy + titleYAdd
    int menuBarSy;                     // the menu bar ends at menuBarSy*sy
    int backgroundTopAdd;              // the background starts at uy + this
    int itemHeightSy, lineHeightSy;    // itemHeight, lineHeight in units of sy
    int panelYLessSy, panelYLessUy;    // panelY = 13*uy - these
    int panelHUy;                      // panelH in units of uy
    int pictureYUy;                    // picture at (6*ux, pictureYUy*uy)
    int iconGridXUx, iconGridYUy;      // grid at (maxX div 2 - gx*ux, gy*uy)
    int cursorGridXUx, cursorGridYUy;  // the same for the pointer picture
    int swatchesPerRow;                // palette: two rows of this many swatches
    bool paletteCentred;               // paletteX = maxX div 2 - ux; else 3*ux
    bool spacedLabels;                 // two-part panel labels get a blank before char 9
    int sampleSy;                      // sampleY = panelY + panelH - uy - sampleSy*sy
    int shiftStep;                     // Shift Image step in pixels
    int maxTextSize[3];                // per text style
};

extern const EditorDisplay kEditorDisplays[4];
const EditorDisplay* findEditorDisplay(char letter);

// Units the layout derives from the screen size (integer division truncating).
struct Units {
    int ux, uy, sx, sy;
};

// Picture size and the places of picture, grid and palette of a logo shape.
struct LogoGeometry {
    int width, height;
    int pictureX, pictureY;
    int gridX, gridY;
    int paletteX, paletteY;
};
LogoGeometry logoGeometry(const EditorDisplay& display, zb::LogoShape shape, const Units& u,
                          int maxX, int panelX);

}  // namespace editor
