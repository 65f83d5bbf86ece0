// File commands del, ren and type.
#include <vector>

#include "platform/command/builtins.h"
#include "platform/command/names.h"
#include "platform/command/output.h"
#include "platform/command/parse.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

constexpr char kCtrlZ = 26;

// A name part that matches everything ("*", "????????", "*.*").
bool matchesAll(const std::string& name) {
    const size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "*" : name.substr(dot + 1);
    auto all = [](const std::string& part, size_t width) {
        for (size_t i = 0; i < part.size(); ++i) {
            if (part[i] == '*') return true;
            if (part[i] != '?') return false;
        }
        return part.size() >= width;
    };
    return all(base, 8) && all(ext, 3);
}

}  // namespace

void cmdDel(const std::string& args) {
    std::vector<std::string> names;
    std::string switches;
    if (!takeSwitches(args, "P", names, switches)) return;
    if (names.empty()) return outLine("Required parameter missing");
    if (names.size() > 1) return outLine("Too many parameters - " + names[1]);
    std::string pattern = names[0];
    if (!hasWild(pattern) && isDirectory(pattern)) pattern = dirPrefix(pattern) + "*.*";
    std::string dir, name;
    splitPath(pattern, dir, name);
    const bool eachAsked = switches.find('P') != std::string::npos;
    if (matchesAll(name) && !eachAsked) {
        outLine("All files in directory will be deleted!");
        // As the system had it (quirk wildcards-skip-hidden).
        if (!askYes("Are you sure (Y/N)?")) return;
    }
    const std::vector<std::string> found = matches(pattern);
    if (found.empty()) return outLine("File not found");
    for (const std::string& n : found) {
        const std::string path = dirPrefix(dir) + n;
        if (eachAsked) {
            std::string full;
            if (dos::fullPath(path, full) != dos::kOk) full = dos::upperCase(path);
            if (!askYes(full + ",    Delete (Y/N)?")) continue;
        }
        if (dos::erase(path) != dos::kOk) outLine("Access denied - " + n);
    }
}

void cmdRen(const std::string& args) {
    const std::vector<std::string> names = splitArgs(args);
    if (names.size() < 2) return outLine("Required parameter missing");
    if (names.size() > 2) return outLine("Too many parameters - " + names[2]);
    if (names[1].find_first_of("\\/:") != std::string::npos) return outLine("Invalid parameter");
    std::string dir, name;
    splitPath(names[0], dir, name);
    const std::vector<std::string> found = matches(names[0]);
    bool failed = found.empty();
    for (const std::string& n : found) {
        const std::string target = wildTarget(names[1], n);
        if (dos::rename(dirPrefix(dir) + n, dirPrefix(dir) + target) != dos::kOk) failed = true;
    }
    if (failed) outLine("Duplicate file name or file not found");
}

void cmdType(const std::string& args) {
    const std::vector<std::string> names = splitArgs(args);
    if (names.empty()) return outLine("Required parameter missing");
    if (const Device device = deviceOf(names[0]); device != Device::kNone) {
        if (device == Device::kCon) out(readConsole());
        return;
    }
    dos::BlockFile file;
    const dos::Error err = hasWild(names[0]) ? dos::kFileNotFound : file.openRead(names[0]);
    if (err == dos::kAccessDenied) return outLine("Access denied - " + dos::upperCase(names[0]));
    if (err != dos::kOk) return outLine("File not found - " + dos::upperCase(names[0]));
    char buf[4096];
    for (;;) {
        size_t got = 0;
        if (file.read(buf, sizeof buf, got) != dos::kOk || got == 0) return;
        const std::string chunk(buf, got);
        const size_t end = chunk.find(kCtrlZ);
        out(chunk.substr(0, end));
        if (end != std::string::npos) return;
    }
}

}  // namespace command
