#include "platform/console/config.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/console/calendar.h"

namespace console::config {
namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string fullPath(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char* here = ::getcwd(nullptr, 0);
    if (here == nullptr) return path;
    const std::string full = std::string(here) + "/" + path;
    std::free(here);
    return full;
}

bool executable(const std::string& path) {
    return !path.empty() && ::access(path.c_str(), X_OK) == 0;
}

// The window host: named by the setting, beside this program, installed, or in the build.
std::string findWindowHost(const std::string& named) {
    if (!named.empty()) return fullPath(named);
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string dir(self, static_cast<size_t>(n));
        dir.resize(dir.rfind('/') + 1);
        if (executable(dir + "zbwindow")) return dir + "zbwindow";
    }
    // A program of the build tree (a test's probe, say) takes the build's host: an installed
    // host may come from another build and speak another version of the channel.
    const bool inBuild =
        n > 0 && std::string(self, static_cast<size_t>(n)).rfind(ZB_BUILD_DIR "/", 0) == 0;
    const char* first = inBuild ? ZB_BUILT_WINDOW_HOST : ZB_INSTALLED_WINDOW_HOST;
    const char* second = inBuild ? ZB_INSTALLED_WINDOW_HOST : ZB_BUILT_WINDOW_HOST;
    for (const char* candidate : {first, second})
        if (executable(candidate)) return candidate;
    return "";
}

std::vector<std::string> windowsToTry(std::string& warning) {
    const std::string named = env("ZB_WINDOW");
    if (named == "wayland" || named == "x11") return {named};
    if (!named.empty() && named != "auto")
        warning = "ZB_WINDOW=" + named + " is no window system (auto, wayland or x11): auto it is";
    if (env("WAYLAND_DISPLAY").empty()) return {"x11"};
    return {"wayland", "x11"};
}

Config read() {
    Config c;
    c.video = env("ZB_VIDEO");
    if (c.video.empty())
        c.video =
            !env("DISPLAY").empty() || !env("WAYLAND_DISPLAY").empty() ? "window" : "headless";
    // Read once at the start; an unknown backend name gets a line (quirk settings-once).
    if (c.video == "sdl") c.video = "window";  // the setting's old spelling
    if (c.video != "window" && c.video != "headless") {
        std::fprintf(stderr, "ZB_VIDEO=%s is no console (window or headless): headless it is\n",
                     c.video.c_str());
        c.video = "headless";
    }
    c.script = fullPath(env("ZB_SCRIPT"));
    c.scripted = c.video == "headless" && !c.script.empty();
    int y, mo, d, h, mi, sec;
    if (std::sscanf(env("ZB_CLOCK").c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &sec) == 6)
        c.clockStartMs =
            (calendar::daysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + sec) * 1000;
    c.trace = fullPath(env("ZB_TRACE"));
    c.snapDir = fullPath(env("ZB_SNAPDIR"));
    c.frameTimes = fullPath(env("ZB_FRAME_TIMES"));
    c.session = env("ZB_SESSION");
    c.scale = env("ZB_SCALE");
    if (c.scale.empty()) c.scale = "sharp";
    if (c.scale != "sharp" && c.scale != "integer") {
        std::fprintf(stderr, "ZB_SCALE=%s is no scaling (sharp or integer): sharp it is\n",
                     c.scale.c_str());
        c.scale = "sharp";
    }
    for (const char* name : {"GDK_SCALE", "QT_SCALE_FACTOR"}) {
        const double scale = std::atof(env(name).c_str());
        if (c.desktopScale <= 0 && scale > 0) c.desktopScale = scale;
    }
    c.tempDir = env("TMPDIR");
    if (c.tempDir.empty()) c.tempDir = "/tmp";
    c.runtimeDir = env("XDG_RUNTIME_DIR");
    c.sessionDir = env("ZB_SESSION_DIR");
    if (c.video == "window") {
        c.windowHost = findWindowHost(env("ZB_WINDOW_HOST"));
        c.windows = windowsToTry(c.windowWarning);
    }
    return c;
}

Config g_config;
bool g_loaded = false;

}  // namespace

void load() {
    g_config = read();
    g_loaded = true;
}

const Config& get() {
    if (!g_loaded) load();
    return g_config;
}

}  // namespace console::config
