// The application icon of the desktop (the hicolor theme's zenobar.png): the logo's emblem of
// four icon tiles, drawn at each size in the system's 16 colours.
#pragma once

#include <string>

namespace disk {

constexpr int kAppIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Writes `folder`/NxN/apps/zenobar.png for every size (the folders must exist). False with
// `error` set when a file cannot be written.
bool WriteAppIcons(const std::string& folder, std::string& error);

}  // namespace disk
