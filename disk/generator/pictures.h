// The standard pictures of the distribution disk, drawn at the origin of the page for one
// display: the application and sub-menu pictures (plates that leave room for the shell's label
// lines), the pointer and the wide logo.
#pragma once

#include "disk/generator/disk_displays.h"

namespace disk {

void DrawApplication(const DiskDisplay& display, int width, int height);
void DrawSubMenu(const DiskDisplay& display, int width, int height);
void DrawPointer(const DiskDisplay& display, int width, int height);
void DrawLogo(const DiskDisplay& display, int width, int height);

}  // namespace disk

namespace disk {

// The icon library: ready pictures that ZBEDIT's Copy Icon offers as starting points, each
// saved as {name}{D}.ICN. The names are no icon ids (no type letter and code), so a library
// picture never stands in for an icon's own.
struct LibraryIcon {
    const char* name;  // three characters
    void (*draw)(const DiskDisplay& display, int width, int height);
};
extern const LibraryIcon kLibraryIcons[6];

}  // namespace disk
