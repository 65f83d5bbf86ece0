// The pictures the shell keeps: the standard icon pictures, the pointer, the logo, and the
// mask that dims menu items. Files come from the installation; a missing file gets a plain
// picture of the shell's own so that the screen still works.
#pragma once

#include <functional>

#include "shell/shell_state.h"

namespace shell {

// An image block of `width` x `height` pixels in the layout of the screen in use, each pixel's
// colour given by `colourAt(x, y)`.
ImageBuffer MakeBlock(int width, int height, const std::function<int(int, int)>& colourAt);

void LoadPictures();

}  // namespace shell
