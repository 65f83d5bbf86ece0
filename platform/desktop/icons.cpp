// Icons of desktop entries in the hicolor theme (its fixed-size PNG folders) and pixmaps.
#include <sys/stat.h>

#include <string>

#include "platform/desktop/desktop.h"
#include "platform/desktop/folders.h"

namespace desktop {
namespace {

// Finds the PNG file for an icon name. An absolute path is only checked; a bare name is tried in
// each hicolor size of each data folder, and the pixmaps folders are searched only when no size
// exists.
constexpr int kThemeSizes[] = {16, 22, 24, 32, 48, 64, 96, 128, 192, 256, 512};

// stat follows links, so a link to a regular file counts and a dangling one does not.
bool isFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string findIconPng(const std::string& icon, int size_px) {
    if (icon.empty()) return "";
    if (icon[0] == '/') return icon.ends_with(".png") && isFile(icon) ? icon : "";
    if (icon.find('/') != std::string::npos || icon == "." || icon == "..") return "";
    // Older entries name the file with its extension.
    const std::string name = icon.ends_with(".png") ? icon.substr(0, icon.size() - 4) : icon;
    const auto folders = dataFolders();
    std::string best, largest;
    int bestSize = 0, largestSize = 0;
    for (const std::string& data : folders)
        for (int size : kThemeSizes) {
            const std::string s = std::to_string(size);
            const std::string path =
                data + "/icons/hicolor/" + s + "x" + s + "/apps/" + name + ".png";
            if (!isFile(path)) continue;
            // The strict comparison lets the earlier folder win between equal sizes. For size_px
            // 40 with 32, 48 and 128 present, 48 is chosen; for 200, best stays empty and 128 is
            // returned as the largest.
            if (size >= size_px && (best.empty() || size < bestSize)) best = path, bestSize = size;
            if (size > largestSize) largest = path, largestSize = size;
        }
    if (!best.empty()) return best;
    if (!largest.empty()) return largest;
    for (const std::string& data : folders) {
        const std::string path = data + "/pixmaps/" + name + ".png";
        if (isFile(path)) return path;
    }
    return "";
}

}  // namespace desktop
