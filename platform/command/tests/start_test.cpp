// start: host programs started beside the processor (own session and process group, no
// input, output into the programs' log, arguments literal), and the starts that fail, whose
// reason waits on the screen for a key; the desktop told of a start where the line asks.
#include <poll.h>

#include <chrono>
#include <thread>

#include "platform/command/tests/fixture.h"
#include "platform/console/tests/x_server.h"

// After the test headers: Xlib's macros (None, Bool, ...) would break them.
#include <X11/Xlib.h>

namespace zbtest {
namespace {

class Start : public DosFixture {
  protected:
    void SetUp() override {
        DosFixture::SetUp();
        env_.push_back("XDG_STATE_HOME=" + (base_ / "state").string());
        env_.push_back("PATH=" + (base_ / "bin").string() + ":/usr/bin:/bin");
        // Waits for the test's go-ahead, then writes what it is and what it got.
        program("witness",
                // (at most a minute: a test that fails first leaves nothing behind for long)
                "i=0; while [ ! -e \"$GO\" ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\n"
                "i=$(readlink /proc/$$/fd/0); o=$(readlink /proc/$$/fd/1)\n"
                "{ echo \"args:$*\"; ps -o pid=,pgid=,sid= -p $$; echo \"$i\"; echo \"$o\"; pwd; "
                "env | grep -c '^ZB' ; echo \"$DESKTOP_STARTUP_ID\"; } > \"$MARK.tmp\"\n"
                "echo witness output; echo witness error >&2\n"
                "mv \"$MARK.tmp\" \"$MARK\"\n");
        env_.push_back("GO=" + (base_ / "go").string());
        env_.push_back("MARK=" + (base_ / "mark").string());
    }

    void program(const std::string& name, const std::string& body) {
        write(base_ / "bin" / name, "#!/bin/sh\n" + body);
        fs::permissions(base_ / "bin" / name, fs::perms::owner_all);
    }

    // The witness's report, once it has been let go (at most a minute on a loaded machine).
    std::vector<std::string> report() {
        write(base_ / "go", "");
        for (int i = 0; i < 1200 && !fs::exists(base_ / "mark"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return lines(read(base_ / "mark"));
    }

    fs::path log() { return base_ / "state/zenobar/programs.log"; }
};

TEST_F(Start, ReturnsAtOnceAndTheProgramRunsInASessionOfItsOwn) {
    env_.push_back("ZB_TEST_MARK=1");  // a setting of the menu's own stays with the menu
    const Result started = run("/C start witness one \"two words\" \"a|b\" \"x>y\" $HOME ; 'q'");
    ASSERT_EQ(started.code, 0) << started.out;
    EXPECT_EQ(started.out, "");
    EXPECT_FALSE(fs::exists(base_ / "mark")) << "start waited for the program";
    const std::vector<std::string> got = report();
    ASSERT_EQ(got.size(), 7u) << read(base_ / "mark");
    EXPECT_EQ(got[0], "args:one two words a|b x>y $HOME ; 'q'");
    std::istringstream ids(got[1]);
    long pid = 0, pgid = 0, sid = 0;
    ids >> pid >> pgid >> sid;
    EXPECT_EQ(pgid, pid) << "its own process group";
    EXPECT_EQ(sid, pid) << "its own session";
    EXPECT_EQ(got[2], "/dev/null");
    EXPECT_EQ(got[3], log().string());
    EXPECT_EQ(got[4], fs::canonical(c()).string());
    EXPECT_EQ(got[5], "0") << "no DOS state or menu settings in its environment";
    const std::string logged = read(log());
    EXPECT_NE(logged.find(" start witness one two words a|b x>y $HOME ; 'q' (in "),
              std::string::npos)
        << logged;
    EXPECT_NE(logged.find("witness output\nwitness error\n"), std::string::npos) << logged;
}

TEST_F(Start, StartsInTheFolderOfASwitch) {
    write(c("WORK/README"), "");
    fs::create_directories(base_ / "host folder");
    const struct {
        const char* line;
        fs::path folder;
    } cases[] = {
        {"/C start /D \"%s\" witness", base_ / "host folder"},
        {"/C start /DC:\\WORK witness", c("WORK")},
    };
    for (const auto& k : cases) {
        std::string line = k.line;
        if (const size_t at = line.find("%s"); at != std::string::npos)
            line.replace(at, 2, (base_ / "host folder").string());
        fs::remove(base_ / "go");
        fs::remove(base_ / "mark");
        const Result r = run(line);
        ASSERT_EQ(r.code, 0) << line << "\n" << r.out;
        const std::vector<std::string> got = report();
        ASSERT_EQ(got.size(), 7u) << line;
        EXPECT_EQ(got[4], fs::canonical(k.folder).string()) << line;
    }
}

// Each failure leaves its reason, "Press any key" and a key read; the errorlevel tells it.
TEST_F(Start, AFailedStartWaitsForAKey) {
    program("fails", "echo broken setup >&2\nexit 3\n");
    program("crashes", "kill -SEGV $$\n");
    program("leaves", "(sleep 30 &) ; exit 0\n");  // hands on and ends well
    write(base_ / "bin/notexec", "#!/bin/sh\n");
    write(base_ / "bin/badformat", "no program at all\n");
    fs::permissions(base_ / "bin/badformat", fs::perms::owner_all);
    const std::string logLine = "Its messages are in " + log().string();
    const struct {
        std::string line;
        std::vector<std::string> screen;
        int errorLevel;
    } cases[] = {
        {"start no-such-program x", {"Cannot start no-such-program: no such program"}, 1},
        {"start notexec", {"Cannot start notexec: no such program"}, 1},
        {"start badformat", {"Cannot start badformat: Exec format error"}, 1},
        {"start /D C:\\NOWHERE witness",
         {"Cannot start witness: cannot enter " + c("NOWHERE").string() +
          " (No such file or directory)"},
         1},
        {"start /D /no/such/folder witness",
         {"Cannot start witness: cannot enter /no/such/folder (No such file or directory)"},
         1},
        {"start", {"Required parameter missing"}, 1},
        {"start no-such-entry.desktop",
         {"Cannot start no-such-entry.desktop: no such application"},
         1},
        {"start fails", {"fails ended at once with exit code 3", logLine}, 3},
        {"start sh -c \"exit 127\"", {"sh ended at once with exit code 127", logLine}, 127},
        {"start crashes",
         {"crashes ended at once on signal 11 (Segmentation fault)", logLine},
         255},
    };
    for (const auto& k : cases) {
        // The key: one character on standard input, which the second echo proves was taken.
        const Result r = run("/C " + k.line, "k");
        std::vector<std::string> want = k.screen;
        want.push_back("Press any key to continue . . .");
        EXPECT_EQ(lines(r.out), want) << k.line;
        EXPECT_EQ(r.code, k.errorLevel) << k.line;
    }
    EXPECT_NE(read(log()).find("broken setup\n"), std::string::npos);
    const Result left = run("/C start leaves", "k");
    EXPECT_EQ(left.code, 0);
    EXPECT_EQ(left.out, "");
}

// Messages of the startup notification rules that reach the root window, assembled from
// their pieces, while `server` runs.
class StartupListener {
  public:
    explicit StartupListener(const std::string& display) : display_(XOpenDisplay(display.c_str())) {
        if (!display_) return;
        XSelectInput(display_, DefaultRootWindow(display_), PropertyChangeMask);
        begin_ = XInternAtom(display_, "_NET_STARTUP_INFO_BEGIN", False);
        more_ = XInternAtom(display_, "_NET_STARTUP_INFO", False);
        XSync(display_, False);
    }
    ~StartupListener() {
        if (display_) XCloseDisplay(display_);
    }
    bool open() const { return display_ != nullptr; }

    // The next whole message; "" when none comes within a minute.
    std::string next() {
        std::string message;
        for (int waitedMs = 0; waitedMs < 60000;) {
            if (XPending(display_) == 0) {
                pollfd fd{ConnectionNumber(display_), POLLIN, 0};
                ::poll(&fd, 1, 100);
                waitedMs += 100;
                continue;
            }
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type != ClientMessage || event.xclient.format != 8) continue;
            if (event.xclient.message_type == begin_)
                message.clear();
            else if (event.xclient.message_type != more_)
                continue;
            for (int i = 0; i < 20; ++i) {
                if (event.xclient.data.b[i] == 0) return message;
                message += event.xclient.data.b[i];
            }
        }
        return "";
    }

  private:
    Display* display_ = nullptr;
    Atom begin_ = 0, more_ = 0;
};

// With /N the desktop hears of the start (its window class given) and the program gets the
// start's id; a start that fails takes the announcement back; without /N nothing is said,
// and an id the processor itself was given is not handed on.
TEST_F(Start, AnnouncesTheStartToTheDesktop) {
    console_test::XServer server;
    if (const std::string why = console_test::startForWindowTest(server); !why.empty())
        GTEST_SKIP() << why;
    StartupListener listener(server.display());
    ASSERT_TRUE(listener.open());
    env_.push_back("DISPLAY=" + server.display());
    env_.push_back("DESKTOP_STARTUP_ID=from-the-menus-own-start");

    ASSERT_EQ(run("/C start /N:Witness.Class witness").code, 0);
    const std::vector<std::string> got = report();
    ASSERT_EQ(got.size(), 7u);
    const std::string id = got[6];
    EXPECT_TRUE(id.starts_with("zenobar/witness/") && id.find("_TIME") != std::string::npos) << id;
    EXPECT_EQ(listener.next(),
              "new: ID=" + id + " NAME=witness SCREEN=0 BIN=witness WMCLASS=Witness.Class");

    program("fails", "exit 3\n");
    EXPECT_EQ(run("/C start /N fails", "k").code, 3);
    const std::string announced = listener.next();
    ASSERT_TRUE(announced.starts_with("new: ID=zenobar/fails/")) << announced;
    const std::string failedId = announced.substr(8, announced.find(' ', 8) - 8);
    EXPECT_EQ(listener.next(), "remove: ID=" + failedId);

    fs::remove(base_ / "mark");
    ASSERT_EQ(run("/C start witness").code, 0);
    const std::vector<std::string> plain = report();
    ASSERT_EQ(plain.size(), 7u);
    EXPECT_EQ(plain[6], "") << "no id of its own, none handed on";
}

}  // namespace
}  // namespace zbtest
