// The XDG data folders, most important first: XDG_DATA_HOME (default ~/.local/share), then each
// folder of XDG_DATA_DIRS (default /usr/local/share:/usr/share). Relative entries are skipped,
// as the XDG base directory rules say.
#pragma once

#include <string>
#include <vector>

namespace desktop {

std::vector<std::string> dataFolders();

}  // namespace desktop
