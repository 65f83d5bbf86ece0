// zenobar: starts the ZENOBAR menu session. On first use it installs the menu into the user's
// data folder (drive C:); later starts renew the program copies there only when they are not
// this suite's, and start the session at once. One session a menu folder: a second start
// brings the running session's window to the front.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "desktop/launcher/install.h"
#include "desktop/launcher/log.h"
#include "desktop/launcher/process.h"
#include "desktop/launcher/session.h"
#include "desktop/launcher/settings.h"
#include "platform/console/config.h"

namespace {

void usage() {
    std::printf(
        "Usage: zenobar [OPTION]...\n"
        "Start the ZENOBAR icon menu in a window. On first use the menu is installed into\n"
        "${XDG_DATA_HOME:-~/.local/share}/zenobar (drive C:, the menu in C:\\ZB); later starts\n"
        "keep the menus as they are. A second start shows the running menu.\n"
        "\n"
        "      --new-session  start another session even when one runs on the menu\n"
        "  -h, --help         show this help and exit\n"
        "  -V, --version      show the version and exit\n"
        "\n"
        "Settings come from the environment (ZB_DRIVE_<letter>, ZB_VIDEO, ZB_SCALE, ZB_WINDOW,\n"
        "ZB_DISPLAY, ZB_HOST_PROGRAMS) or, where it leaves them unset, from\n"
        "${XDG_CONFIG_HOME:-~/.config}/zenobar/zenobar.conf, lines of the form \"key = value\":\n"
        "  drive_<letter> = /absolute/folder   the host folder of a DOS drive (drive_c: the "
        "menu's)\n"
        "  display = G|H|E|V                   the display the first installation is made for\n"
        "  video = window|headless             a window, or a scripted run (with ZB_SCRIPT)\n"
        "  scale = sharp|integer               the page at the window's size, or at whole "
        "multiples\n"
        "  window = auto|wayland|x11           the window's display system (auto: Wayland if "
        "there)\n"
        "  host_programs = yes|no              keep the \"Host programs\" sub-menu up to date\n"
        "\n"
        "Exit status: 0 when the menu was left, 1 when it could not start, 2 for a bad setting.\n"
        "Messages also go to ${XDG_STATE_HOME:-~/.local/state}/zenobar/zenobar.log.\n"
        "See zenobar(1).\n");
}

// Two starts at once take turns at the steps before the session. The lock is not handed to
// the session's programs.
int takeStartLock(const std::string& drive_c) {
    const std::string path = drive_c + "/.zenobar-start.lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) launcher::fail("cannot make " + path + ": " + std::strerror(errno));
    for (int waitedMs = 0; ::flock(fd, LOCK_EX | LOCK_NB) != 0; waitedMs += 20) {
        if (waitedMs >= 120000 || launcher::stopped())
            launcher::fail("another start of zenobar keeps the menu's folder busy");
        ::usleep(20000);
    }
    return fd;
}

void makeFolder(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        ::mkdir(path.substr(0, slash).c_str(), 0755);
        if (slash == std::string::npos) break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool new_session = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            usage();
            return 0;
        }
        if (arg == "-V" || arg == "--version") {
            std::printf("zenobar (ZENOBAR) " ZB_VERSION "\n");
            return 0;
        }
        if (arg == "--new-session") {
            new_session = true;
            continue;
        }
        std::fprintf(stderr, "zenobar: unrecognized argument '%s'\n", arg.c_str());
        std::fprintf(stderr, "Try 'zenobar --help' for more information.\n");
        return 2;
    }
    launcher::catchStops();
    launcher::startLog();
    const launcher::Settings settings = launcher::readSettings();
    if (settings.video.empty() && launcher::env("DISPLAY").empty() &&
        launcher::env("WAYLAND_DISPLAY").empty())
        launcher::fail("there is no display (DISPLAY or WAYLAND_DISPLAY) to open the menu on");
    const std::string& drive_c = settings.drives.at('C');
    makeFolder(drive_c);
    struct stat st {};
    if (::stat(drive_c.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        launcher::fail("cannot make the menu's folder " + drive_c);
    if (::access(drive_c.c_str(), W_OK) != 0)
        launcher::fail("the menu's folder " + drive_c + " is not writable");
    console::config::load();
    launcher::removeDeadSessions();

    // One session a menu: a second start shows the first one's window and is done
    // (quirk one-session).
    launcher::SessionLock session(drive_c);
    if (!new_session && !session.take()) {
        session.raiseRunning();
        return 0;
    }
    const int start_lock = takeStartLock(drive_c);
    // The folder is swapped by a refresh only while no other session of ours runs on it: each
    // session holds this lock shared.
    const std::string busy = drive_c + "/.zenobar-busy.lock";
    const int busy_fd = ::open(busy.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    const bool alone = busy_fd >= 0 && ::flock(busy_fd, LOCK_EX | LOCK_NB) == 0;
    const launcher::Layout layout = launcher::findLayout();
    launcher::prepareInstallation(settings, layout, alone);
    if (busy_fd >= 0) ::flock(busy_fd, LOCK_SH);
    const std::string id = launcher::newSessionId();
    if (!new_session) session.publish(id);
    ::close(start_lock);
    if (launcher::stopped()) return 0;
    return launcher::runMenu(drive_c, layout, id);
}
