// The session's window when things go wrong, with the console's probe on a virtual X server:
// a child killed while it draws, a host that dies, a stale or foreign socket where the host
// should listen, a window resized to 1x1 and to 8K. Skipped when Xvfb or xdotool is missing.
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "platform/console/channel/protocol.h"
#include "platform/console/tests/run_helpers.h"
#include "platform/console/tests/x_server.h"

namespace console_test {
namespace {

class SessionTrouble : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
        if (!x.start()) GTEST_SKIP() << "no X server could start";
        runtime = dir.file("run");
        ::mkdir(runtime.c_str(), 0700);
    }
    std::string xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), {"/usr/bin/env", "xdotool"});
        const Outcome r = run(args, {{"DISPLAY", x.display()}}, dir.path().string());
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out.empty() ? r.out : r.out.substr(0, r.out.size() - 1);
    }
    // The probe NAME in a window of session `id` (a fresh one when empty).
    Process probe(const std::string& name, const std::string& id = "") {
        std::map<std::string, std::string> env = {{"ZB_VIDEO", "sdl"},
                                                  {"DISPLAY", x.display()},
                                                  {"XDG_RUNTIME_DIR", runtime},
                                                  {"SDL_AUDIODRIVER", "dummy"},
                                                  {"ZB_SNAPDIR", dir.path().string()}};
        if (!id.empty()) env["ZB_SESSION"] = id;
        return start({probePath(), name}, env, dir.path().string());
    }
    bool saw(const Process& p, const std::string& line, int tries = 500) {
        for (int i = 0; i < tries; ++i) {
            for (const auto& l : lines(slurp(p.out)))
                if (l.rfind(line, 0) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::string line(const Process& p, const std::string& start) {
        for (const auto& l : lines(slurp(p.out)))
            if (l.rfind(start, 0) == 0) return l.substr(start.size());
        return "";
    }
    std::string window(const std::string& title) {
        return xdotool({"search", "--sync", "--name", "^" + title + "$"});
    }
    bool titled(const std::string& w, const std::string& title) {
        for (int i = 0; i < 250; ++i) {
            if (xdotool({"getwindowname", w}) == title) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // F12 until a snapshot (named after the program on top, `base`) shows `colour` in its
    // middle: the keys before may still be on their way to the program when F12 comes.
    bool snapShows(const std::string& base, int colour) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            xdotool({"key", "F12"});
            char name[64];
            std::snprintf(name, sizeof name, "%s-%04d.png", base.c_str(), ++snaps_[base]);
            Png png;
            for (int i = 0; i < 250 && !readPng(dir.file(name), png); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            if (png.width > 0 && png.at(png.width / 2, png.height / 2) == colour) return true;
        }
        return false;
    }
    std::string socketFor(const std::string& id) const { return runtime + "/zb-window-" + id; }

    XServer x;
    TempDir dir;
    std::string runtime;
    std::map<std::string, int> snaps_;
};

TEST_F(SessionTrouble, AChildOnTopAndKilledWhileItDrawsGivesTheScreenBack) {
    const Process p = probe("SMOKE");
    ASSERT_TRUE(saw(p, "mouse -1 2"));
    const std::string w = window("ZENOBAR - SMOKE");
    xdotool({"windowfocus", "--sync", w});
    xdotool({"key", "2"});
    EXPECT_TRUE(snapShows("smoke", 2));
    // The child opens its own page on top of the waiting parent, in the same window.
    xdotool({"key", "c"});
    ASSERT_TRUE(titled(w, "ZENOBAR - CHILD"));
    xdotool({"key", "p"});
    ASSERT_TRUE(saw(p, "pid "));
    const pid_t child = std::stoi(line(p, "pid "));
    xdotool({"key", "4"});
    EXPECT_TRUE(snapShows("child", 4));
    ::kill(child, SIGKILL);
    ASSERT_TRUE(saw(p, "child "));
    EXPECT_TRUE(titled(w, "ZENOBAR - SMOKE"));
    EXPECT_TRUE(snapShows("smoke", 2)) << "the parent's page again";
    xdotool({"key", "q"});
    EXPECT_EQ(finish(p).code, 0);
}

TEST_F(SessionTrouble, AHostThatDiesPowersTheProgramOff) {
    const Process p = probe("SMOKE");
    ASSERT_TRUE(saw(p, "mouse -1 2"));
    const pid_t host = std::stoi(xdotool({"getwindowpid", window("ZENOBAR - SMOKE")}));
    ASSERT_NE(host, p.pid) << "the window is the host's";
    ::kill(host, SIGKILL);
    const Outcome r = finish(p);
    EXPECT_EQ(r.code, 255);
    EXPECT_NE(r.err.find("SMOKE: the session's window has gone"), std::string::npos) << r.err;
}

TEST_F(SessionTrouble, AStaleSocketIsReplacedAndAStrangersHostIsRefused) {
    // A socket left by a host that died: nobody listens, so a new host takes its place.
    {
        const int s = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, socketFor("1-1").c_str());
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(s);
    }
    const Process stale = probe("SMOKE", "1-1");
    ASSERT_TRUE(saw(stale, "mouse -1 2"));
    xdotool({"windowfocus", "--sync", window("ZENOBAR - SMOKE")});
    xdotool({"key", "q"});
    EXPECT_EQ(finish(stale).code, 0);

    // A listener that answers for another session is never attached to.
    const int s = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, socketFor("2-2").c_str());
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(s, 4), 0);
    std::thread stranger([s] {
        const int c = ::accept(s, nullptr, nullptr);
        console::channel::Message hello, welcome;
        int fd = -1;
        if (console::channel::receive(c, hello, &fd, true) == 1) {
            welcome.type = console::channel::Message::kWelcome;
            console::channel::setText(welcome.session, "someone-else");
            console::channel::send(c, welcome);
        }
        if (fd >= 0) ::close(fd);
        char byte;
        while (::read(c, &byte, 1) > 0) {
        }
        ::close(c);
    });
    const Outcome r = finish(probe("SMOKE", "2-2"));
    stranger.join();
    ::close(s);
    EXPECT_EQ(r.code, 255);
    EXPECT_NE(r.err.find("is another session's window"), std::string::npos) << r.err;
}

TEST_F(SessionTrouble, AWindowResizedTo1x1AndTo8KKeepsWorking) {
    const Process p = probe("SMOKE");
    ASSERT_TRUE(saw(p, "mouse -1 2"));
    const std::string w = window("ZENOBAR - SMOKE");
    xdotool({"windowfocus", "--sync", w});
    xdotool({"windowsize", w, "1", "1"});
    xdotool({"key", "5"});
    EXPECT_TRUE(snapShows("smoke", 5));
    xdotool({"windowsize", w, "7680", "4320"});
    xdotool({"key", "6"});
    EXPECT_TRUE(snapShows("smoke", 6));
    xdotool({"key", "q"});
    EXPECT_EQ(finish(p).code, 0);
}

}  // namespace
}  // namespace console_test
