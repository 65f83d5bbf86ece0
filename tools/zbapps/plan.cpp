// From desktop entries to icons: labels, command lines, pictures.
#include <algorithm>
#include <cctype>

#include "platform/dos/dos.h"
#include "platform/fonts/fonts.h"
#include "tools/zbapps/zbapps.h"

namespace zbapps {
namespace {

constexpr size_t kLabelWidth = 10;
// The menu itself: starting it from its own icon would open a second session in the first.
constexpr const char* kOwnEntry = "zenobar.desktop";
// The command processor's own command that starts a host program beside the menu.
constexpr const char* kStart = "start";

bool needsQuotes(const std::string& arg) {
    return arg.empty() || arg.find_first_of(" \t<>|") != std::string::npos;
}

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A word of the line, quoted where the processor would split it or cut it short.
bool writeWord(const std::string& word, bool program, std::string& line, std::string& reason) {
    if (word.find_first_of("\"%") != std::string::npos) {
        reason = "a word of the command holds a double quote or a percent sign";
        return false;
    }
    // start takes /D..., /N... and a root-level name such as /app for switches.
    const std::string upper = dos::upperCase(word);
    const bool switchLike = program && word[0] == '/' &&
                            (upper.starts_with("/D") || upper.starts_with("/N") ||
                             word.find('/', 1) == std::string::npos);
    line += " " + (needsQuotes(word) || switchLike ? "\"" + word + "\"" : word);
    return true;
}

// The labels' font (the shell's and the pictures' small font) shows the character.
bool labelGlyph(uint8_t code) {
    return fonts::strokeGlyph(fonts::Stroked::kSmall, code).inkRight >= 0;
}

}  // namespace

std::array<std::string, 3> wrapLabel(const std::string& name, bool* whole) {
    std::array<std::string, 3> lines;
    size_t line = 0;
    std::string word;
    bool all = true;
    auto place = [&](std::string w) {
        while (!w.empty() && line < lines.size()) {
            std::string& l = lines[line];
            const size_t used = l.empty() ? 0 : l.size() + 1;  // with the blank before the word
            if (used + w.size() <= kLabelWidth) {
                l += (l.empty() ? "" : " ") + w;
                return;
            }
            if (l.empty()) {  // longer than a line: cut
                l = w.substr(0, kLabelWidth);
                w.erase(0, kLabelWidth);
                all = false;
            }
            ++line;
        }
        all = all && w.empty();
    };
    for (char c : name) {
        if (c == ' ' || c == '\t') {
            place(word);
            word.clear();
        } else {
            word += c;
        }
    }
    place(word);
    if (whole) *whole = all;
    return lines;
}

std::string withoutTail(const std::string& name) {
    const size_t open = name.rfind(" (");
    if (open == std::string::npos || !name.ends_with(")") || open == 0) return name;
    return name.substr(0, open);
}

// Our choice (quirk host-icon-labels).
std::array<std::string, 3> shortLabel(const std::string& name, const std::string& genericName) {
    bool whole = false;
    std::array<std::string, 3> lines = wrapLabel(name, &whole);
    if (whole) return lines;
    const std::string shorter = withoutTail(name);
    if (shorter != name && (lines = wrapLabel(shorter, &whole), whole)) return lines;
    if (!genericName.empty() && (lines = wrapLabel(genericName, &whole), whole)) return lines;
    return wrapLabel(shorter);
}

// Our choice (quirk desktop-entry-command).
bool commandLine(const std::vector<std::string>& argv, const StartOptions& options,
                 std::string& line, std::string& reason) {
    line = kStart;
    if (argv.empty() || argv[0].empty()) {
        reason = "no program";
        return false;
    }
    if (!options.folder.empty()) {
        line += " /D";
        if (!writeWord(options.folder, false, line, reason)) return false;
    }
    if (options.announce) {
        // A switch is never quoted: a class the line cannot hold as it is goes unsaid.
        const std::string& c = options.windowClass;
        const bool plain = !c.empty() && c.find_first_of(" \t\"%<>|") == std::string::npos;
        line += plain ? " /N:" + c : " /N";
    }
    for (size_t i = 0; i < argv.size(); ++i)
        if (!writeWord(argv[i], i == 0, line, reason)) return false;
    if (line.size() > kLongestCommand) {
        reason = "the command is longer than " + std::to_string(kLongestCommand) + " characters";
        return false;
    }
    return true;
}

Plan planIcons(const desktop::Applications& apps, int iconSize_px) {
    Plan plan;
    for (const desktop::Entry& entry : apps.shown) {
        if (entry.id == kOwnEntry) continue;
        std::vector<std::string> argv;
        std::string error;
        if (!desktop::startArguments(entry, argv, error)) {
            plan.leftOut.push_back({entry.id, error});
            continue;
        }
        HostIcon icon;
        icon.desktopId = entry.id;
        // The desktop is told of the start where the program ends the notification itself or
        // its window class is known; where the line has no room for that, it goes without.
        StartOptions options{entry.path, entry.startupNotify || !entry.startupWMClass.empty(),
                             entry.startupWMClass};
        std::string reason;
        bool written = commandLine(argv, options, icon.command, reason);
        if (!written && !options.windowClass.empty()) {
            options.windowClass.clear();
            written = commandLine(argv, options, icon.command, reason);
        }
        if (!written && options.announce) {
            options.announce = false;
            written = commandLine(argv, options, icon.command, reason);
        }
        // A command the line cannot hold starts through the entry itself, which start reads.
        if (!written && !commandLine({entry.id}, {}, icon.command, error)) {
            plan.leftOut.push_back({entry.id, reason});
            continue;
        }
        const std::string name = desktop::toCodePage(entry.name, labelGlyph);
        const std::string genericName = desktop::toCodePage(entry.genericName, labelGlyph);
        icon.labels = shortLabel(name, genericName);
        if (icon.labels[0].empty()) {
            icon.labels = wrapLabel(entry.id.substr(0, entry.id.size() - 8));
        } else {
            icon.captions = {name, withoutTail(name), genericName};
        }
        icon.iconFile = desktop::findIconFile(entry.icon, iconSize_px);
        plan.icons.push_back(std::move(icon));
    }
    auto key = [](const HostIcon& i) {
        return lower(i.labels[0] + " " + i.labels[1] + " " + i.labels[2]) + "\n" + i.desktopId;
    };
    std::sort(plan.icons.begin(), plan.icons.end(),
              [&](const HostIcon& a, const HostIcon& b) { return key(a) < key(b); });
    return plan;
}

}  // namespace zbapps
