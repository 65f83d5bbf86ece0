#include "desktop/launcher/session.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <vector>

#include "desktop/launcher/log.h"
#include "desktop/launcher/process.h"
#include "platform/console/channel/protocol.h"
#include "platform/console/config.h"
#include "platform/console/session.h"

namespace launcher {
namespace {

std::vector<std::string> namesIn(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::strncmp(e->d_name, prefix.c_str(), prefix.size()) == 0)
                names.emplace_back(e->d_name);
        ::closedir(d);
    }
    return names;
}

// Whether the process of an id "<pid>-<ms>" has gone (an id of another form is never judged).
bool deadId(const std::string& id) {
    const size_t dash = id.find('-');
    if (dash == 0 || dash == std::string::npos || dash > 9) return false;
    for (size_t i = 0; i < dash; ++i)
        if (!std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    return ::kill(static_cast<pid_t>(std::stol(id.substr(0, dash))), 0) != 0 && errno == ESRCH;
}

bool lockFree(const std::string& lock) {
    const int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return true;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

}  // namespace

SessionLock::SessionLock(const std::string& drive_c)
    : lock_(drive_c + "/.zenobar-session.lock"), id_file_(drive_c + "/.zenobar-session") {}

SessionLock::~SessionLock() {
    if (fd_ >= 0) {
        ::unlink(id_file_.c_str());
        ::close(fd_);
    }
}

bool SessionLock::take() {
    if (fd_ < 0) fd_ = ::open(lock_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) fail("cannot make " + lock_ + ": " + std::strerror(errno));
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    return false;
}

void SessionLock::publish(const std::string& id) const {
    const std::string temporary = id_file_ + ".new";
    std::ofstream(temporary, std::ios::trunc) << id << "\n";
    std::rename(temporary.c_str(), id_file_.c_str());
}

void SessionLock::raiseRunning() const {
    std::string id;
    std::getline(std::ifstream(id_file_), id);
    std::string error;
    const std::string where = id.empty() ? "" : console::channel::path(id, error);
    const int s = where.empty() ? -1 : console::channel::connectTo(where);
    if (s < 0) {
        std::fprintf(stderr, "zenobar: the menu in %s runs already\n",
                     id_file_.substr(0, id_file_.rfind('/')).c_str());
        return;
    }
    console::channel::Message m;
    m.type = console::channel::Message::kRaise;
    console::channel::setText(m.session, id);
    console::channel::send(s, m);
    ::close(s);
}

constexpr time_t kStartingS = 60;

void removeDeadSessions() {
    std::string error;
    const std::string folder = console::session::folder(error);
    if (folder.empty()) return;
    for (const std::string& name : namesIn(folder, "zb-window-")) {
        const std::string path = folder + "/" + name;
        const bool lock = name.size() > 5 && name.compare(name.size() - 5, 5, ".lock") == 0;
        const std::string socket = lock ? path.substr(0, path.size() - 5) : path;
        struct stat st {};
        if (::lstat(socket.c_str(), &st) == 0) {
            if (!S_ISSOCK(st.st_mode)) continue;
            const int s = console::channel::connectTo(socket);
            if (s >= 0) {
                ::close(s);
                continue;
            }
            // A socket refuses connections between its bind and its listen too: one made in the
            // last minute may be a host's that is just starting, and stays.
            if (errno != ECONNREFUSED || ::time(nullptr) - st.st_mtime < kStartingS) continue;
        }
        // Nobody listens: the host died. Its lock tells whether one is just starting
        // (quirk dead-sessions).
        if (!lockFree(socket + ".lock")) continue;
        ::unlink(socket.c_str());
        ::unlink((socket + ".lock").c_str());
    }
    for (const std::string& name : namesIn(folder, "zb-session-")) {
        const size_t dot = name.find('.');
        if (dot != std::string::npos && deadId(name.substr(11, dot - 11)))
            ::unlink((folder + "/" + name).c_str());
    }
}

std::string newSessionId() {
    using namespace std::chrono;
    const long long ms =
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return std::to_string(static_cast<long>(::getpid())) + "-" + std::to_string(ms);
}

int runMenu(const std::string& drive_c, const Layout& layout, const std::string& id) {
    // The session is this launcher's: its id, its folder (handed down in ZB_SESSION_DIR), and
    // a file in which a session that cannot show its window says why, made here
    // (quirk launcher-exit).
    ::setenv("ZB_SESSION", id.c_str(), 1);
    console::config::load();
    std::string error;
    const std::string failed = console::session::filePath("failed", error);
    if (failed.empty()) fail(error);
    ::close(::open(failed.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    std::vector<std::string> extra;
    if (env("ZB_WINDOW_HOST").empty() &&
        ::access((layout.programs + "/zbwindow").c_str(), X_OK) == 0)
        extra.push_back("ZB_WINDOW_HOST=" + layout.programs + "/zbwindow");
    // The session's standard error goes to the log as well; without a terminal nobody reads
    // it but there, so it goes straight to the log (a program the menu started beside it,
    // which may outlive the launcher, writes into a file then, never into a closed pipe).
    const bool terminal = ::isatty(2);
    const int log = logDescriptor();
    if (log >= 0) logLine("zenobar " ZB_VERSION ": the menu in " + drive_c + "/ZB starts");
    const int status =
        runSession({layout.programs + "/zbcmd", "ZB.BAT"}, drive_c + "/ZB",
                   environmentWith({}, extra), terminal ? -1 : log, terminal ? log : -1);
    if (log >= 0) ::close(log);
    std::ostringstream why;
    why << std::ifstream(failed).rdbuf();
    const std::string folder = failed.substr(0, failed.rfind('/'));
    for (const std::string& name : namesIn(folder, "zb-session-" + id + "."))
        ::unlink((folder + "/" + name).c_str());
    console::session::removeFolder();
    std::string reason = why.str();
    while (!reason.empty() && reason.back() == '\n') reason.pop_back();
    if (reason.rfind("cannot open a window: ", 0) == 0) reason.erase(0, 22);
    if (!reason.empty()) fail("the menu's window could not be opened: " + reason);
    if (status < 0) fail("cannot start " + layout.programs + "/zbcmd");
    if (stopped()) return 0;  // ended as the window's close button ends it
    // ZB.BAT ends with the shell's 255 when the menu was left (0 when it refused its display
    // letter); both are an ordinary end of the menu.
    return status == 255 ? 0 : status;
}

}  // namespace launcher
