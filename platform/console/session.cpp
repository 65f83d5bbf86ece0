#include "platform/console/session.h"

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>

namespace console::session {
namespace {

std::string g_id;
bool g_created = false;
int64_t g_start_ms = 0;

// Ids are "<pid>-<start ms>"; an id set by hand may be any text, and its clock then
// starts with the process that first reads it.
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

int64_t localOffsetMs(int64_t wall_ms) {
    const std::time_t secs = static_cast<std::time_t>(wall_ms / 1000);
    std::tm local{};
    localtime_r(&secs, &local);
    return static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

// Programs of a session run in other folders than the first: the files named in the
// environment are handed down as full paths.
void exportFullPaths() {
    char* here = ::getcwd(nullptr, 0);
    if (here == nullptr) return;
    for (const char* name : {"ZB_SCRIPT", "ZB_TRACE", "ZB_SNAPDIR"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != 0 && *value != '/')
            ::setenv(name, (std::string(here) + "/" + value).c_str(), 1);
    }
    std::free(here);
}

void join() {
    if (!g_id.empty()) return;
    exportFullPaths();
    const char* inherited = std::getenv("ZB_SESSION");
    if (inherited != nullptr && *inherited != 0) {
        g_id = inherited;
        g_start_ms = startOf(g_id);
        if (g_start_ms < 0) g_start_ms = wallNowMs();
        return;
    }
    g_start_ms = wallNowMs();
    g_id = std::to_string(static_cast<long long>(::getpid())) + "-" + std::to_string(g_start_ms);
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
    return g_start_ms;
}

std::string filePath(const std::string& suffix) {
    std::string safe;
    for (const char c : id())
        safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
    const char* tmp = std::getenv("TMPDIR");
    const std::string dir = tmp != nullptr && *tmp != 0 ? tmp : "/tmp";
    return dir + "/zb-session-" + safe + "." + suffix;
}

}  // namespace console::session
