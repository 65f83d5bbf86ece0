// The four displays the distribution disk carries pictures for, and how each one draws them:
// the graphics mode, the colours of the system on it and the room its label lines leave.
#pragma once

namespace disk {

struct DiskDisplay {
    char letter;  // G, H, E, V: the letter in the picture file names
    int driver, mode;
    // The two-colour screens have the 0xAA/0x55 dither as their background; the 16-colour
    // screens a solid light grey.
    bool dither;
    int background;
    int appFace, subFace;  // faces of the standard pictures, under dark label text
    int ink;               // outlines and lettering
    int shadow;            // the logo's drop shadow
    int accent;            // title bar of the application picture, a tile of the logo's emblem
    // The plates' right and bottom edges are drawn this thick, which lifts them off the
    // screen; the bottom only where the label lines leave a row to spare.
    int edgeRight, edgeBottom;
    // Rows above the top of the first label line's letters: a title bar or folder tab fits
    // there only when there are at least three of them.
    int topRoom;
    // The logo's lettering: triplex size, and whether a small-font subtitle fits under it.
    int logoTextSize;
    bool logoSubtitle;
};

extern const DiskDisplay kDiskDisplays[4];

}  // namespace disk
