// A temporary host tree mapped as drive C (and optionally more drives) for DOS-layer tests.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos/dos.h"
#include "tests/support/files.h"

namespace fs = std::filesystem;

class DosTree : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(root_ + "/c/ZB");
        for (char d = 'A'; d <= 'Z'; ++d) ::unsetenv((std::string("ZB_DRIVE_") + d).c_str());
        ::setenv("ZB_DRIVE_C", (root_ + "/c").c_str(), 1);
        ::unsetenv("ZB_CURDIR_C");
        ::unsetenv("ZB_CMDLINE");
        ::unsetenv("ZB_CLOCK");
        ::unsetenv("ZB_SCRIPT");
        ::setenv("ZB_VIDEO", "headless", 1);
        chdirTo("/c/ZB");
    }
    void TearDown() override {
        if (::chdir("/") != 0) {
        }
    }
    // Makes the host working directory `sub` (below the temporary root) and reads the DOS
    // state again, as a program started there would.
    void chdirTo(const std::string& sub) {
        ASSERT_EQ(::chdir((root_ + sub).c_str()), 0);
        char arg0[] = "test";
        char* argv[] = {arg0, nullptr};
        dos::init(1, argv, "TEST");
    }
    void put(const std::string& rel, const std::string& content) {
        zbtest::writeHostFile(root_ + "/" + rel, content);
    }
    std::string get(const std::string& rel) { return zbtest::readHostFile(root_ + "/" + rel); }
    zbtest::TempFolder folder_{"zbdos"};
    const std::string root_ = folder_.path().string();
};
