#include "disk/generator/help.h"

#include <array>
#include <string_view>

#include "platform/dos/dos.h"

namespace disk {
namespace {

// Our choice (quirk zbhelp-file).
constexpr size_t kMaxLines = 20;
constexpr size_t kMaxColumns = 60;

constexpr std::array<std::string_view, 20> kHelp = {
    "ZENOBAR 2.3 - keys and mouse                   F1: this help",
    "",
    "Left button or Enter: mark the icon at the pointer; press",
    "  again within a second to start it.",
    "Right button, Ctrl+arrows: drag an icon to another place",
    "  (drop a program on a sub-menu icon to move it in there).",
    "Alt+letter: start the icon with that one-key letter.",
    "Arrows, Home, End, PgUp, PgDn: move the pointer.",
    "1 to 7: pointer to that row (0: menu bar).",
    "A to G: pointer to that column (G is the rightmost).",
    "F10: start the first icon (on a sub-menu: go back).",
    "Del: delete the marked icon.   F9: text mode (F9 returns).",
    "",
    "Menu bar: point at a title, press on an item.",
    "  Setup   text mode, labels, screen saver, mouse speed",
    "  Icons   create, protect, resident run, Alt key, delete",
    "  Modify  label text, commands, password, picture",
    "  Clock   analog or digital, set time, set date",
    "",
    "Quit ends ZENOBAR. Any key or button closes this help.",
};

constexpr bool FitsTheWindow() {
    if (kHelp.size() > kMaxLines) return false;
    for (std::string_view line : kHelp)
        if (line.size() > kMaxColumns) return false;
    return true;
}
static_assert(FitsTheWindow(), "the help window shows 20 lines of 60 characters");

}  // namespace

void WriteHelp() {
    dos::TextFile file;
    dos::check(file.create("ZBHELP.DAT"));
    for (std::string_view line : kHelp) dos::check(file.writeLine(std::string(line)));
    dos::check(file.close());
}

}  // namespace disk
