// The host's applications: the XDG desktop entries of the machine, found, read and filtered
// as the freedesktop.org desktop entry rules say, their Exec lines split into arguments, and their
// icons looked up in the hicolor theme. Knows nothing of the menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

struct Entry {
    std::string id;    // the desktop file id: "org.gnome.Terminal.desktop", "kde4-kate.desktop"
    std::string file;  // the host file it was read from
    std::string name;  // Name, in the user's language where the entry has it (UTF-8)
    std::string genericName;     // GenericName, likewise ("Web Browser"); may be ""
    std::string exec;            // Exec, after the string escapes (\s, \n, \t, \r, \\)
    std::string icon;            // Icon: a theme icon name or an absolute file
    std::string path;            // Path: the folder the program starts in, or ""
    bool startupNotify = false;  // StartupNotify: it ends the desktop's startup notification
    std::string startupWMClass;  // StartupWMClass: the class its window will have, or ""
    bool terminal = false;
};

// An entry file that could not be used, and why ("no Exec", "not UTF-8", ...).
struct Problem {
    std::string file;
    std::string message;
};

struct Applications {
    std::vector<Entry> shown;  // in id order
    std::vector<Problem> problems;
    int notShown = 0;  // NoDisplay, Hidden, OnlyShowIn/NotShowIn, TryExec, not an application
};

// The applications folders of XDG_DATA_HOME (default ~/.local/share) and then of every folder
// of XDG_DATA_DIRS (default /usr/local/share:/usr/share); an id found first hides the same id
// further down the list. Entries are filtered by NoDisplay, Hidden, OnlyShowIn and NotShowIn
// (against XDG_CURRENT_DESKTOP) and TryExec (against PATH).
Applications findApplications();

// Reads one desktop entry from its text, as findApplications reads each file, for the
// desktops `desktops` (XDG_CURRENT_DESKTOP's list): kShown with `entry` filled (not its id and
// file), kNotShown for an entry that is not to be shown, kProblem with `problem` said.
enum class Verdict { kShown, kNotShown, kProblem };
Verdict readEntryText(const std::string& text, const std::vector<std::string>& desktops,
                      Entry& entry, std::string& problem);

// Splits an Exec line into arguments by the desktop entry quoting rules and expands its
// field codes for a start without files: %f %F %u %U (and the deprecated %d %D %n %N %v %m)
// go, %i becomes "--icon" and the icon, %c the name, %k the entry's file, %% a percent sign.
// False with `error` set for an Exec that breaks the rules (an open quote, an unknown field
// code, no program).
bool execArguments(const Entry& entry, std::vector<std::string>& argv, std::string& error);

// The entry of a desktop file id ("org.gnome.Terminal.desktop") as findApplications finds
// and reads it, whether or not it is to be shown; false with `problem` said when there is no
// such entry or it cannot be used.
bool findEntry(const std::string& id, Entry& entry, std::string& problem);

// The argument vector that starts an entry: its Exec (execArguments), in a terminal where it
// asks for one (inTerminal). False with `reason` when its program is not there, there is no
// terminal for it, or the Exec breaks the rules.
bool startArguments(const Entry& entry, std::vector<std::string>& argv, std::string& reason);

// The host file of a program: `name` itself when it holds a slash, else the first executable
// file of that name on PATH; "" when there is none.
std::string findProgram(const std::string& name);

// The desktop's icon theme: KDE's from kdeglobals on KDE, the settings store's on GNOME (and
// Unity, Budgie), Cinnamon and MATE, else GTK's settings.ini (gtk-4.0, then gtk-3.0) under
// XDG_CONFIG_HOME; "hicolor" when none says.
std::string currentIconTheme();

// The file of an icon as the desktop would show it at `sizePx`: an absolute PNG, SVG or SVGZ
// that is a regular file, or the theme name looked up in the current theme, the themes it
// inherits and hicolor (in ~/.icons and icons/ of the data folders; a folder of the size
// first, PNG before SVG; else the smallest PNG at least that large, an SVG, the largest PNG),
// else pixmaps/ of the data folders. "" when there is none.
std::string findIconFile(const std::string& icon, int sizePx);

// An icon drawn as pixels: width * height * 4 bytes, rows from the top, RGBA, alpha straight.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};
// Draws an SVG or SVGZ file into a square of `sidePx` (aspect kept, centred). False with
// `error` for a file that is too large, malformed, or beyond librsvg's limits.
bool rasterSvg(const std::string& file, int sidePx, RgbaImage& image, std::string& error);

// Puts the terminal that a terminal application runs in before its argument vector, with
// that terminal's way of taking a program: $TERMINAL, x-terminal-emulator, then the first of
// xdg-terminal-exec, gnome-terminal, konsole, xfce4-terminal, foot, alacritty, kitty and xterm
// on PATH. False, `argv` unchanged, when there is none.
bool inTerminal(std::vector<std::string>& argv);

// A UTF-8 text in ASCII: accented letters lose their accents, other characters become '?',
// control characters go.
std::string toAscii(const std::string& utf8);
// A UTF-8 text in the PC's code page 437 as far as `hasGlyph` says the text's font can show
// it: a letter of the code page whose code has a glyph becomes that code ("é" 130), any other
// character is written as toAscii writes it ("Ł" "L"). Never a byte of a UTF-8 sequence.
std::string toCodePage(const std::string& utf8, bool (*hasGlyph)(uint8_t code));

}  // namespace desktop
