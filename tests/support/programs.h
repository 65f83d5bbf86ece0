// The default installation as a test expects it: the command that makes it as a user's first
// start does, and the start-up batch file the installer writes. Header-only, so that any test
// can use it without linking anything.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// The shell command that makes the default installation with disk/make_install.sh on the
// drive folder `drive` (`args`: the display letter, and any options), without redirection.
inline std::string makeInstallCommand(const std::filesystem::path& drive, const std::string& args) {
    return "ZB_BUILD_DIR='" + std::string(ZB_BIN_DIR) + "/..' '" + ZB_SOURCE_DIR +
           "/disk/make_install.sh' '" + drive.string() + "' " + args;
}

// The program stub under which the suite's program `program` (its build name, "zbadd") is
// on the disk and in an installation.
inline std::string programStub(const std::string& program) {
    return "ZENOBAR PROGRAM " + program + "\r\n";
}

// The shell build's command line for display `display` in ZB.BAT: "zb_g G", "zb_h H", "zb_c E".
inline std::string shellCommand(char display) {
    return std::string(display == 'G' ? "zb_g " : display == 'H' ? "zb_h " : "zb_c ") + display;
}

// The installer's ZB.BAT for an installation in `dir` on `drive`: the loop and the logo
// editor's section.
inline std::vector<std::string> installerBatchLines(char display, const std::string& drive = "C:",
                                                    const std::string& dir = "\\ZB") {
    return {":top",
            "echo off",
            "cls",
            drive,
            "cd " + dir,
            shellCommand(display),
            "if errorlevel 255 goto ZBFF",
            "if errorlevel 1 goto ZB01",
            "goto ZBFF",
            ":ZB01",
            "cd " + dir,
            "zbedit " + std::string(1, display),
            "goto top",
            ":ZBFF",
            "cd \\"};
}

}  // namespace test_support
