// The "Host programs" sub-menu of an installation, brought in line with a plan of icons
// through ZBADD and ZBDEL, which keep the menu database whole after every step.
#pragma once

#include <string>
#include <vector>

#include "tools/zbapps/zbapps.h"

namespace zbapps {

struct Outcome {
    int added = 0, removed = 0, kept = 0, pictures = 0;
    std::vector<LeftOut> leftOut;    // what did not fit, besides the plan's own
    std::vector<LeftOut> noPicture;  // icons whose file could not be drawn: the standard picture
    bool subMenuMade = false;
};

// Runs in the installation directory (the current DOS directory). False with `error` set when
// the installation cannot be read or changed; what was done up to then stays recorded.
bool updateHostMenu(const Plan& plan, Outcome& outcome, std::string& error);

// The display letter the installation's ZB.BAT starts the shell with ("zb_c E"); 0 when none.
char installationDisplay();

}  // namespace zbapps
