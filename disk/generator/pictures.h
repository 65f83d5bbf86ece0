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
