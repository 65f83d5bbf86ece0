#include "editor/displays.h"

namespace editor {

// clang-format off
// The layout's values, from which the positions follow by formula (quirk editor-layout-formulas).
const EditorDisplay kEditorDisplays[4] = {
    // letter driver mode  hi sh pn colour drop
    {'G', 1, 4,   1, 0, 1, false, 0, " File       Draw       Text       Options     Quit", 4, 1,
     8, 1, 9, 6, 2, 1, 10, 16, 3, 2, 2, 3, 1, true, false, 9, 2, {2, 4, 9}},
    {'H', 7, 0,   1, 0, 1, false, 0, "  File        Draw         Text        Options       Quit", 4, -1,
     6, -1, 5, 5, 0, 0, 9, 18, 2, 5, 2, 7, 1, true, true, 5, 2, {3, 4, 9}},
    {'E', 3, 1,   14, 8, 7, true, 0, " File       Draw       Text       Options     Quit", 3, 0,
     6, -1, 5, 5, 0, 0, 9, 18, 3, 5, 3, 7, 8, false, false, 3, 1, {3, 5, 10}},
    {'V', 9, 2,   14, 8, 7, true, 2, " File       Draw       Text       Options     Quit", 3, 0,
     6, -1, 5, 5, 0, 0, 9, 18, 3, 5, 3, 7, 8, false, false, 3, 1, {3, 5, 10}},
};
// clang-format on

const EditorDisplay* findEditorDisplay(char letter) {
    for (const EditorDisplay& display : kEditorDisplays)
        if (display.letter == letter) return &display;
    return nullptr;
}

LogoGeometry logoGeometry(const EditorDisplay& display, zb::LogoShape shape, const Units& u,
                          int maxX, int panelX) {
    const bool tall = shape == zb::LogoShape::kTall;
    const int ux = u.ux, uy = u.uy, sx = u.sx, sy = u.sy;
    // clang-format off
    // Width and height are the tables' W - 1 and H - 1, plus one.
    //                        width                 height                picture x, y                       grid x, y                     palette x, y
    switch (display.letter) {
        case 'G':
            if (tall) return {4 * ux + 2 * sx + 1,  4 * uy + 5 * sy,      4 * ux,     16 * uy + 8 * sy,      4 * sx,      2 * uy + uy / 2, panelX + ux,     6 * uy};
            return {6 * ux + ux / 2 + 1,            3 * uy,               3 * ux - 1, 17 * uy - 1,           3 * sx + ux, 2 * uy,          maxX / 2 - ux,   13 * uy + 2 * sy};
        case 'H':
            if (tall) return {4 * ux - 6 * sx + 1,  4 * uy - 2 * sy - 2,  4 * ux,     18 * uy,               3 * sx + ux, 3 * uy,          panelX,          6 * uy};
            return {6 * ux + ux / 2 + 6,            2 * uy - 2,           3 * ux - 1, 19 * uy,               3 * sx + ux, 6 * uy,          maxX / 2 - ux,   13 * uy + 2 * sy};
        case 'E':
            if (tall) return {4 * ux - 6 * sx + 1,  4 * uy - sy,          4 * ux,     18 * uy - uy / 2,      ux,          3 * uy,          panelX - 6 * sx, 6 * uy};
            return {7 * ux + 4,                     2 * uy - 1,           3 * ux,     19 * uy,               3 * sx,      6 * uy,          3 * ux,          13 * uy + 2 * sy};
        default:  // V
            if (tall) return {4 * ux - 6 * sx + 1,  4 * uy - sy + 1,      4 * ux,     18 * uy - uy / 2,      ux,          3 * uy,          panelX - 6 * sx, 6 * uy};
            return {7 * ux + 4,                     2 * uy - 1,           3 * ux,     19 * uy,               3 * sx,      6 * uy,          3 * ux,          13 * uy + 2 * sy};
    }
    // clang-format on
}

}  // namespace editor
