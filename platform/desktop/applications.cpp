// Finding and reading the desktop entries of the XDG data folders (GLib's key file reader).
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/desktop/folders.h"

namespace desktop {
namespace {

namespace fs = std::filesystem;

// Lists and looks up desktop entries across the XDG data folders, and turns one into an argument
// vector ready to run. Both lookups go the same way: dataFolders gives the roots in order of
// precedence, collect lists the ids under each, readableEntry checks and loads a file, and
// readEntryText parses it and gives a verdict. The first file found for an id decides, even when
// it is hidden or broken, so the folder order and the sorting in collect matter. GLib strings,
// lists and errors are copied into C++ values and freed in the function that got them. The two
// text functions at the end reduce UTF-8 names to what a code page font or plain ASCII can show.
constexpr const char* kGroup = "Desktop Entry";
// In bytes: 1,048,576. A file of exactly this size is still accepted, one byte more is refused.
constexpr std::uintmax_t kLargestEntry = 1u << 20;  // far beyond any real desktop entry
// The applications folder itself is depth 0, so files under up to eight levels of subfolders are
// found.
constexpr int kDeepestFolder = 8;                   // subfolders of applications/

// An unset variable and an empty one look the same to callers, which then use their defaults for
// both.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Empty parts are dropped, so callers may look at the first character of a part without a check.
// For "a::b" split at ':' the parts [0,1) and [3,4) are kept, the empty one at 2 is skipped, and
// start = 5 ends the loop.
std::vector<std::string> splitList(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

// The order is the precedence: the user's own folder comes first and so wins over the system's.
// Relative paths are not used: a relative XDG_DATA_HOME gives way to the default, and relative
// parts of XDG_DATA_DIRS are left out.
std::vector<std::string> dataFolders() {
    std::vector<std::string> folders;
    std::string home = environment("XDG_DATA_HOME");
    if (home.empty() || home[0] != '/') home = environment("HOME") + "/.local/share";
    folders.push_back(home);
    std::string dirs = environment("XDG_DATA_DIRS");
    if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
    for (const std::string& d : splitList(dirs, ':'))
        if (d[0] == '/') folders.push_back(d);
    return folders;
}

std::string findProgram(const std::string& name) {
    if (name.empty()) return "";
    // A name with a slash is never looked up on PATH; a relative one is taken from the current
    // folder.
    if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : "";
    std::string path = environment("PATH");
    if (path.empty()) path = "/usr/local/bin:/usr/bin:/bin";
    for (const std::string& dir : splitList(path, ':')) {
        const std::string candidate = dir + "/" + name;
        struct stat st {};
        // The file type is tested as well because access() with X_OK also succeeds for a folder
        // that can be searched.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

namespace {

// A string key, or "" when the entry has none. A value GLib finds fault with but still gives
// (an unknown escape such as \" outside quotes) is taken as given, as desktops do.
bool stringKey(GKeyFile* file, const char* key, bool localised, std::string& value,
               std::string& error) {
    // A missing key is no failure: `value` becomes "" and the result is true. The result is read
    // from `error` itself, so `error` must be empty on entry; text left over from an earlier call
    // would make a good key fail.
    GError* err = nullptr;
    gchar* text = localised ? g_key_file_get_locale_string(file, kGroup, key, nullptr, &err)
                            : g_key_file_get_string(file, kGroup, key, &err);
    value = text ? text : "";
    const bool missing = err && err->code == G_KEY_FILE_ERROR_KEY_NOT_FOUND;
    // Only an error without any text counts. When GLib gives both, the text is kept and the error
    // is just freed below.
    if (!text && err && !missing) {
        if (err->code == G_KEY_FILE_ERROR_UNKNOWN_ENCODING) {
            error = std::string(key) + " is not UTF-8 text";
        } else {
            // GLib's message can quote raw bytes of the file, so it is made valid UTF-8 before it
            // goes into a text for display.
            gchar* valid = g_utf8_make_valid(err->message, -1);
            error = std::string(key) + ": " + valid;
            g_free(valid);
        }
    }
    if (err) g_error_free(err);
    g_free(text);
    return error.empty();
}

// A missing key and a value that is no boolean both read as false, since GLib returns FALSE along
// with the error.
bool boolKey(GKeyFile* file, const char* key) {
    GError* err = nullptr;
    const gboolean value = g_key_file_get_boolean(file, kGroup, key, &err);
    if (err) g_error_free(err);
    return value;
}

std::vector<std::string> listKey(GKeyFile* file, const char* key) {
    std::vector<std::string> out;
    gchar** list = g_key_file_get_string_list(file, kGroup, key, nullptr, nullptr);
    // GLib returns null for a missing key, hence the test of `p`; g_strfreev accepts null too.
    for (gchar** p = list; p && *p; ++p) out.push_back(*p);
    g_strfreev(list);
    return out;
}

// With OnlyShowIn present, at least one of its names must be among `desktops`; after that, one
// match in NotShowIn is enough to hide the entry. For desktops {"ubuntu", "GNOME"},
// "OnlyShowIn=GNOME;" passes and "OnlyShowIn=KDE;" does not. When `desktops` is empty, an entry
// with OnlyShowIn is never shown and NotShowIn hides nothing.
bool meant(GKeyFile* file, const std::vector<std::string>& desktops) {
    if (g_key_file_has_key(file, kGroup, "OnlyShowIn", nullptr)) {
        const auto only = listKey(file, "OnlyShowIn");
        if (std::none_of(only.begin(), only.end(), [&](const std::string& d) {
                return std::find(desktops.begin(), desktops.end(), d) != desktops.end();
            }))
            return false;
    }
    for (const std::string& d : listKey(file, "NotShowIn"))
        if (std::find(desktops.begin(), desktops.end(), d) != desktops.end()) return false;
    return true;
}

// The checks of a file before it is read as a desktop entry.
bool readableEntry(const std::string& path, std::string& text, std::string& problem) {
    std::error_code ec;
    // status() follows links, so a link to a regular file is accepted, while a dangling one counts
    // as not existing and is told apart below with symlink_status().
    const fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        problem =
            fs::is_symlink(fs::symlink_status(path, ec)) ? "a link to nothing" : "cannot be read";
        return false;
    }
    if (fs::is_directory(status)) {
        problem = "a folder, not a desktop entry";
        return false;
    }
    // The type is tested before the file is opened, as opening a FIFO could block. If file_size()
    // fails it returns the largest uintmax_t, which is over the limit, so that file is refused as
    // well.
    if (!fs::is_regular_file(status) || fs::file_size(path, ec) > kLargestEntry) {
        problem = "not a desktop entry file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // A failed open leaves the stream's fail bit set without end of file, and is caught here.
    if (!in.good() && !in.eof()) {
        problem = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace

// `problem` must be empty on entry, because stringKey takes text in it as a failure. `entry` is
// filled step by step, so its contents count only when the verdict is kShown.
Verdict readEntryText(const std::string& text, const std::vector<std::string>& desktops,
                      Entry& entry, std::string& problem) {
    GKeyFile* file = g_key_file_new();
    GError* err = nullptr;
    // Starting from kProblem lets a branch that has set `problem` simply fall through, as the
    // empty branch for a faulty Type does. A missing Type reads as "" and ends as kNotShown
    // instead.
    Verdict verdict = Verdict::kProblem;
    std::string type;
    if (!g_key_file_load_from_data(file, text.data(), text.size(), G_KEY_FILE_NONE, &err)) {
        gchar* valid = g_utf8_make_valid(err->message, -1);
        problem = valid;
        g_free(valid);
    } else if (!g_key_file_has_group(file, kGroup)) {
        problem = "no [Desktop Entry] group";
    } else if (!stringKey(file, "Type", false, type, problem)) {
    } else if (type != "Application" || boolKey(file, "NoDisplay") || boolKey(file, "Hidden") ||
               !meant(file, desktops)) {
        verdict = Verdict::kNotShown;
    } else {
        // The fields are read only after the filters, so a hidden entry with a faulty Name counts
        // as not shown and not as a problem. A TryExec that cannot be read leaves `problem` set,
        // which stops the chain below and keeps kProblem.
        std::string tryExec;
        if (stringKey(file, "TryExec", false, tryExec, problem) && !tryExec.empty() &&
            findProgram(tryExec).empty()) {
            verdict = Verdict::kNotShown;
        } else if (problem.empty() && stringKey(file, "Name", true, entry.name, problem) &&
                   stringKey(file, "Exec", false, entry.exec, problem) &&
                   stringKey(file, "Icon", false, entry.icon, problem) &&
                   stringKey(file, "GenericName", true, entry.genericName, problem) &&
                   stringKey(file, "Path", false, entry.path, problem)) {
            // Missing keys came back as "" without an error, so the two that an entry cannot do
            // without are tested here.
            if (entry.name.empty())
                problem = "no Name";
            else if (entry.exec.empty())
                problem = "no Exec";
            else
                verdict = Verdict::kShown;
            entry.terminal = boolKey(file, "Terminal");
            entry.startupNotify = boolKey(file, "StartupNotify");
            // This key is read after the verdict was set, so a faulty value has to take kShown
            // back.
            if (!stringKey(file, "StartupWMClass", false, entry.startupWMClass, problem))
                verdict = Verdict::kProblem;
        }
    }
    if (err) g_error_free(err);
    g_key_file_free(file);
    return verdict;
}

namespace {

// Every *.desktop under `folder`, with its id (the path below applications/, '/' -> '-').
void collect(const fs::path& folder, const std::string& prefix, int depth,
             std::vector<std::pair<std::string, std::string>>& found) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    std::vector<fs::directory_entry> entries;
    // A folder that is absent or cannot be opened sets `ec` and adds nothing, which is usual for
    // data folders without applications/.
    for (; !ec && it != end; it.increment(ec)) entries.push_back(*it);
    // Directory order is unspecified. Sorting makes the choice repeatable when two files in one
    // tree get the same id: "kde4/kate.desktop" and "kde4-kate.desktop" both become
    // "kde4-kate.desktop", and the folder "kde4" sorts first.
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry& e : entries) {
        const std::string name = e.path().filename().string();
        std::error_code sec;
        // More than 8 characters means that something stands before ".desktop". A folder with such
        // a name is listed too, not entered, and readableEntry then reports it. Linked folders are
        // not followed, so a link back to a parent cannot cause a loop.
        if (name.size() > 8 && name.ends_with(".desktop"))
            found.emplace_back(prefix + name, e.path().string());
        else if (depth < kDeepestFolder && e.is_directory(sec) && !e.is_symlink(sec))
            collect(e.path(), prefix + name + "-", depth + 1, found);
    }
}

}  // namespace

// The first file with the id settles the answer. If it is broken or not to be shown, the search
// ends there rather than going on to a lower folder, which matches how findApplications lets it
// hide the others. `problem` must come in empty, as for readEntryText.
bool findEntry(const std::string& id, Entry& entry, std::string& problem) {
    const std::vector<std::string> desktops = splitList(environment("XDG_CURRENT_DESKTOP"), ':');
    for (const std::string& data : dataFolders()) {
        std::vector<std::pair<std::string, std::string>> found;
        collect(fs::path(data) / "applications", "", 0, found);
        for (const auto& [foundId, path] : found) {
            if (foundId != id) continue;
            std::string text;
            if (!readableEntry(path, text, problem)) return false;
            const Verdict verdict = readEntryText(text, desktops, entry, problem);
            if (verdict == Verdict::kProblem) return false;
            if (verdict == Verdict::kNotShown) {
                problem = "not an application to be shown here";
                return false;
            }
            entry.id = id;
            entry.file = path;
            return true;
        }
    }
    problem = "no such application";
    return false;
}

bool startArguments(const Entry& entry, std::vector<std::string>& argv, std::string& reason) {
    // Success guarantees a non-empty argv[0], which the next check uses. That check has to come
    // before inTerminal, which puts the terminal in front, so that argv[0] would no longer be the
    // entry's own program.
    if (!execArguments(entry, argv, reason)) return false;
    // As desktops do, an entry whose program is not there is not started (quirk host-terminals).
    if (findProgram(argv[0]).empty()) {
        reason = "the program " + argv[0] + " is not there";
        return false;
    }
    // A terminal program gets a terminal of its own: the menu's text screen is none.
    if (entry.terminal && !inTerminal(argv)) {
        reason = "no terminal to run it in";
        return false;
    }
    return true;
}

Applications findApplications() {
    Applications apps;
    const std::vector<std::string> desktops = splitList(environment("XDG_CURRENT_DESKTOP"), ':');
    std::set<std::string> seen;
    for (const std::string& data : dataFolders()) {
        std::vector<std::pair<std::string, std::string>> found;
        collect(fs::path(data) / "applications", "", 0, found);
        for (const auto& [id, path] : found) {
            if (!seen.insert(id).second) continue;  // hidden by the same id higher up
            // These are fresh for each file: a message left from the previous one would make
            // stringKey fail, and old fields could show up in the next entry. The id is already in
            // `seen`, so a file that is hidden or faulty still masks the same id in later folders.
            Entry entry;
            std::string problem, text;
            const Verdict verdict = readableEntry(path, text, problem)
                                        ? readEntryText(text, desktops, entry, problem)
                                        : Verdict::kProblem;
            switch (verdict) {
                case Verdict::kShown:
                    entry.id = id;
                    entry.file = path;
                    apps.shown.push_back(std::move(entry));
                    break;
                case Verdict::kNotShown:
                    ++apps.notShown;
                    break;
                case Verdict::kProblem:
                    apps.problems.push_back({path, problem});
                    break;
            }
        }
    }
    // Files were sorted only within each data folder, so the joined list is sorted again. Ids are
    // unique here thanks to `seen`, so there are no ties.
    std::sort(apps.shown.begin(), apps.shown.end(),
              [](const Entry& a, const Entry& b) { return a.id < b.id; });
    return apps;
}

namespace {

// The letters of the PC's code page 437 above 127, by their Unicode code points.
struct CodePageLetter {
    gunichar unicode;
    uint8_t code;
};
// Each code point may stand here only once: the search in toCodePage does not stop at a match, so
// a second row could write a second byte.
constexpr CodePageLetter kCodePage437[] = {
    {0xC7, 128},  {0xFC, 129},  {0xE9, 130},  {0xE2, 131},  {0xE4, 132},  {0xE0, 133},  {0xE5, 134},
    {0xE7, 135},  {0xEA, 136},  {0xEB, 137},  {0xE8, 138},  {0xEF, 139},  {0xEE, 140},  {0xEC, 141},
    {0xC4, 142},  {0xC5, 143},  {0xC9, 144},  {0xE6, 145},  {0xC6, 146},  {0xF4, 147},  {0xF6, 148},
    {0xF2, 149},  {0xFB, 150},  {0xF9, 151},  {0xFF, 152},  {0xD6, 153},  {0xDC, 154},  {0xE1, 160},
    {0xED, 161},  {0xF3, 162},  {0xFA, 163},  {0xF1, 164},  {0xD1, 165},  {0xAA, 166},  {0xBA, 167},
    {0xDF, 225},  {0x3B1, 224}, {0x393, 226}, {0x3C0, 227}, {0x3A3, 228}, {0x3C3, 229}, {0xB5, 230},
    {0x3C4, 231}, {0x3A6, 232}, {0x398, 233}, {0x3A9, 234}, {0x3B4, 235},
};

}  // namespace

std::string toCodePage(const std::string& utf8, bool (*hasGlyph)(uint8_t code)) {
    std::string out;
    // The loop below steps with GLib macros that trust their input, so the text is validated
    // first. Validation with a length also refuses an embedded NUL, so stopping at the first NUL
    // reads the whole text.
    if (!g_utf8_validate(utf8.data(), gssize(utf8.size()), nullptr)) return toAscii(utf8);
    for (const char* p = utf8.c_str(); *p; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        if (c < 128) {
            if (c >= 32 && c != 127) out += char(c);
            continue;
        }
        bool placed = false;
        // With a null `hasGlyph` nothing is placed and every character above 127 goes through
        // toAscii. For "é" (0xE9), byte 130 is written if the font has that glyph, otherwise "e".
        for (const CodePageLetter& l : kCodePage437)
            if (l.unicode == c && hasGlyph && hasGlyph(l.code)) {
                out += char(l.code);
                placed = true;
            }
        if (!placed) {
            // Only this one character is converted, so the letters around it keep their code page
            // bytes.
            const std::string one(p, g_utf8_next_char(p) - p);
            out += toAscii(one);
        }
    }
    return out;
}

std::string toAscii(const std::string& utf8) {
    // The fixed "C" locale keeps the result independent of the user's language, whose own
    // transliteration rules could differ.
    gchar* ascii = g_str_to_ascii(utf8.c_str(), "C");
    std::string out;
    for (const char* p = ascii; p && *p; ++p)
        if (static_cast<unsigned char>(*p) >= 32 && *p != 127) out += *p;
    g_free(ascii);
    return out;
}

}  // namespace desktop
