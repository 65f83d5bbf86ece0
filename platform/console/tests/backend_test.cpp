// The backend's choice and ownership: ZB_VIDEO names it ("sdl" is the old spelling of the
// window), and a program that uses the console before it began is stopped with a line.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/console/backend.h"
#include "platform/console/config.h"

namespace {

TEST(Backend, VideoSettingNamesTheBackend) {
    struct Case {
        const char* video;    // ZB_VIDEO, or nullptr for none
        const char* display;  // DISPLAY, or nullptr for none
        const char* chosen;
    };
    const Case cases[] = {
        {"window", nullptr, "window"}, {"sdl", nullptr, "window"}, {"headless", ":0", "headless"},
        {"tv", ":0", "headless"},      {nullptr, ":0", "window"},  {nullptr, nullptr, "headless"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.video ? c.video : "(none)") + " " +
                     (c.display ? c.display : ""));
        c.video ? ::setenv("ZB_VIDEO", c.video, 1) : ::unsetenv("ZB_VIDEO");
        c.display ? ::setenv("DISPLAY", c.display, 1) : ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        console::config::load();
        EXPECT_EQ(console::config::get().video, c.chosen);
    }
    ::unsetenv("ZB_VIDEO");
    ::unsetenv("DISPLAY");
}

TEST(Backend, TheConsoleBeforeTheProgramBeganStopsIt) {
    EXPECT_DEATH(console::backend::current(), "the console is used before the program began");
}

}  // namespace
