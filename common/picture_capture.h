// Capturing a screen rectangle as a picture file (needs the graphics library; the text tools
// do not link this part).
#pragma once

#include <string>

#include "platform/dos/dos.h"

namespace zb {

// Captures the rectangle (inclusive corners) of the active page as an image block and writes
// it as the whole content of `path`. Returns the DOS error; the screen is never changed.
dos::Error writeImageFile(const std::string& path, int left, int top, int right, int bottom);

}  // namespace zb
