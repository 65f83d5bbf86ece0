// Drive C as a fresh temporary folder and the current directory, for a whole test program
// (the DOS layer reads its drive map once).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/files.h"

namespace commontest {

namespace fs = std::filesystem;

class TempDrive : public ::testing::Environment {
  public:
    void SetUp() override {
        folder_ = std::make_unique<zbtest::TempFolder>("zbcommon");
        root() = folder_->path();
        setenv("ZB_DRIVE_C", root().c_str(), 1);
        ASSERT_EQ(chdir(root().c_str()), 0);
    }
    void TearDown() override { folder_.reset(); }
    static fs::path& root() {
        static fs::path path;
        return path;
    }

  private:
    std::unique_ptr<zbtest::TempFolder> folder_;
};

inline void writeHost(const std::string& name, const std::string& bytes) {
    zbtest::writeHostFile(TempDrive::root() / name, bytes);
}
inline std::string readHost(const std::string& name) {
    return zbtest::readHostFile(TempDrive::root() / name);
}

}  // namespace commontest
