#include "desktop/launcher/settings.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>

#include "desktop/launcher/log.h"

namespace launcher {
namespace {

[[noreturn]] void badSetting(const std::string& file, int line, const std::string& why) {
    std::fprintf(stderr, "zenobar: %s:%d: %s\n", file.c_str(), line, why.c_str());
    std::exit(2);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "key = value" lines; '#' starts a comment; blank lines are allowed (quirk zenobar-conf).
std::map<std::string, std::string> readFile(const std::string& file) {
    std::map<std::string, std::string> found;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return found;
    std::ifstream in(file);
    if (!S_ISREG(st.st_mode) || !in) badSetting(file, 0, "cannot be read");
    static const std::regex kLine(R"(^\s*([A-Za-z_]+)\s*=\s*(.*[^\s])?\s*$)");
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        std::smatch m;
        if (!std::regex_match(line, m, kLine))
            badSetting(file, number, "not of the form 'key = value'");
        const std::string key = lower(m[1]);
        std::string value = m[2];
        if (key.size() == 7 && key.rfind("drive_", 0) == 0 && std::islower(key[6])) {
            if (value.empty() || value[0] != '/')
                badSetting(file, number, key + " must be an absolute folder");
        } else if (key == "display") {
            value = upper(value);
            if (value.size() != 1 || std::string("GHEV").find(value[0]) == std::string::npos)
                badSetting(file, number, "display must be G, H, E or V");
        } else if (key == "video") {
            // sdl: the old spelling of window
            if (value != "window" && value != "sdl" && value != "headless")
                badSetting(file, number, "video must be window or headless");
        } else if (key == "scale") {
            if (value != "sharp" && value != "integer")
                badSetting(file, number, "scale must be sharp or integer");
        } else if (key == "window") {
            value = lower(value);
            if (value != "auto" && value != "wayland" && value != "x11")
                badSetting(file, number, "window must be auto, wayland or x11");
        } else if (key == "host_programs") {
            value = lower(value);
            if (value != "yes" && value != "no")
                badSetting(file, number, "host_programs must be yes or no");
        } else {
            badSetting(file, number, "unknown key '" + key + "'");
        }
        found[key] = value;
    }
    return found;
}

}  // namespace

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string xdgHome(const char* variable, const char* fallback) {
    const std::string set = env(variable);
    return !set.empty() ? set : env("HOME") + "/" + fallback;
}

Settings readSettings() {
    const auto file = readFile(xdgHome("XDG_CONFIG_HOME", ".config") + "/zenobar/zenobar.conf");
    // The environment variable `var`, else the file's `key`, else `fallback`.
    const auto pick = [&](const std::string& var, const std::string& key,
                          const std::string& fallback) {
        const std::string set = env(var.c_str());
        if (!set.empty()) return set;
        const auto it = file.find(key);
        return it != file.end() ? it->second : fallback;
    };
    Settings s;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string var = std::string("ZB_DRIVE_") + letter;
        const std::string folder =
            pick(var, std::string("drive_") + char(std::tolower(letter)), "");
        if (folder.empty()) continue;
        struct stat st {};
        if (letter != 'C' && (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)))
            fail(std::string("drive ") + letter + ": " + folder + " is no folder");
        s.drives[letter] = folder;
        ::setenv(var.c_str(), folder.c_str(), 1);
    }
    if (s.drives.count('C') == 0) {
        s.drives['C'] = xdgHome("XDG_DATA_HOME", ".local/share") + "/zenobar";
        ::setenv("ZB_DRIVE_C", s.drives['C'].c_str(), 1);
    }
    const std::string display = upper(pick("ZB_DISPLAY", "display", "E"));
    if (display.size() != 1 || std::string("GHEV").find(display[0]) == std::string::npos)
        fail("ZB_DISPLAY must be G, H, E or V");
    s.display = display[0];
    s.video = pick("ZB_VIDEO", "video", "");
    if (!s.video.empty()) ::setenv("ZB_VIDEO", s.video.c_str(), 1);
    const std::string scale = pick("ZB_SCALE", "scale", "");
    if (!scale.empty()) ::setenv("ZB_SCALE", scale.c_str(), 1);
    const std::string window = lower(pick("ZB_WINDOW", "window", ""));
    if (!window.empty()) ::setenv("ZB_WINDOW", window.c_str(), 1);
    s.host_programs = lower(pick("ZB_HOST_PROGRAMS", "host_programs", "yes")) != "no";
    return s;
}

}  // namespace launcher
