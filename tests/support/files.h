// Host files for tests: a temporary folder that goes with its object, and the reading and
// writing of whole host files as bytes. Header-only, so that any test can use it.
#pragma once

#include <sys/xattr.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace zbtest {

namespace fs = std::filesystem;

// The bytes of a host file ("" when it cannot be read).
inline std::string readHostFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline std::vector<uint8_t> readHostBytes(const fs::path& path) {
    const std::string text = readHostFile(path);
    return {text.begin(), text.end()};
}

// Writes `bytes` as the whole host file `path`, its folders made first; throws when it cannot.
inline void writeHostFile(const fs::path& path, const std::string& bytes) {
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// The DOS attributes the DOS layer keeps for a host file ("" when none are recorded).
inline std::string dosAttributesOf(const fs::path& path) {
    char value[32] = {};
    const ssize_t got = getxattr(path.c_str(), "user.DOSATTRIB", value, sizeof value - 1);
    return got < 0 ? "" : std::string(value, static_cast<size_t>(got));
}

// A fresh folder under the host's temporary folder (its name begins with `prefix`), removed
// with all it holds when the folder object ends.
class TempFolder {
  public:
    explicit TempFolder(const std::string& prefix) {
        std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

}  // namespace zbtest
