// `start /N` from the session's window: on a Wayland desktop that hands out activation tokens
// (sway) the program gets the window's token as XDG_ACTIVATION_TOKEN and DESKTOP_STARTUP_ID,
// asked for with the serial of the key that the user pressed last; where there is none (no /N,
// no window open, a compositor without xdg-activation, the window on X11, whose desktop hears
// of the start through startup notification) it gets none; a token or id the menu itself was
// started with is never handed on. Cases whose display cannot run here are skipped.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "tests/shell_window/window_fixture.h"
#include "tests/wayland_window/compositor.h"

namespace start_window {
namespace {

using Env = std::map<std::string, std::string>;
namespace fs = std::filesystem;

constexpr const char* kMenusOwn = "from-the-menus-own-start";

// What the started program found in its environment ("(none)" for a variable not set).
struct Seen {
    std::string token, id;
};

class StartFromTheWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir.path() / "C");
        fs::create_directories(dir.path() / "bin");
        dir.write(
            "bin/witness",
            "#!/bin/sh\n"
            "{ echo \"${XDG_ACTIVATION_TOKEN-(none)}\"; echo \"${DESKTOP_STARTUP_ID-(none)}\"; "
            "} > \"$MARK.tmp\"\nmv \"$MARK.tmp\" \"$MARK\"\n");
        fs::permissions(dir.path() / "bin/witness", fs::perms::owner_all);
        fs::create_symlink(console_test::probePath(), dir.path() / "bin/probe");
    }

    // Runs `line` in a session on the display `display` (its environment): after the probe's
    // page, which `press` ends with a key, where `window` says so. What the program saw; the
    // session's standard error in `err`.
    Seen start(const Env& display, bool window, const std::string& line,
               const std::function<bool()>& press, std::string* err = nullptr) {
        fs::remove(dir.path() / "mark");
        dir.write("C/T.BAT",
                  std::string("@echo off\r\n") + (window ? "probe SHOW\r\n" : "") + line + "\r\n");
        Env env = display;
        env["ZB_VIDEO"] = "window";
        env["ZB_DRIVE_C"] = dir.file("C");
        env["PATH"] = dir.file("bin") + ":/usr/bin:/bin";
        env["XDG_STATE_HOME"] = dir.file("state");
        env["MARK"] = dir.file("mark");
        env["XDG_ACTIVATION_TOKEN"] = kMenusOwn;
        env["DESKTOP_STARTUP_ID"] = kMenusOwn;
        const console_test::Process session =
            console_test::start({ZB_BIN_DIR "/zbcmd", "T.BAT"}, env, dir.file("C"));
        if (window) {
            EXPECT_TRUE(console_test::saw(session, "mouse ", 1500)) << "no page";
            // (A seat may lose the first keys while it sets up its keyboard.)
            bool ended = false;
            for (int i = 0; i < 20 && !ended; ++i)
                ended = press() && console_test::saw(session, "key 113 0", 50);
            EXPECT_TRUE(ended) << "the probe did not get its q";
        }
        EXPECT_TRUE(shell_window::Eventually(30000, [&] { return fs::exists(dir.file("mark")); }))
            << "the program did not run";
        const console_test::Outcome r = shell_window::FinishWithin(session, 30000);
        EXPECT_EQ(r.code, 0) << r.out << r.err;
        if (err != nullptr) *err = r.err;
        const std::vector<std::string> got = console_test::lines(dir.read("mark"));
        return got.size() == 2 ? Seen{got[0], got[1]} : Seen{"?", "?"};
    }

    // A key into the X window that `how` ("--name" or "--class") and `what` find on `server`.
    bool xKey(const console_test::XServer& server, const std::string& how,
              const std::string& what) {
        const console_test::Outcome found = console_test::xdotool(
            server, {"search", "--sync", "--onlyvisible", how, what}, dir.path().string());
        const std::vector<std::string> windows = console_test::lines(found.out);
        if (found.code != 0 || windows.empty()) return false;
        // weston's seat follows the X pointer into its window.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"mousemove", "--window", windows[0], "200", "200"},
              {"windowfocus", "--sync", windows[0]},
              {"key", "q"}})
            if (console_test::xdotool(server, args, dir.path().string()).code != 0) return false;
        return true;
    }

    console_test::TempDir dir;
};

// The number that `pattern` takes (its one group) on the last line of the host's protocol log
// (WAYLAND_DEBUG=client) that it matches; -1 when none does.
long lastNumber(const std::string& log, const std::string& pattern) {
    const std::regex line(pattern);
    long found = -1;
    for (const std::string& l : console_test::lines(log)) {
        std::smatch m;
        if (std::regex_search(l, m, line)) found = std::stol(m[1]);
    }
    return found;
}

TEST_F(StartFromTheWindow, OnSwayTheProgramGetsTheWindowsTokenMadeFromTheLastKey) {
    wayland_window::Sway sway;
    if (const std::string why = sway.start(1280, 1024); !why.empty()) GTEST_SKIP() << why;
    Env display = sway.environment();
    display["WAYLAND_DEBUG"] = "client";  // the host's requests, on the session's standard error
    std::string log;
    const Seen seen = start(
        display, true, "start /N:Witness.Class witness", [&] { return sway.type("q"); }, &log);
    EXPECT_NE(seen.token, "(none)");
    EXPECT_NE(seen.token, "");
    EXPECT_NE(seen.token, kMenusOwn);
    EXPECT_EQ(seen.id, seen.token) << "the token is the start's id too";
    // Asked with the window's surface, the app id and the serial of the last key pressed.
    const long serial =
        lastNumber(log, R"(-> xdg_activation_token_v1@\d+\.set_serial\((\d+), wl_seat@)");
    EXPECT_NE(serial, -1) << "no serial given";
    EXPECT_EQ(serial, lastNumber(log, R"(wl_keyboard@\d+\.key\((\d+), \d+, \d+, 1\))"));
    EXPECT_NE(log.find(".set_app_id(\"Witness.Class\")"), std::string::npos);
    EXPECT_TRUE(std::regex_search(log, std::regex(R"(xdg_activation_token_v1@\d+\.set_surface)")));
}

// Each case of a start the desktop gets no token for, with the id it gets instead.
TEST_F(StartFromTheWindow, NoTokenWhereTheWindowHasNoneToGive) {
    const struct {
        const char* why;
        const char* display;  // sway, weston (in an X server), x11
        bool window;
        const char* line;
        const char* id;  // what the program's DESKTOP_STARTUP_ID starts with
    } cases[] = {
        {"no /N: the desktop is not told", "sway", true, "start witness", "(none)"},
        {"no window open: nothing to make a token from", "sway", false, "start /N witness",
         "(none)"},
        {"a compositor without xdg-activation", "weston", true, "start /N witness", "(none)"},
        {"the window on X11: startup notification, as before", "x11", true, "start /N witness",
         "zenobar/witness/"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        Seen seen;
        const std::string display = k.display;
        if (display == "sway") {
            wayland_window::Sway sway;
            if (const std::string why = sway.start(1280, 1024); !why.empty()) {
                std::printf("skipped (%s): %s\n", k.why, why.c_str());
                continue;
            }
            seen = start(sway.environment(), k.window, k.line, [&] { return sway.type("q"); });
        } else {
            console_test::XServer server;
            if (const std::string why = console_test::startForWindowTest(server); !why.empty()) {
                std::printf("skipped (%s): %s\n", k.why, why.c_str());
                continue;
            }
            if (display == "weston") {
                wayland_window::Weston weston;
                if (const std::string why = weston.start({1024, 768, 1}, server.display());
                    !why.empty()) {
                    std::printf("skipped (%s): %s\n", k.why, why.c_str());
                    continue;
                }
                if (weston.log().find("xdg_activation_v1") != std::string::npos) {
                    std::printf("skipped (%s): this weston offers it\n", k.why);
                    continue;
                }
                seen = start(weston.environment(), k.window, k.line,
                             [&] { return xKey(server, "--class", "weston"); });
            } else {
                seen = start({{"DISPLAY", server.display()}}, k.window, k.line,
                             [&] { return xKey(server, "--name", "ZENOBAR - SHOW"); });
            }
        }
        EXPECT_EQ(seen.token, "(none)");
        EXPECT_TRUE(seen.id.starts_with(k.id)) << seen.id;
    }
}

}  // namespace
}  // namespace start_window
