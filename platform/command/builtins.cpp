// Internal commands for directories, drives, the environment, the screen and the keyboard.
#include "platform/command/builtins.h"

#include <cctype>

#include "platform/bios/bios.h"
#include "platform/command/names.h"
#include "platform/command/output.h"
#include "platform/command/parse.h"
#include "platform/command/state.h"
#include "platform/dos/dos.h"

namespace command {
namespace {

bool isDriveOnly(const std::string& arg) {
    return arg.size() == 2 && arg[1] == ':' && std::isalpha(static_cast<unsigned char>(arg[0]));
}

}  // namespace

std::string firstArg(const std::string& args) {
    const std::vector<std::string> list = splitArgs(args);
    return list.empty() ? "" : list[0];
}

std::vector<std::string> matches(const std::string& pattern) {
    std::vector<std::string> names;
    dos::SearchRec rec;
    for (dos::Error err = dos::findFirst(pattern, 0, rec); err == dos::kOk;
         err = dos::findNext(rec))
        names.push_back(rec.name);
    return names;
}

bool takeSwitches(const std::string& args, const std::string& allowed,
                  std::vector<std::string>& names, std::string& switches) {
    for (const std::string& a : splitArgs(args)) {
        size_t slash = a.find('/');
        if (slash != 0 && !a.substr(0, slash).empty()) names.push_back(a.substr(0, slash));
        while (slash != std::string::npos) {
            const size_t next = a.find('/', slash + 1);
            const std::string given = dos::upperCase(a.substr(slash + 1, next - slash - 1));
            const std::string sw = given.starts_with("-") ? given.substr(1) : given;  // /-Y
            if (sw.size() != 1 || allowed.find(sw) == std::string::npos) {
                outLine("Invalid switch - /" + given);
                return false;
            }
            switches += sw;
            slash = next;
        }
    }
    return true;
}

bool askYes(const std::string& question) {
    out(question);
    std::string answer;
    if (!inLine(answer)) {
        outLine("");
        return false;
    }
    answer = skipBlanks(answer);
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
}

bool askKeyYes(const std::string& question) {
    for (;;) {
        out(question);
        char c = 0;
        if (!inChar(c)) {
            outLine("");
            return false;
        }
        const auto u = static_cast<unsigned char>(c);
        outLine(u >= 32 ? std::string(1, c) : "");
        if (std::toupper(u) == 'Y' || std::toupper(u) == 'N') return std::toupper(u) == 'Y';
    }
}

void cmdCd(const std::string& args) {
    const std::string dir = firstArg(args);
    if (dir.empty() || isDriveOnly(dir)) {
        std::string current;
        if (dos::getDir(dir.empty() ? 0 : dir[0], current) != dos::kOk)
            return outLine("Invalid drive specification");
        return outLine(current);
    }
    const dos::Error err = dos::changeDir(dir);
    if (err == dos::kInvalidDrive) return outLine("Invalid drive specification");
    if (err != dos::kOk) outLine("Invalid directory");
}

void cmdMd(const std::string& args) {
    const std::string dir = firstArg(args);
    if (dir.empty()) return outLine("Required parameter missing");
    if (dos::makeDir(dir) != dos::kOk) outLine("Unable to create directory");
}

void cmdRd(const std::string& args) {
    const std::string dir = firstArg(args);
    if (dir.empty()) return outLine("Required parameter missing");
    const dos::Error err = dos::removeDir(dir);
    if (err == dos::kCurrentDirectory) {
        std::string full;
        if (dos::fullPath(dir, full) != dos::kOk) full = dos::upperCase(dir);
        return outLine("Attempt to remove current directory - " + full);
    }
    if (err != dos::kOk) {
        outLine("Invalid path, not directory,");
        outLine("or directory not empty");
    }
}

void cmdSet(const std::string& args) {
    const std::string text = skipBlanks(args);
    if (text.empty()) {
        for (const std::string& e : dos::envStrings()) outLine(e);
        return;
    }
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) return outLine("Syntax error");
    if (dos::setEnv(dos::upperCase(text.substr(0, eq)), text.substr(eq + 1)) != dos::kOk)
        // Our choice (quirk environment-32k).
        outLine("Out of environment space");
}

void cmdPath(const std::string& args) {
    size_t i = 0;
    while (i < args.size() && (args[i] == ' ' || args[i] == '\t' || args[i] == '=')) ++i;
    const std::string value = trimRight(args.substr(i));
    if (value.empty()) {
        const std::string path = dos::getEnv("PATH");
        return outLine(path.empty() ? "No Path" : "PATH=" + path);
    }
    if (dos::setEnv("PATH", value == ";" ? "" : dos::upperCase(value)) != dos::kOk)
        outLine("Out of environment space");
}

void cmdEcho(const std::string& args) {
    std::string text = args;
    if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) {
        text = skipBlanks(text);
    } else if (!text.empty()) {
        // "echo." and its kin: the one sign after the name goes, the rest is printed as is
        text.erase(0, 1);
        return outLine(text);
    }
    if (text.empty()) return outLine(S.echoOn ? "ECHO is on" : "ECHO is off");
    const std::string word = dos::upperCase(trimRight(text));
    if (word == "ON" || word == "OFF") {
        S.echoOn = word == "ON";
        return;
    }
    outLine(text);
}

void cmdCls(const std::string&) {
    // The text screen is cleared (and a terminal with the ANSI clear, as DOS's ANSI.SYS did);
    // into a file or pipe nothing (quirk cls-text-screen).
    if (!outputRedirected()) bios::clearScreen();
}

void cmdPause(const std::string&) {
    out("Press any key to continue . . .");
    inKey();
    outLine("");
}

void cmdVer(const std::string&) {
    outLine("");
    outLine(kVersion);
    outLine("");
}

void cmdRem(const std::string&) {}

}  // namespace command
