// ZBAPPS: the host's applications as resident icons of the "Host programs" sub-menu.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/desktop/desktop.h"

namespace zbapps {

// The longest command line an icon can have: the shell reads ZB.CMD lines cut to 50
// characters, and ZBADD puts "&" in front.
constexpr size_t kLongestCommand = 49;

// One application as an icon: what ZBADD gets in ZB.TMP and what the page shows.
struct HostIcon {
    std::string desktopId;
    std::string command;                // the one command line
    std::array<std::string, 3> labels;  // three lines of at most 10 characters
    std::string iconFile;               // the host icon for the custom picture, or ""
    // What the picture's one line may say, the first that fits its width winning: the name,
    // without its parenthesised tail, the generic name (then the labels themselves).
    std::vector<std::string> captions;
};

struct LeftOut {
    std::string desktopId;
    std::string reason;
};

struct Plan {
    std::vector<HostIcon> icons;  // in label order
    std::vector<LeftOut> leftOut;
};

// The icons of the applications, each with its command written for the command processor.
Plan planIcons(const desktop::Applications& apps, int iconSize_px);

// The name in three lines of at most 10 characters: words kept whole where they fit, longer
// ones cut; what does not fit in three lines is dropped. `whole`, when given, tells whether
// every word got in uncut.
std::array<std::string, 3> wrapLabel(const std::string& name, bool* whole = nullptr);

// "ImageMagick (color depth=q16)" without its parenthesised tail: "ImageMagick".
std::string withoutTail(const std::string& name);

// The labels of an application: its name where all of its words fit whole, else the name
// without its parenthesised tail where that fits, else the generic name where that fits, else
// the name (without the tail) with words cut.
std::array<std::string, 3> shortLabel(const std::string& name, const std::string& genericName);

// How start is to run a program: in `folder` when it is not "", with the desktop told of the
// start when `announce` (and of the window class it is to look for, where given).
struct StartOptions {
    std::string folder;
    bool announce = false;
    std::string windowClass;
};

// The command processor's line that starts an argument vector beside the menu: "start", "/D"
// and the folder, "/N" or "/N:CLASS", the program and its arguments, each in double quotes
// when it holds a blank or the signs < > | (the program also when it would read as a switch).
// False with `reason` when the vector cannot be written so: a double quote or a percent sign
// in a word, or a line longer than kLongestCommand.
bool commandLine(const std::vector<std::string>& argv, const StartOptions& options,
                 std::string& line, std::string& reason);

}  // namespace zbapps
