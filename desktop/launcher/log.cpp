/*
 * Sends the launcher's messages to standard error and to a dated log. fail() goes through warn(),
 * and warn() through logLine(), which opens and closes the log for each line, so a log that cannot
 * be opened costs the line but never stops the caller. startLog() rotates by renaming, so it has
 * to run before logDescriptor() hands out a lasting descriptor, which would go on writing to the
 * renamed file.
 */
#include "desktop/launcher/log.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "desktop/launcher/settings.h"

extern char** environ;

namespace launcher {
namespace {

// The log starts afresh past this size, the old one kept beside it (quirk launcher-log).
constexpr off_t kLogBound_bytes = 64 * 1024;

// Makes the parents of `path`, not its last part: for /a/b/c.log it tries /a, then /a/b. Results
// are ignored because mkdir also fails on a folder that exists.
void makeFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
}

std::string stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// A desktop notification for a user who sees no terminal; nothing when notify-send is not
// there. It is waited for briefly, so that the notification is out before the launcher ends.
void notify(const std::string& why) {
    if (::isatty(2)) return;
    const std::string body = why + "\nThe log: " + logPath();
    const char* argv[] = {"notify-send",    "--app-name=ZENOBAR",
                          "--icon=zenobar", "ZENOBAR could not start",
                          body.c_str(),     nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "notify-send", &actions, nullptr, const_cast<char**>(argv), environ) ==
        0) {
        // Any result but 0 ends the wait, an error included. After 200 rounds of 10 ms the child
        // is left running.
        for (int waitedMs = 0; waitedMs < 2000; waitedMs += 10) {
            if (::waitpid(pid, nullptr, WNOHANG) != 0) break;
            ::usleep(10000);
        }
    }
    posix_spawn_file_actions_destroy(&actions);
}

}  // namespace

const std::string& logPath() {
    static const std::string path =
        xdgHome("XDG_STATE_HOME", ".local/state") + "/zenobar/zenobar.log";
    return path;
}

void startLog() {
    struct stat st {};
    // The rename replaces an earlier .1, so only one old log is kept.
    if (::stat(logPath().c_str(), &st) == 0 && st.st_size > kLogBound_bytes)
        std::rename(logPath().c_str(), (logPath() + ".1").c_str());
}

int logDescriptor() {
    makeFolders(logPath());
    return ::open(logPath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

void logLine(const std::string& line) {
    const int fd = logDescriptor();
    if (fd < 0) return;
    // Built whole for a single appending write, so that another writer's text does not land inside
    // the line.
    const std::string text = stamp() + " " + line + "\n";
    if (::write(fd, text.data(), text.size()) < 0) {
    }
    ::close(fd);
}

void warn(const std::string& why) {
    std::fprintf(stderr, "zenobar: %s\n", why.c_str());
    logLine("zenobar: " + why);
}

void fail(const std::string& why) {
    warn(why);
    notify(why);
    std::exit(1);
}

}  // namespace launcher
