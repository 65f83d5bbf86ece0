// Snapshots: a page written as an indexed PNG at native size whose pixel values are the colour
// numbers, with the display's palette.
#pragma once

#include <string>

#include "platform/console/console.h"

namespace console {

// Writes `page` to `path` (through a temporary beside it, renamed when complete). False with
// `error` set when the file cannot be written.
bool writeSnapshot(const std::string& path, const Screen& page, std::string& error);

}  // namespace console
