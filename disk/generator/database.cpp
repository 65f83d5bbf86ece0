// The distribution's menu: "Programs" (a sub-menu of the host's terminal, file manager and text
// editor), the logo editor (batch icon 01, whose ZB.BAT section the installer writes), "Check
// menus" (CHKZB, then a pause to read its verdict) and "Quit". The resident sections are what
// ZBADD makes of the command lines in ZB.USR for an installation in C:\ZB: the host programs
// go to the command processor, which finds them on the host's path and starts them in the
// user's home folder; the checker runs in the installation directory.
#include "disk/generator/database.h"

#include <string>
#include <vector>

#include "common/icon_code.h"
#include "common/page_file.h"
#include "common/sections.h"
#include "common/slot_table.h"
#include "common/text_lines.h"
#include "platform/dos/dos.h"

namespace disk {
namespace {

struct Icon {
    const char* entry;
    const char* labels[3];
    // CGA shows two label lines: its pages leave out third lines that only explain (the way
    // back keeps the labels every sub-menu page is made with).
    const char* cgaLabels[3];
};

// The root page's header: analog clock, labels on, colour scheme 1, no screen blanking, normal
// mouse speed, version 2.3.
// Our choice (quirk default-menu).
constexpr const char* kRootHeader = "AT100N230";
const std::vector<Icon> kRootPage = {
    {"S02SP", {"Programs", "", ""}, {"Programs", "", ""}},
    {"B01S", {"Logo", "editor", ""}, {"Logo", "editor", ""}},
    {"R05SC", {"Check", "menus", ""}, {"Check", "menus", ""}},
    {"R01SQ", {"Quit", "ZENOBAR", ""}, {"Quit", "ZENOBAR", ""}},
};
const std::vector<Icon> kProgramsPage = {
    {"S01S", {"Go to", "previous", "menu"}, {"Go to", "previous", "menu"}},
    {"R02ST", {"Terminal", "window", ""}, {"Terminal", "", ""}},
    {"R03SF", {"Files", "home", "folder"}, {"Files", "", ""}},
    {"R04SE", {"Text", "editor", "(nano)"}, {"Text", "editor", ""}},
};

struct Commands {
    const char* id;
    std::vector<std::string> typed;      // ZB.USR: as the user typed them
    std::vector<std::string> converted;  // ZB.CMD: as ZBADD converts them (resident icons)
};
const std::vector<Commands> kCommands = {
    {"R01", {"quit"}, {"&quit"}},
    {"R02",
     // Our choice (quirk default-menu).
     {"sh -c \"cd; exec x-terminal-emulator\""},
     {"&sh -c \"cd; exec x-terminal-emulator\""}},
    {"R03", {"sh -c \"cd; exec xdg-open .\""}, {"&sh -c \"cd; exec xdg-open .\""}},
    {"R04",
     {"sh -c \"cd; exec x-terminal-emulator -e nano\""},
     {"&sh -c \"cd; exec x-terminal-emulator -e nano\""}},
    {"R05", {"cd \\ZB", "chkzb", "pause"}, {"@\\ZB", "$chkzb.exe ", "&pause"}},
};

void Write(const std::string& name, const std::vector<std::string>& lines) {
    dos::check(zb::rewriteFile(name, "ZBDISK.TMP", lines));
}

std::vector<std::string> PageLines(const std::vector<Icon>& icons, bool cga, bool root) {
    std::vector<std::string> lines;
    if (root) lines.push_back(kRootHeader);
    for (const Icon& icon : icons) {
        lines.push_back(icon.entry);
        for (int i = 0; i < 3; ++i) lines.push_back(cga ? icon.cgaLabels[i] : icon.labels[i]);
    }
    return lines;
}

// "X" for the codes in use, "0" for the rest, 254 characters.
std::string SlotLine(std::initializer_list<int> used) {
    std::string line(zb::kLastCode, zb::kSlotFree);
    for (int code : used) line[code - 1] = zb::kSlotUsed;
    return line;
}

}  // namespace

void WriteDatabase() {
    for (const bool cga : {false, true}) {
        const std::string suffix = cga ? "_G.DAT" : ".DAT";
        Write("ZB01" + suffix, PageLines(kRootPage, cga, true));
        Write("ZB02" + suffix, PageLines(kProgramsPage, cga, false));
    }
    std::vector<std::string> cmd;
    for (const Commands& c : kCommands) {
        cmd.push_back(zb::sectionHeader(c.id));
        cmd.insert(cmd.end(), c.converted.begin(), c.converted.end());
    }
    cmd.push_back(zb::kEndLine);
    Write(zb::kResidentCommandsFile, cmd);

    for (const char display : {'H', 'G', 'E', 'V'}) {
        std::vector<std::string> usr = {zb::sectionHeader("B01"), "cd \\ZB",
                                        std::string("zbedit ") + display};
        for (const Commands& c : kCommands) {
            usr.push_back(zb::sectionHeader(c.id));
            usr.insert(usr.end(), c.typed.begin(), c.typed.end());
        }
        usr.push_back(zb::kEndLine);
        Write(std::string("ZB_") + display + ".USR", usr);
    }
    Write(zb::kSlotTableFile, {SlotLine({1, 2, 3, 4, 5}), SlotLine({1}), SlotLine({1, 2})});
}

}  // namespace disk
