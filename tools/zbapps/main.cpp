// ZBAPPS: puts the machine's applications (its XDG desktop entries) into the "Host programs"
// sub-menu of the installation in the current directory, through ZBADD and ZBDEL.
//
//   zbapps [--quiet]        update the sub-menu; a second run changes only what changed
//
// Exit code 0 done (entries left out included), 1 when the installation could not be read or
// changed, 2 for a bad argument.
#include <iostream>
#include <string>

#include "common/page_file.h"
#include "platform/desktop/desktop.h"
#include "platform/dos/dos.h"
#include "tools/zbapps/menu.h"
#include "tools/zbapps/picture.h"
#include "tools/zbapps/zbapps.h"

namespace {

constexpr const char* kUsage =
    "Usage: zbapps [--quiet]\n"
    "Puts the applications of this machine (its XDG desktop entries) into the \"Host\n"
    "programs\" sub-menu of the ZENOBAR installation in the current directory, as resident\n"
    "icons added through ZBADD; a second run updates them instead of adding them again.\n"
    "\n"
    "      --quiet    print nothing but errors\n"
    "      --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 the installation could not be read or changed, 2 a bad\n"
    "argument. See zbapps(1).\n";

void say(bool quiet, const std::string& line) {
    if (!quiet) std::cout << line << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    bool quiet = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (a == "--version") {
            std::cout << "zbapps (ZENOBAR) " ZB_VERSION "\n";
            return 0;
        }
        if (a != "--quiet") {
            std::cerr << "zbapps: unrecognized argument '" << a << "'\n"
                      << "Try 'zbapps --help' for more information.\n";
            return 2;
        }
        quiet = true;
    }
    dos::init(argc, argv, "ZBAPPS");
    for (const char* file : {"ZB.BAT", "ZBFREE.DAT", "ZB01.DAT", "ZBADD.EXE", "ZBDEL.EXE"})
        if (!dos::exists(file)) {
            std::cerr << "zbapps: no " << file << " in " << dos::currentDir()
                      << ": run it in a ZENOBAR installation directory\n";
            dos::halt(1);
        }
    const char display = zbapps::installationDisplay();
    const desktop::Applications apps = desktop::findApplications();
    for (const desktop::Problem& p : apps.problems)
        say(quiet, "zbapps: " + p.file + ": " + p.message);
    const zbapps::Plan plan = zbapps::planIcons(apps, zbapps::pictureIconSide(display));
    for (const zbapps::LeftOut& l : plan.leftOut)
        say(quiet, "zbapps: " + l.desktopId + " left out: " + l.reason);

    zbapps::Outcome outcome;
    std::string error;
    const bool ok = zbapps::updateHostMenu(plan, outcome, error);
    for (const zbapps::LeftOut& l : outcome.noPicture)
        say(quiet, "zbapps: " + l.desktopId + " shows the standard picture: " + l.reason);
    if (!outcome.leftOut.empty())
        say(quiet, "zbapps: " + std::to_string(outcome.leftOut.size()) +
                       " programs left out: " + outcome.leftOut.front().reason);
    say(quiet, std::string(outcome.subMenuMade ? "Made the Host programs sub-menu. " : "") +
                   "Host programs: " + std::to_string(outcome.added) + " added, " +
                   std::to_string(outcome.removed) + " removed, " + std::to_string(outcome.kept) +
                   " kept, " + std::to_string(plan.leftOut.size() + outcome.leftOut.size()) +
                   " left out.");
    if (!ok) {
        std::cerr << "zbapps: " << error << "\n";
        dos::halt(1);
    }
    dos::halt(0);
}
