// The menu's installation in drive C's folder: made on first use, its programs renewed only
// when they are not this build's or package's, the host programs brought up to date only when
// the machine's application folders changed. Each install and refresh is made in a staging
// folder beside the menu and put in place whole, or not at all.
#pragma once

#include <string>

#include "desktop/launcher/settings.h"

namespace launcher {

// Where the launcher finds the suite, from its own folder.
struct Layout {
    std::string programs;      // the programs (zbcmd, zbwindow, zbinst, ...)
    std::string disk;          // the distribution disk (drive A: of ZBINST)
    std::string make_install;  // the script that runs ZBINST with its questions answered
};
Layout findLayout();

// Under the start lock: removes what killed starts left, then installs or refreshes the menu
// and the host programs as needed. `may_refresh` is false while another session of this
// launcher runs on the menu (its folder is not swapped under it). Fails (exit 1) with what is
// missing and why when the installation is not whole.
void prepareInstallation(const Settings& settings, const Layout& layout, bool may_refresh);

// The staging folders of starts that were killed: removed once nothing works in them.
void removeDeadStaging(const std::string& drive_c);

}  // namespace launcher
