#include "platform/command/names.h"

#include "platform/command/output.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

constexpr char kCtrlZ = 26;

void splitName(const std::string& name, std::string& base, std::string& ext) {
    const size_t dot = name.find('.');
    base = name.substr(0, dot);
    ext = dot == std::string::npos ? "" : name.substr(dot + 1);
}

std::string templatePart(const std::string& pattern, const std::string& source) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '*') {
            if (i < source.size()) out += source.substr(i);
            break;
        }
        if (pattern[i] == '?') {
            if (i < source.size()) out += source[i];
        } else {
            out += pattern[i];
        }
    }
    return out;
}

}  // namespace

bool hasWild(const std::string& name) {
    return name.find_first_of("*?") != std::string::npos;
}

void splitPath(const std::string& path, std::string& dir, std::string& name) {
    size_t cut = path.find_last_of("\\/");
    if (cut == std::string::npos && path.size() >= 2 && path[1] == ':') cut = 1;
    if (cut == std::string::npos) {
        dir.clear();
        name = path;
    } else {
        dir = path.substr(0, cut + 1);
        name = path.substr(cut + 1);
    }
}

std::string dirPrefix(const std::string& dir) {
    if (dir.empty()) return dir;
    const char last = dir.back();
    if (last == '\\' || last == '/' || (dir.size() == 2 && last == ':')) return dir;
    return dir + "\\";
}

std::string wildTarget(const std::string& pattern, const std::string& source) {
    std::string pb, pe, sb, se;
    splitName(dos::upperCase(pattern), pb, pe);
    splitName(dos::upperCase(source), sb, se);
    const std::string base = templatePart(pb, sb);
    const std::string ext = templatePart(pe, se);
    return ext.empty() ? base : base + "." + ext;
}

Device deviceOf(const std::string& path) {
    std::string dir, name;
    splitPath(path, dir, name);
    const std::string base = dos::upperCase(name.substr(0, name.find('.')));
    // Our choice (quirk pipes-through-temporaries).
    if (base == "CON") return Device::kCon;
    if (base == "NUL") return Device::kNul;
    return Device::kNone;
}

std::string readConsole() {
    std::string text, line;
    while (inLine(line)) {
        const size_t end = line.find(kCtrlZ);
        if (end != std::string::npos) return text + line.substr(0, end);
        text += line + "\r\n";
    }
    return text;
}

bool isDirectory(const std::string& path) {
    uint8_t attr = 0;
    return dos::getAttr(path, attr) == dos::kOk && (attr & dos::kDirectory) != 0;
}

}  // namespace command
