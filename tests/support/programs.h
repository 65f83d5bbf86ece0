// Making the default installation from a test as a user's first start makes it, for the test
// folders whose fixtures start from it. Header-only, so that any test can use it without
// linking anything.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// The shell command that makes the default installation with disk/make_install.sh on the
// drive folder `drive` (`args`: the display letter, and any options), without redirection.
inline std::string makeInstallCommand(const std::filesystem::path& drive, const std::string& args) {
    return "ZB_BUILD_DIR='" + std::string(ZB_BIN_DIR) + "/..' '" + ZB_SOURCE_DIR +
           "/disk/make_install.sh' '" + drive.string() + "' " + args;
}

}  // namespace test_support
