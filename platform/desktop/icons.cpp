// Icons of desktop entries, looked up as the freedesktop.org icon theme rules say: the
// desktop's current theme, the themes it inherits, hicolor, then the bare pixmaps folders
// (quirk host-icon-lookup).
#include <gio/gio.h>
#include <glib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/desktop/desktop.h"
#include "platform/desktop/folders.h"

namespace desktop {
namespace {

// Turns an icon name and a pixel size into the path of a picture file. findIconFile builds a chain
// of themes that starts with currentIconTheme, has readTheme turn each index into a Theme, then
// asks lookIn theme by theme, so a rough match in an earlier theme beats an exact one in a later
// theme. Failures come back as an empty string or a theme without folders, and the search simply
// moves on. No state is kept here between calls.
constexpr int kDeepestInheritance = 16;
// The order is a preference: the pixmaps search takes the first of these that exists, so PNG wins
// there.
constexpr const char* kExtensions[] = {".png", ".svg", ".svgz"};

// stat follows links, so a link to a regular file counts and a dangling one does not.
bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// An unset variable and an empty one look the same to callers; a null pointer must not reach
// std::string.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool scalableFile(const std::string& path) {
    return path.ends_with(".svg") || path.ends_with(".svgz");
}

// The folders icon themes live in: ~/.icons, then icons/ of every data folder.
std::vector<std::string> baseFolders() {
    // Earlier folders win: readTheme stops at the first index it finds, and lookIn keeps the
    // earlier of two equally good files.
    std::vector<std::string> out{environment("HOME") + "/.icons"};
    for (const std::string& data : dataFolders()) out.push_back(data + "/icons");
    return out;
}

// One folder of a theme as its index describes it.
struct ThemeFolder {
    std::string name;  // "48x48/apps"
    // readTheme fills hicolor's built-in folders by position, so the order of these fields
    // matters: {"48x48/apps", 48, 48, 48} sets the three sizes and leaves threshold 2, scale 1 and
    // kThreshold.
    int size = 0, minSize = 0, maxSize = 0, threshold = 2, scale = 1;
    enum class Type { kFixed, kScalable, kThreshold } type = Type::kThreshold;

    // Both ends of a range count: size 48 with threshold 2 takes 46 to 50, while a fixed 48 takes
    // only 48.
    bool matches(int sizePx) const {
        switch (type) {
            case Type::kFixed:
                return size == sizePx;
            case Type::kScalable:
                return minSize <= sizePx && sizePx <= maxSize;
            case Type::kThreshold:
                return size - threshold <= sizePx && sizePx <= size + threshold;
        }
        return false;
    }
    // Pixels between the request and the nearest size that matches accepts, 0 inside the range.
    // For size 48 and threshold 2, a request of 32 gives 46 - 32 = 14.
    int distance(int sizePx) const {
        switch (type) {
            case Type::kFixed:
                return std::abs(size - sizePx);
            case Type::kScalable:
                return sizePx < minSize   ? minSize - sizePx
                       : sizePx > maxSize ? sizePx - maxSize
                                          : 0;
            case Type::kThreshold:
                return sizePx < size - threshold   ? size - threshold - sizePx
                       : sizePx > size + threshold ? sizePx - size - threshold
                                                   : 0;
        }
        return 0;
    }
};

struct Theme {
    std::vector<ThemeFolder> folders;
    std::vector<std::string> inherits;
};

// The error, not the value, tells a failed read from a real 0. A missing key and text that is no
// integer both give the fallback.
int intKey(GKeyFile* file, const char* group, const char* key, int fallback) {
    GError* err = nullptr;
    const int value = g_key_file_get_integer(file, group, key, &err);
    if (err) {
        g_error_free(err);
        return fallback;
    }
    return value;
}

// A list of an icon theme index, whose lists are separated by commas.
std::vector<std::string> listKey(GKeyFile* file, const char* group, const char* key) {
    std::vector<std::string> out;
    gchar* text = g_key_file_get_string(file, group, key, nullptr);
    const std::string list = text ? text : "";
    g_free(text);
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        // Without this the last item would leave end at npos, and end + 1 would wrap to 0 and
        // start the list again.
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(start, end - start);
        while (!item.empty() && item.back() == ' ') item.pop_back();
        while (!item.empty() && item.front() == ' ') item.erase(0, 1);
        // Blank items are dropped: "a, ,b," gives "a" and "b".
        if (!item.empty()) out.push_back(item);
        start = end + 1;
    }
    return out;
}

// The theme's index.theme, the first found in the base folders. A damaged or missing index
// gives a theme without folders, which finds nothing but still passes on to hicolor.
Theme readTheme(const std::string& name) {
    Theme theme;
    for (const std::string& base : baseFolders()) {
        const std::string index = base + "/" + name + "/index.theme";
        if (!isFile(index)) continue;
        GKeyFile* file = g_key_file_new();
        if (g_key_file_load_from_file(file, index.c_str(), G_KEY_FILE_NONE, nullptr)) {
            constexpr const char* kGroup = "Icon Theme";
            theme.inherits = listKey(file, kGroup, "Inherits");
            std::vector<std::string> names = listKey(file, kGroup, "Directories");
            for (std::string& n : listKey(file, kGroup, "ScaledDirectories"))
                names.push_back(std::move(n));
            for (const std::string& n : names) {
                // The name becomes part of a path in lookIn, where ".." could lead out of the
                // theme's folder.
                if (!g_key_file_has_group(file, n.c_str()) || n.find("..") != std::string::npos)
                    continue;
                ThemeFolder f;
                f.name = n;
                f.size = intKey(file, n.c_str(), "Size", 0);
                f.scale = intKey(file, n.c_str(), "Scale", 1);
                // Size must be read first, since it is the fallback for both limits.
                f.minSize = intKey(file, n.c_str(), "MinSize", f.size);
                f.maxSize = intKey(file, n.c_str(), "MaxSize", f.size);
                f.threshold = intKey(file, n.c_str(), "Threshold", 2);
                gchar* type = g_key_file_get_string(file, n.c_str(), "Type", nullptr);
                const std::string t = type ? type : "Threshold";
                g_free(type);
                f.type = t == "Fixed"      ? ThemeFolder::Type::kFixed
                         : t == "Scalable" ? ThemeFolder::Type::kScalable
                                           : ThemeFolder::Type::kThreshold;
                // A missing Size arrives as 0 and drops the folder. Folders of another scale are
                // left out because requests are compared in plain pixels.
                if (f.size > 0 && f.scale == 1) theme.folders.push_back(f);
            }
        }
        g_key_file_free(file);
        // This stands outside the load test, so an index that exists but does not parse also ends
        // the search.
        break;
    }
    // hicolor without its index (a bare data folder) still has its well-known folders.
    if (name == "hicolor" && theme.folders.empty()) {
        for (int size : {16, 22, 24, 32, 48, 64, 96, 128, 192, 256, 512}) {
            const std::string s = std::to_string(size);
            theme.folders.push_back({s + "x" + s + "/apps", size, size, size});
        }
        // Takes any request from 1 to 256. At 40 pixels no PNG folder above matches (32 reaches
        // 34, 48 starts at 46), so an SVG here is chosen before the 48 pixel PNG.
        theme.folders.push_back({"scalable/apps", 128, 1, 256, 2, 1, ThemeFolder::Type::kScalable});
    }
    return theme;
}

// The icon in one theme: a folder that matches the size, PNG before SVG; else a PNG at
// least that large (the smallest such), else an SVG, else the largest PNG.
std::string lookIn(const Theme& theme, const std::string& themeName, const std::string& icon,
                   int sizePx) {
    // One candidate for each rank, compared only after all folders are seen. For a request of 40
    // with PNGs of 32, 48 and 64, largerPng ends as 48. The 64 falls through to largestPng, which
    // does no harm because largerPng is tried first.
    std::string exactSvg, largerPng, anySvg, largestPng;
    int largerSize = 0, largestSize = 0, svgDistance = 0;
    for (const ThemeFolder& f : theme.folders)
        for (const std::string& base : baseFolders())
            for (const char* ext : kExtensions) {
                const std::string path = base + "/" + themeName + "/" + f.name + "/" + icon + ext;
                if (!isFile(path)) continue;
                const bool svg = scalableFile(path);
                if (f.matches(sizePx)) {
                    // Nothing can beat a matching PNG, so the search ends here; a matching SVG is
                    // only remembered, as a PNG may still follow.
                    if (!svg) return path;
                    if (exactSvg.empty()) exactSvg = path;
                    continue;
                }
                const int biggest = f.type == ThemeFolder::Type::kScalable ? f.maxSize : f.size;
                if (svg) {
                    if (anySvg.empty() || f.distance(sizePx) < svgDistance)
                        anySvg = path, svgDistance = f.distance(sizePx);
                } else if (biggest >= sizePx && (largerPng.empty() || biggest < largerSize)) {
                    largerPng = path, largerSize = biggest;
                } else if (biggest > largestSize) {
                    largestPng = path, largestSize = biggest;
                }
            }
    for (const std::string* p : {&exactSvg, &largerPng, &anySvg, &largestPng})
        if (!p->empty()) return *p;
    return "";
}

// A theme name is one folder name; anything else names none.
std::string themeName(const std::string& value) {
    // The value is joined into paths under the base folders, so it must not lead elsewhere. The
    // empty result makes currentIconTheme try its next source.
    return value.find('/') == std::string::npos && value != "." && value != ".." ? value : "";
}

// A missing file, group or key all give "", which callers read as "not set here".
std::string themeSetting(const std::string& file, const char* group, const char* key) {
    GKeyFile* keys = g_key_file_new();
    std::string value;
    if (g_key_file_load_from_file(keys, file.c_str(), G_KEY_FILE_NONE, nullptr)) {
        gchar* v = g_key_file_get_string(keys, group, key, nullptr);
        if (v) value = v;
        g_free(v);
    }
    g_key_file_free(keys);
    return themeName(value);
}

// A string setting of the desktop's settings store (GSettings), "" where its schema is not
// installed: asking for a missing schema would end the program.
std::string storedSetting(const char* schemaId, const char* key) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source ? g_settings_schema_source_lookup(source, schemaId, TRUE) : nullptr;
    std::string value;
    // GSettings also ends the program for an unknown key, or for a string read of a key of another
    // type, so both are checked before the settings object is made.
    GSettingsSchemaKey* k = schema && g_settings_schema_has_key(schema, key)
                                ? g_settings_schema_get_key(schema, key)
                                : nullptr;
    if (k && g_variant_type_equal(g_settings_schema_key_get_value_type(k), G_VARIANT_TYPE_STRING)) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        gchar* text = g_settings_get_string(settings, key);
        value = text ? text : "";
        g_free(text);
        g_object_unref(settings);
    }
    if (k) g_settings_schema_key_unref(k);
    if (schema) g_settings_schema_unref(schema);
    return themeName(value);
}

}  // namespace

// Sources are asked in turn and the first that names a theme wins; the GTK files serve every
// desktop whose own source gave nothing.
std::string currentIconTheme() {
    std::string config = environment("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/') config = environment("HOME") + "/.config";
    // The added colons make whole names match: "ubuntu:GNOME" becomes ":ubuntu:GNOME:", which
    // contains ":GNOME:", while "GNOME-Classic" alone does not match.
    const std::string desktops = ":" + environment("XDG_CURRENT_DESKTOP") + ":";
    auto on = [&](const char* desktop) {
        return desktops.find(std::string(":") + desktop + ":") != std::string::npos;
    };
    std::string theme;
    if (on("KDE")) theme = themeSetting(config + "/kdeglobals", "Icons", "Theme");
    // The GNOME family keeps it in the settings store, not in GTK's files.
    if (theme.empty() && (on("GNOME") || on("Unity") || on("Budgie")))
        theme = storedSetting("org.gnome.desktop.interface", "icon-theme");
    if (theme.empty() && on("X-Cinnamon"))
        theme = storedSetting("org.cinnamon.desktop.interface", "icon-theme");
    if (theme.empty() && on("MATE")) theme = storedSetting("org.mate.interface", "icon-theme");
    for (const char* gtk : {"/gtk-4.0/settings.ini", "/gtk-3.0/settings.ini"})
        if (theme.empty()) theme = themeSetting(config + gtk, "Settings", "gtk-icon-theme-name");
    return theme.empty() ? "hicolor" : theme;
}

// Returns "" or a path that was a regular file when checked. sizePx guides only the theme search;
// absolute paths and pixmaps ignore it.
std::string findIconFile(const std::string& icon, int sizePx) {
    if (icon.empty()) return "";
    if (icon[0] == '/') {
        const bool picture = icon.ends_with(".png") || scalableFile(icon);
        return picture && isFile(icon) ? icon : "";
    }
    if (icon.find('/') != std::string::npos || icon == "." || icon == "..") return "";
    // Older entries name the file with its extension.
    std::string name = icon;
    // "editor.png" becomes "editor", while "org.example.App" stays whole because only these
    // endings are cut.
    for (const char* ext : kExtensions)
        if (name.ends_with(ext)) name.resize(name.size() - std::string(ext).size());

    // The current theme, the themes it inherits (depth first, each once), hicolor last.
    std::vector<std::string> chain, pending{currentIconTheme()};
    std::set<std::string> seen;
    std::vector<Theme> themes;
    // Only themes actually read count towards the limit; hicolor is added afterwards, even when
    // the limit is reached.
    while (!pending.empty() && chain.size() < kDeepestInheritance) {
        const std::string t = pending.front();
        pending.erase(pending.begin());
        // Skipping hicolor here keeps it last, and seen ends a ring of themes that inherit each
        // other.
        if (t == "hicolor" || !seen.insert(t).second) continue;
        chain.push_back(t);
        themes.push_back(readTheme(t));
        // Putting parents at the front gives depth first: if A inherits B and C, and B inherits D,
        // the order is A, B, D, C.
        pending.insert(pending.begin(), themes.back().inherits.begin(),
                       themes.back().inherits.end());
    }
    chain.push_back("hicolor");
    themes.push_back(readTheme("hicolor"));
    // chain and themes run in parallel, so each push to one needs a push to the other.
    for (size_t i = 0; i < chain.size(); ++i)
        if (std::string found = lookIn(themes[i], chain[i], name, sizePx); !found.empty())
            return found;
    for (const std::string& data : dataFolders())
        for (const char* ext : kExtensions)
            if (const std::string path = data + "/pixmaps/" + name + ext; isFile(path)) return path;
    return "";
}

}  // namespace desktop
