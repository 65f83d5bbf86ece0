// Drawing the disk's pictures: each is drawn at the origin of an offscreen page and captured
// as a picture file. At the origin the dither has the phase the shell keeps pictures in on the
// two-colour screens (a picture's top-left pixel falls on a lit dither pixel), so a
// background drawn here matches the screen's wherever the shell puts the picture.
#pragma once

#include <string>

#include "disk/generator/disk_displays.h"

namespace disk {

// Starts the display's mode on pages that are never shown.
void StartDisplay(const DiskDisplay& display);
// Clears the picture area to the screen's background (dither or solid).
void Background(const DiskDisplay& display, int left, int top, int right, int bottom);
void Box(int left, int top, int right, int bottom, int colour);    // filled, corners included
void Frame(int left, int top, int right, int bottom, int colour);  // one-pixel outline
// Captures the picture at the origin, `width` x `height`, into the file `name`; a failed
// write ends the generator with the run-time error report.
void Save(const std::string& name, int width, int height);

}  // namespace disk
