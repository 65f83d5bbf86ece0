// Drive C as a fresh temporary folder and the current directory, for a whole test program
// (the DOS layer reads its drive map once).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace commontest {

namespace fs = std::filesystem;

class TempDrive : public ::testing::Environment {
  public:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zbcommon-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root() = pattern;
        setenv("ZB_DRIVE_C", root().c_str(), 1);
        ASSERT_EQ(chdir(root().c_str()), 0);
    }
    void TearDown() override { fs::remove_all(root()); }
    static fs::path& root() {
        static fs::path path;
        return path;
    }
};

inline void writeHost(const std::string& name, const std::string& bytes) {
    std::ofstream(TempDrive::root() / name, std::ios::binary) << bytes;
}
inline std::string readHost(const std::string& name) {
    std::ifstream in(TempDrive::root() / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace commontest
