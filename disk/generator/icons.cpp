// The application and sub-menu pictures and the pointer.
//
// The shell writes up to three label lines in dark text over the middle of a standard picture
// (rows from the top of the picture down to its last row or two), so each picture is a light
// plate with its mark in the rows the labels leave free: the application a window with a title
// bar, the sub-menu a folder with a tab; where no row is free above the labels (CGA), the
// application is a plain plate and the sub-menu the top page of a stack (quirk standard-pictures).
#include <algorithm>

#include "disk/generator/canvas.h"
#include "disk/generator/pictures.h"
#include "platform/graphics/graph.h"

namespace disk {
namespace {

// Rows of a title bar or a tab: the room above the labels less the outline above it and one
// face row under it.
int MarkRows(const DiskDisplay& d) {
    return d.topRoom - 2;
}

// A plate with its outline; `raised` draws the right edge thick (a stack has its sheets there).
void Plate(const DiskDisplay& d, int left, int top, int right, int bottom, int face,
           bool raised = true) {
    Box(left, top, right, bottom, face);
    Frame(left, top, right, bottom, d.ink);
    if (raised) Box(right - d.edgeRight + 1, top, right, bottom, d.ink);
    Box(left, bottom - d.edgeBottom + 1, right, bottom, d.ink);
}

// Two more sheets behind the plate, each two pixels further right and one row lower at the
// top: the page edges of a stack, which read on a two-colour screen where a folder's tab has no
// room.
void SheetsBehind(const DiskDisplay& d, int right, int bottom) {
    for (int k = 2; k >= 1; --k) {
        Box(2 * k, k, right + 2 * k, bottom, d.subFace);
        Frame(2 * k, k, right + 2 * k, bottom, d.ink);
    }
}

}  // namespace

void DrawApplication(const DiskDisplay& d, int width, int height) {
    Plate(d, 0, 0, width - 1, height - 1, d.appFace);
    if (MarkRows(d) < 1) return;
    Box(1, 1, width - 1 - d.edgeRight, MarkRows(d), d.accent);
    // The window's close box at the left of its title bar.
    Box(3, 1, 6, MarkRows(d), d.appFace);
}

void DrawSubMenu(const DiskDisplay& d, int width, int height) {
    Background(d, 0, 0, width - 1, height - 1);
    if (MarkRows(d) < 1) {
        const int right = width - 5, bottom = height - 1;
        SheetsBehind(d, right, bottom);
        Plate(d, 0, 0, right, bottom, d.subFace, false);
        return;
    }
    // A folder: the body, and over its left third the tab with a slanted right end, open into
    // the body.
    const int tabBottom = MarkRows(d) + 1;  // the body's top outline
    const int tabRight = width / 3;
    Plate(d, 0, tabBottom, width - 1, height - 1, d.subFace);
    for (int y = 0; y < tabBottom; ++y) {
        const int end = tabRight - (tabBottom - 1 - y);
        Box(0, y, end, y, d.ink);
        if (y > 0) Box(1, y, end - 1, y, d.subFace);
    }
    Box(1, tabBottom, tabRight - 1, tabBottom, d.subFace);
}

void DrawPointer(const DiskDisplay& d, int width, int height) {
    // An arrow with its tip at the top-left corner (the pointer's position): outline 'o',
    // inside '#'.
    static constexpr const char* kArrow[11] = {
        "o          ", "oo         ", "o#o        ", "o##o       ", "o###o      ", "o####o     ",
        "o#####o    ", "o##oooo    ", "o#o#o      ", "oo o#o     ", "    oo     ",
    };
    graph::setBkColor(0);
    graph::clearViewPort();
    for (int y = 0; y < std::min(height, 11); ++y)
        for (int x = 0; x < std::min(width, 11); ++x) {
            const char c = kArrow[y][x];
            if (c == ' ') continue;
            if (!d.dither) {
                // Put with exclusive-or: the inside inverts what it covers (dark grey on the
                // light grey screen, black on white), the outline lights the grey screen.
                graph::putPixel(x, y, c == '#' ? 15 : 8);
                continue;
            }
            // On the dither an inverted shape would look like the dither again. The bits
            // follow the dither instead, so the inside comes out solid black and the outline
            // solid white where the pointer starts (at an odd x + y), and the reverse one
            // pixel off; on a white plate the arrow shows grey.
            // Our choice (quirk xor-pointer).
            const bool odd = (x + y) % 2 != 0;
            graph::putPixel(x, y, (c == '#') == odd ? 1 : 0);
        }
}

}  // namespace disk
