#include "platform/console/session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>

#include "platform/console/config.h"

namespace console::session {
namespace {

std::string g_id;
bool g_created = false;
int64_t g_startMs = 0;
std::string g_folder;
bool g_folderMade = false;  // by mkdtemp, in this program

// A folder, not a link to one, of this user's, that no other user can enter or change.
bool oursAlone(const std::string& dir) {
    struct stat st {};
    return !dir.empty() && ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// Ids are "<pid>-<start ms>"; an id set by hand may be any text, and its clock then
// starts with the process that first reads it (quirk sessions).
int64_t startOf(const std::string& id) {
    const size_t dash = id.find('-');
    if (dash == std::string::npos) return -1;
    char* end = nullptr;
    const long long ms = std::strtoll(id.c_str() + dash + 1, &end, 10);
    return end != nullptr && *end == 0 && ms > 0 ? ms : -1;
}

}  // namespace

int64_t wallNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t localOffsetMs(int64_t wallMs) {
    const std::time_t secs = static_cast<std::time_t>(wallMs / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    return static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

// Programs of a session run in other folders than the first: the files named in the
// environment are handed down as full paths, and the window host as this program found it.
void exportSettings() {
    const config::Config& c = config::get();
    const std::pair<const char*, const std::string*> settings[] = {
        {"ZB_SCRIPT", &c.script},
        {"ZB_TRACE", &c.trace},
        {"ZB_SNAPDIR", &c.snapDir},
        {"ZB_WINDOW_HOST", &c.windowHost}};
    for (const auto& [name, value] : settings)
        if (!value->empty()) ::setenv(name, value->c_str(), 1);
}

void join() {
    if (!g_id.empty()) return;
    exportSettings();
    const std::string& inherited = config::get().session;
    if (!inherited.empty()) {
        g_id = inherited;
        g_startMs = startOf(g_id);
        if (g_startMs < 0) g_startMs = wallNowMs();
        return;
    }
    g_startMs = wallNowMs();
    g_id = std::to_string(static_cast<long long>(::getpid())) + "-" + std::to_string(g_startMs);
    g_created = true;
    ::setenv("ZB_SESSION", g_id.c_str(), 1);
}

const std::string& id() {
    join();
    return g_id;
}

bool createdHere() {
    join();
    return g_created;
}

int64_t startWallMs() {
    join();
    return g_startMs;
}

std::string folder(std::string& error) {
    if (!g_folder.empty()) return g_folder;
    const config::Config& c = config::get();
    const std::string fixed = c.tempDir + "/zb-" + std::to_string(static_cast<long>(::getuid()));
    if (oursAlone(c.sessionDir)) {
        g_folder = c.sessionDir;
    } else if (oursAlone(c.runtimeDir)) {
        g_folder = c.runtimeDir;
    } else if (::mkdir(fixed.c_str(), 0700), oursAlone(fixed)) {
        g_folder = fixed;
    } else {
        // Someone else's folder, or a link, at our name: the session goes on in a new one
        // (quirk session-folder).
        std::string pattern = fixed + "-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            error = fixed + " is not a folder of this user's alone, and " + pattern + ": " +
                    std::strerror(errno);
            return "";
        }
        std::fprintf(stderr, "%s is not a folder of this user's alone: the session uses %s\n",
                     fixed.c_str(), pattern.c_str());
        g_folder = pattern;
        g_folderMade = true;
    }
    ::setenv("ZB_SESSION_DIR", g_folder.c_str(), 1);
    return g_folder;
}

std::string filePath(const std::string& suffix, std::string& error) {
    const std::string dir = folder(error);
    if (dir.empty()) return "";
    std::string safe;
    for (const char c : id())
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    return dir + "/zb-session-" + safe + "." + suffix;
}

void removeFolder() {
    if (g_folderMade) ::rmdir(g_folder.c_str());
}

}  // namespace console::session
