// The session's window when things go wrong, with the console's probe on a virtual X server:
// a child killed while it draws, a host that dies, a stale or foreign socket where the host
// should listen, a window resized to 1x1 and to 8K. Skipped when Xvfb or xdotool is missing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <new>
#include <thread>

#include "platform/console/channel/protocol.h"
#include "platform/console/tests/run_helpers.h"
#include "platform/console/tests/x_server.h"

namespace console_test {
namespace {

class SessionTrouble : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = startForWindowTest(x); !why.empty()) GTEST_SKIP() << why;
        runtime = dir.file("run");
        ::mkdir(runtime.c_str(), 0700);
    }
    std::string xdotool(std::vector<std::string> args) {
        const Outcome r = console_test::xdotool(x, std::move(args), dir.path().string());
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out.empty() ? r.out : r.out.substr(0, r.out.size() - 1);
    }
    // The probe NAME in a window of session `id` (a fresh one when empty).
    Process probe(const std::string& name, const std::string& id = "") {
        std::map<std::string, std::string> env = {{"ZB_VIDEO", "window"},
                                                  {"DISPLAY", x.display()},
                                                  {"XDG_RUNTIME_DIR", runtime},
                                                  {"ZB_SNAPDIR", dir.path().string()}};
        if (!id.empty()) env["ZB_SESSION"] = id;
        return start({probePath(), name}, env, dir.path().string());
    }
    std::string line(const Process& p, const std::string& start) {
        for (const auto& l : lines(slurp(p.out)))
            if (l.rfind(start, 0) == 0) return l.substr(start.size());
        return "";
    }
    std::string window(const std::string& title) {
        return xdotool({"search", "--sync", "--onlyvisible", "--name", "^" + title + "$"});
    }
    bool titled(const std::string& w, const std::string& title) {
        for (int i = 0; i < 250; ++i) {
            if (xdotool({"getwindowname", w}) == title) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Snapshots named after the program `base` so far.
    int snapCount(const std::string& base) const {
        int count = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            count += e.path().filename().string().rfind(base + "-", 0) == 0;
        return count;
    }
    // F12 until a snapshot (named after the program on top, `base`) shows `colour` in its
    // middle: the keys before may still be on their way to the program when F12 comes.
    bool snapShows(const std::string& base, int colour) {
        for (int attempt = 0; attempt < 20; ++attempt) {
            const int before = snapCount(base);
            xdotool({"key", "F12"});
            for (int i = 0; i < 150 && snapCount(base) == before; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            char name[64];
            std::snprintf(name, sizeof name, "%s-%04d.png", base.c_str(), before + 1);
            Png png;
            if (readPng(dir.file(name), png) && png.at(png.width / 2, png.height / 2) == colour)
                return true;
        }
        return false;
    }
    std::string socketFor(const std::string& id) const { return runtime + "/zb-window-" + id; }
    // A stand-in for a session's first program, and the session's id as it would make it.
    Process firstProgram(std::string& id) {
        const Process first = start({"/bin/sleep", "30"}, {}, dir.path().string());
        const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        id = std::to_string(first.pid) + "-" + std::to_string(nowMs);
        return first;
    }
    // The window host of session `id`, started as a program of the session starts it.
    Process hostOf(const std::string& id) {
        return start({ZB_BIN_DIR "/zbwindow", socketFor(id), id},
                     {{"DISPLAY", x.display()}, {"XDG_RUNTIME_DIR", runtime}}, dir.path().string());
    }

    XServer x;
    TempDir dir;
    std::string runtime;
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

// Whether process `pid` (not a child of the test) has ended within `timeoutMs`.
bool endsWithin(pid_t pid, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
        const size_t nameEnd = stat.rfind(')');
        if (nameEnd == std::string::npos || stat.compare(nameEnd + 2, 1, "Z") == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST_F(SessionTrouble, TheHostEndsWithItsSessionAndHoldsNothingOfItsStarters) {
    // A descriptor of the test's own, open across exec, as a caller's lock is.
    const std::string marker = dir.file("lock");
    const int held = ::open(marker.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    const Process p = probe("SMOKE");
    ::close(held);
    ASSERT_TRUE(saw(p, "mouse -1 2"));
    const pid_t host = std::stoi(xdotool({"getwindowpid", window("ZENOBAR - SMOKE")}));
    const std::string fds = "/proc/" + std::to_string(host) + "/fd";
    for (const auto& e : std::filesystem::directory_iterator(fds))
        EXPECT_NE(std::filesystem::read_symlink(e.path()).string(), marker) << "held by the host";
    // The session's first (and only) program killed: the host ends with it.
    ::kill(p.pid, SIGKILL);
    finish(p);
    EXPECT_TRUE(endsWithin(host, 5000)) << "the host outlived its session";
}

TEST_F(SessionTrouble, AHostWhoseFirstProgramDiesBeforeAttachingEnds) {
    // The host as a program starts it, for a session whose first program dies before it could
    // attach.
    std::string id;
    const Process first = firstProgram(id);
    const Process host = hostOf(id);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(first.pid, SIGKILL);
    finish(first);
    EXPECT_TRUE(endsWithin(host.pid, 5000)) << "the host outlived its session";
    ::kill(host.pid, SIGKILL);
    finish(host);
}

// A connection to the host of session `id`, tried while the host starts; -1 when none.
int connectToHost(const std::string& where) {
    for (int i = 0; i < 250; ++i) {
        const int s = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strcpy(addr.sun_path, where.c_str());
        if (::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) return s;
        ::close(s);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return -1;
}

// A memory file of `size` bytes holding a fresh Frame, with `seals` added.
int frameFile(size_t size, int seals) {
    using console::channel::Frame;
    const int fd = ::memfd_create("frame", MFD_ALLOW_SEALING);
    if (fd < 0 || ::ftruncate(fd, static_cast<off_t>(size)) != 0) return -1;
    if (size >= sizeof(Frame)) {
        void* memory = ::mmap(nullptr, sizeof(Frame), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (memory == MAP_FAILED) return -1;
        new (memory) Frame();
        ::munmap(memory, sizeof(Frame));
    }
    if (seals != 0 && ::fcntl(fd, F_ADD_SEALS, seals) != 0) return -1;
    return fd;
}

constexpr int kAllSeals = F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL;

console::channel::Message helloOf(const std::string& name, const std::string& id) {
    console::channel::Message m;
    m.type = console::channel::Message::kHello;
    console::channel::setText(m.name, name);
    console::channel::setText(m.session, id);
    return m;
}

// Whether the host has closed connection `s` within a while (what it sent before is read
// over).
bool closedByHost(int s) {
    console::channel::Message m;
    for (int i = 0; i < 100; ++i) {
        pollfd p{s, POLLIN, 0};
        if (::poll(&p, 1, 100) == 1 && console::channel::receive(s, m) == 0) return true;
    }
    return false;
}

// A program whose frame says nonsense (a page of no size, or larger than any display mode)
// is not shown; the host goes on serving and opens the window with the first real page.
TEST_F(SessionTrouble, AFrameThatSaysNonsenseIsNotShown) {
    using console::channel::Frame;
    using console::channel::Message;
    std::string id;
    const Process first = firstProgram(id);
    const Process host = hostOf(id);
    const int s = connectToHost(socketFor(id));
    ASSERT_GE(s, 0) << "the host does not listen";
    const int fd = frameFile(sizeof(Frame), kAllSeals);
    ASSERT_GE(fd, 0);
    void* memory = ::mmap(nullptr, sizeof(Frame), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* frame = static_cast<Frame*>(memory);
    Message m = helloOf("LIAR", id);
    ASSERT_TRUE(console::channel::send(s, m, fd));
    ASSERT_EQ(console::channel::receive(s, m, nullptr, true), 1);
    ASSERT_EQ(m.type, Message::kWelcome);
    const std::pair<int, int> sizes[] = {{0, 350}, {640, 0}, {-5, -5}, {1 << 30, 350}};
    for (const auto& [w, h] : sizes) {
        frame->graphics = 1;
        frame->widthPx = w;
        frame->heightPx = h;
        m = Message{};
        m.type = Message::kFrame;
        ASSERT_TRUE(console::channel::send(s, m));
    }
    // A real page: the window opens and says so.
    frame->widthPx = 640;
    frame->heightPx = 350;
    ASSERT_TRUE(console::channel::send(s, m));
    bool opened = false;
    for (int i = 0; i < 50 && !opened; ++i) {
        pollfd p{s, POLLIN, 0};
        if (::poll(&p, 1, 100) == 1 && console::channel::receive(s, m) == 1)
            opened = m.type == Message::kWindowOpen;
    }
    EXPECT_TRUE(opened) << "the host stopped serving";
    ::close(s);
    ::munmap(memory, sizeof(Frame));
    ::close(fd);
    ::kill(first.pid, SIGKILL);
    finish(first);
    EXPECT_TRUE(endsWithin(host.pid, 5000));
    ::kill(host.pid, SIGKILL);
    finish(host);
}

// Strangers at the host's socket: frames in memory that could be taken away under the host
// (a memory file that can still shrink, as the shrunk one of the last row was), or messages
// that are none of ours. Each is detached with a line that says so, and the session's own
// program is served on, to its first page.
TEST_F(SessionTrouble, AStrangerWithMemoryThatCanShrinkOrBadMessagesIsDetached) {
    using console::channel::Frame;
    using console::channel::Message;
    std::string id;
    const Process first = firstProgram(id);
    const Process host = hostOf(id);
    const int own = connectToHost(socketFor(id));
    ASSERT_GE(own, 0) << "the host does not listen";
    const int ownFd = frameFile(sizeof(Frame), kAllSeals);
    ASSERT_GE(ownFd, 0);
    Message m = helloOf("OWN", id);
    ASSERT_TRUE(console::channel::send(own, m, ownFd));
    ASSERT_EQ(console::channel::receive(own, m, nullptr, true), 1);
    ASSERT_EQ(m.type, Message::kWelcome);

    struct Stranger {
        const char* what;
        std::function<void(int socket)> act;
    };
    const auto helloWith = [&](int fd) {
        return [&, fd](int s) {
            console::channel::send(s, helloOf("STRANGER", id), fd);
            ::close(fd);
        };
    };
    const std::string plain = dir.file("plain");
    const Stranger strangers[] = {
        {"unsealed memory", helloWith(frameFile(sizeof(Frame), 0))},
        {"seals that can still be changed",
         helloWith(frameFile(sizeof(Frame), F_SEAL_SHRINK | F_SEAL_GROW))},
        {"memory that can still grow",
         helloWith(frameFile(sizeof(Frame), F_SEAL_SHRINK | F_SEAL_SEAL))},
        {"a sealed frame too small", helloWith(frameFile(sizeof(Frame) / 2, kAllSeals))},
        {"a plain file of the right size",
         [&](int s) {
             const int fd = ::open(plain.c_str(), O_RDWR | O_CREAT, 0600);
             if (::ftruncate(fd, sizeof(Frame)) != 0) ADD_FAILURE();
             console::channel::send(s, helloOf("STRANGER", id), fd);
             ::close(fd);
         }},
        {"a hello without its frame",
         [&](int s) { console::channel::send(s, helloOf("STRANGER", id)); }},
        {"a frame before its hello",
         [&](int s) {
             Message frame;
             frame.type = Message::kFrame;
             console::channel::send(s, frame);
         }},
        {"a token asked before its hello",
         [&](int s) {
             Message ask;
             ask.type = Message::kTokenWanted;
             console::channel::send(s, ask);
         }},
        {"half a message", [](int s) { ::send(s, "ZBZBZBZB", 8, MSG_NOSIGNAL); }},
        {"a second hello",
         [&](int s) {
             console::channel::send(s, helloOf("STRANGER", id),
                                    frameFile(sizeof(Frame), kAllSeals));
             console::channel::send(s, helloOf("STRANGER", id),
                                    frameFile(sizeof(Frame), kAllSeals));
         }},
        {"memory shrunk after the hello",
         [&](int s) {
             const int fd = frameFile(sizeof(Frame), F_SEAL_GROW);
             console::channel::send(s, helloOf("STRANGER", id), fd);
             Message frame;
             frame.type = Message::kFrame;
             console::channel::send(s, frame);
             if (::ftruncate(fd, 0) != 0) ADD_FAILURE();
             console::channel::send(s, frame);
             ::close(fd);
         }},
    };
    int detached = 0;
    for (const Stranger& stranger : strangers) {
        const int s = connectToHost(socketFor(id));
        ASSERT_GE(s, 0) << stranger.what << ": the host has gone";
        stranger.act(s);
        EXPECT_TRUE(closedByHost(s)) << stranger.what << ": not detached";
        ::close(s);
        const std::string err = slurp(host.err);
        int lines = 0;
        for (size_t at = 0; (at = err.find(": detached\n", at)) != std::string::npos; ++at) ++lines;
        EXPECT_EQ(lines, ++detached) << stranger.what << ":\n" << err;
        ASSERT_FALSE(endsWithin(host.pid, 0)) << stranger.what << ": the host has gone";
    }
    // The session's own program still draws: its first page opens the window.
    void* memory = ::mmap(nullptr, sizeof(Frame), PROT_READ | PROT_WRITE, MAP_SHARED, ownFd, 0);
    ASSERT_NE(memory, MAP_FAILED);
    auto* frame = static_cast<Frame*>(memory);
    frame->graphics = 1;
    frame->widthPx = 640;
    frame->heightPx = 350;
    m = Message{};
    m.type = Message::kFrame;
    ASSERT_TRUE(console::channel::send(own, m));
    bool opened = false;
    for (int i = 0; i < 50 && !opened; ++i) {
        pollfd p{own, POLLIN, 0};
        if (::poll(&p, 1, 100) == 1 && console::channel::receive(own, m) == 1)
            opened = m.type == Message::kWindowOpen;
    }
    EXPECT_TRUE(opened) << "the host stopped serving its own program";
    ::close(own);
    ::munmap(memory, sizeof(Frame));
    ::close(ownFd);
    ::kill(first.pid, SIGKILL);
    finish(first);
    EXPECT_TRUE(endsWithin(host.pid, 5000));
    ::kill(host.pid, SIGKILL);
    finish(host);
}

TEST_F(SessionTrouble, AnXServerThatGoesAwayEndsTheHostAndItsPrograms) {
    const Process p = probe("SMOKE");
    ASSERT_TRUE(saw(p, "mouse -1 2"));
    const pid_t host = std::stoi(xdotool({"getwindowpid", window("ZENOBAR - SMOKE")}));
    x.stop();
    EXPECT_TRUE(endsWithin(host, 5000)) << "the host outlived its display";
    const Outcome r = finish(p);
    EXPECT_EQ(r.code, 255);
    EXPECT_NE(r.err.find("the session's display has gone"), std::string::npos) << r.err;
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

// Without XDG_RUNTIME_DIR the socket's folder is TMPDIR's zb-<uid>. Another user's folder
// there (as one who made it first would leave it) is passed over for a fresh one of this
// user's alone, and the session's window comes up all the same.
TEST_F(SessionTrouble, AnotherUsersSocketFolderIsPassedOverAndTheWindowComesUp) {
    const std::string taken = dir.file("zb-" + std::to_string(::getuid()));
    ASSERT_EQ(::mkdir(taken.c_str(), 0700), 0);
    ASSERT_EQ(::chown(taken.c_str(), 65534, 65534), 0);
    const Process p = start({probePath(), "SMOKE"},
                            {{"ZB_VIDEO", "window"},
                             {"DISPLAY", x.display()},
                             {"XDG_RUNTIME_DIR", ""},
                             {"TMPDIR", dir.path().string()}},
                            dir.path().string());
    ASSERT_TRUE(saw(p, "mouse -1 2")) << slurp(p.err);
    xdotool({"windowfocus", "--sync", window("ZENOBAR - SMOKE")});
    xdotool({"key", "q"});
    const Outcome r = finish(p);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find(taken + " is not a folder of this user's alone: the session uses " +
                         taken + "-"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(std::filesystem::is_empty(taken)) << "nothing in the stranger's folder";
}

TEST_F(SessionTrouble, AWindowResizedTo1x1AndTo8KKeepsWorkingAndTonesPrintNothing) {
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
    // A tone: heard where there is a sound card; without one silent, and nothing is printed.
    xdotool({"key", "t"});
    xdotool({"key", "q"});
    const Outcome r = finish(p);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace console_test
