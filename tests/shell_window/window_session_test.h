// The fixture of the tests that run a session in its window on a virtual X server.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shell_window/window_fixture.h"
#include "tests/shell_window/x_reader.h"

namespace shell_window {

// A test of a session in the window: a virtual X server of its own (skipped where none can
// run), the default installation and a reader of the server's windows; a session the test
// started is ended with it.
class WindowSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = console_test::startForWindowTest(x_); !why.empty())
            GTEST_SKIP() << why;
        ASSERT_EQ(zb_.make(), "");
        ASSERT_TRUE(reader_.open(x_.display()));
    }
    void TearDown() override {
        if (started_) FinishWithin(session_, 1);  // a session left running is ended
    }
    void Xdotool(std::vector<std::string> args) {
        const auto r = console_test::xdotool(x_, std::move(args), zb_.file(""));
        ASSERT_EQ(r.code, 0) << r.err;
    }

    XServer x_;
    Installation zb_;
    XReader reader_;
    console_test::Process session_;
    bool started_ = false;
    unsigned long window_ = 0;
};

}  // namespace shell_window
