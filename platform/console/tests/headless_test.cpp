// Scripted headless runs of the probe program: script order, sessions across processes,
// virtual clock, trace, snapshots and power-off.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/console/tests/run_helpers.h"

namespace console_test {
namespace {

class Headless : public ::testing::Test {
  protected:
    // Runs the probe with `script` under ZB_VIDEO=headless, with its trace and a clock; the
    // files are named relative to the folder the probe starts in.
    Outcome probe(const std::string& script, std::vector<std::string> args = {},
                  std::map<std::string, std::string> env = {}) {
        dir.write("run.zbs", script);
        env.emplace("ZB_VIDEO", "headless");
        env.emplace("ZB_SCRIPT", "run.zbs");
        env.emplace("ZB_TRACE", "trace.txt");
        env.emplace("ZB_CLOCK", "2024-03-01 12:00:00");
        env.emplace("TMPDIR", dir.path().string());
        // The session's files go to a folder of the test's (TMPDIR's), not the user's own.
        env.emplace("XDG_RUNTIME_DIR", "");
        args.insert(args.begin(), probePath());
        return run(args, env, dir.path().string());
    }
    // Session state files left in the temporary folder (and the session folders in it).
    int stateFiles() const {
        int n = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
            n += e.path().filename().string().rfind("zb-session-", 0) == 0;
        return n;
    }
    TempDir dir;
};

// Midday of 2024-03-01 as the console's clock counts (local milliseconds since 1970).
constexpr long long kStart = 1709294400000LL;

TEST_F(Headless, ScriptCommandsReachTheProgramInOrder) {
    const Outcome r = probe(
        "# every kind of input\n"
        "key a\n"
        "mouse 5 -3\n"
        "down left\n"
        "up left\n"
        "key F1\n"
        "type Hi\r\n"
        "key Alt+X\n"
        "key Ctrl+Enter\n"
        "key q\n",
        {"A"});
    EXPECT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> expected = {
        "start A clock " + std::to_string(kStart),
        "mouse -1 2",
        "key 97 0",
        "motion 5 -3",
        "buttons 1 at 325 172",
        "buttons 0 at 325 172",
        "key 0 59",
        "key 72 0",
        "key 105 0",
        "key 0 45",
        "key 10 0",
        "key 113 0",
    };
    EXPECT_EQ(lines(r.out), expected);
}

TEST_F(Headless, ScriptContinuesAcrossProgramsOfOneSession) {
    // The parent starts a child at "c" (in another folder); the child takes the next keys up to
    // its "q".
    const Outcome r = probe("key c\nkey 5\nmouse 1 1\nkey q\nkey n\nkey q\n", {"PARENT"});
    EXPECT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> expected = {
        "start PARENT clock " + std::to_string(kStart),
        "mouse -1 2",
        "key 99 0",
        "start CHILD clock " + std::to_string(kStart),
        "mouse -1 2",
        "key 53 0",
        "motion 1 1",
        "key 113 0",
        "child 7",
        "key 110 0",
        "clock " + std::to_string(kStart),
        "key 113 0",
    };
    EXPECT_EQ(lines(r.out), expected);
    const std::vector<std::string> trace = {"start PARENT", "start CHILD", "end CHILD 7",
                                            "end PARENT 0"};
    EXPECT_EQ(lines(dir.read("trace.txt")), trace);
    EXPECT_EQ(stateFiles(), 0) << "the session's maker removes its state";
}

TEST_F(Headless, EveryTopLevelRunStartsFreshUnlessTheSessionIsNamed) {
    const std::string script = "key 1\nkey q\nkey 2\nkey q\n";
    for (int i = 0; i < 2; ++i) {
        const Outcome r = probe(script, {"A"});
        EXPECT_EQ(lines(r.out).at(2), "key 49 0") << "run " << i;
    }
    const std::map<std::string, std::string> named = {{"ZB_SESSION", "chained"}};
    EXPECT_EQ(lines(probe(script, {"A"}, named).out).at(2), "key 49 0");
    EXPECT_EQ(lines(probe(script, {"A"}, named).out).at(2), "key 50 0");
    EXPECT_EQ(stateFiles(), 1) << "a named session keeps its state for the next run";
}

// The session's folder in TMPDIR, as the first program makes it.
std::string sessionFolder(const TempDir& dir) {
    return dir.file("zb-" + std::to_string(::getuid()));
}

// A link planted at the state file's name, where a session of a shared TMPDIR kept it and
// where it keeps it now: the link's target is never written; in the session's own folder the
// program refuses to go on with the link there.
TEST_F(Headless, ALinkAtTheStateFilesNameIsNeverFollowed) {
    const std::string script = "key q\n";
    const std::map<std::string, std::string> named = {{"ZB_SESSION", "4242-1"}};
    struct Row {
        const char* where;
        std::string link;
        bool goesOn;
    };
    const Row rows[] = {
        {"TMPDIR", dir.file("zb-session-4242-1.state"), true},
        {"the session's folder", sessionFolder(dir) + "/zb-session-4242-1.state", false},
    };
    ::mkdir(sessionFolder(dir).c_str(), 0700);
    for (const Row& row : rows) {
        dir.write("target", "the victim's file");
        std::filesystem::remove(row.link);
        std::filesystem::create_symlink(dir.file("target"), row.link);
        const Outcome r = probe(script, {"A"}, named);
        EXPECT_EQ(dir.read("target"), "the victim's file") << row.where;
        if (row.goesOn) {
            EXPECT_EQ(r.code, 0) << row.where << ": " << r.err;
        } else {
            EXPECT_EQ(r.code, 255) << row.where;
            EXPECT_NE(r.err.find("cannot keep the script's state"), std::string::npos)
                << row.where << ": " << r.err;
        }
        std::filesystem::remove(row.link);
    }
}

// A folder at the session folder's name that other users could reach (open to them, another
// user's, or a link) is passed over for a fresh one of this user's alone; the session goes on
// and leaves nothing in the stranger's folder.
TEST_F(Headless, AFolderOtherUsersCouldReachIsPassedOverForAFreshOne) {
    const std::string folder = sessionFolder(dir);
    const std::string elsewhere = dir.file("elsewhere");
    struct Row {
        const char* what;
        std::function<void()> plant;
        std::string inside;  // where the stranger's folder's contents are
    };
    const Row rows[] = {
        {"open to others", [&] { ::mkdir(folder.c_str(), 0700), ::chmod(folder.c_str(), 0777); },
         folder},
        {"another user's",
         [&] {
             ::mkdir(folder.c_str(), 0700);
             if (::chown(folder.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "chown";
         },
         folder},
        {"a link to a folder",
         [&] {
             ::mkdir(elsewhere.c_str(), 0700);
             std::filesystem::create_directory_symlink(elsewhere, folder);
         },
         elsewhere},
    };
    for (const Row& row : rows) {
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(elsewhere);
        row.plant();
        // A named session: its state stays where the session put it, to be looked for.
        const Outcome r = probe("key q\n", {"A"}, {{"ZB_SESSION", "77-1"}});
        EXPECT_EQ(r.code, 0) << row.what << ": " << r.err;
        EXPECT_NE(r.err.find(folder + " is not a folder of this user's alone: the session uses " +
                             folder + "-"),
                  std::string::npos)
            << row.what << ": " << r.err;
        EXPECT_TRUE(std::filesystem::is_empty(row.inside)) << row.what;
        int fresh = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = e.path().string();
            if (name.rfind(folder + "-", 0) != 0) continue;
            struct stat st {};
            ASSERT_EQ(::lstat(name.c_str(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode) && (st.st_mode & 0777) == 0700 &&
                        st.st_uid == ::getuid())
                << row.what << ": " << name;
            EXPECT_TRUE(std::filesystem::exists(e.path() / "zb-session-77-1.state")) << row.what;
            std::filesystem::remove_all(e.path());
            ++fresh;
        }
        EXPECT_EQ(fresh, 1) << row.what;
    }
    std::filesystem::remove(folder);
}

TEST_F(Headless, VirtualMinutesPassInMillisecondsOfWallTime) {
    const auto began = std::chrono::steady_clock::now();
    const Outcome r = probe("wait 600000\nkey n\nwait 1500\nkey n\nkey q\n", {"A"});
    const auto wall = std::chrono::steady_clock::now() - began;
    EXPECT_EQ(r.code, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[3], "clock " + std::to_string(kStart + 600000));
    EXPECT_EQ(out[5], "clock " + std::to_string(kStart + 601500));
    RecordProperty("wall_ms_for_601500_virtual_ms",
                   std::chrono::duration_cast<std::chrono::milliseconds>(wall).count());
}

TEST_F(Headless, SpeakerDelaysPassVirtualTimeAndTraceTheTone) {
    const Outcome r = probe("key t\nkey n\nkey q\n", {"A"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(lines(r.out).at(4), "clock " + std::to_string(kStart + 100));
    const std::vector<std::string> trace = {"start A", "tone 440 100", "end A 0"};
    EXPECT_EQ(lines(dir.read("trace.txt")), trace);
}

TEST_F(Headless, ExhaustedScriptPowersTheProgramOff) {
    const Outcome r = probe("key 1\n", {"A"});
    EXPECT_EQ(r.code, 255);
    EXPECT_NE(r.err.find("A: the script has ended"), std::string::npos) << r.err;
    EXPECT_EQ(lines(dir.read("trace.txt")).back(), "end A 255");
    EXPECT_EQ(stateFiles(), 0);
}

TEST_F(Headless, ProgramThatPollsWithoutWaitingIsPoweredOff) {
    // Waits of no time are polls too: they never let the script's wait end.
    for (const char* script : {"key b\nkey q\n", "key w\nwait 100\nkey q\n"}) {
        const Outcome r = probe(script, {"A"});
        EXPECT_EQ(r.code, 255) << script;
        EXPECT_NE(r.err.find("without waiting"), std::string::npos) << script << r.err;
    }
}

TEST_F(Headless, BadScriptStopsTheProgramBeforeItActs) {
    const Outcome r = probe("key a\n\n  jump 3\n", {"A"});
    EXPECT_EQ(r.code, 255);
    EXPECT_NE(r.err.find("line 3: unknown command \"jump\""), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(Headless, SnapWritesTheVisiblePageWhenTheProgramHasHandledWhatCameBefore) {
    const Outcome r = probe("key 4\nsnap four.png\nkey x\nsnap text.png\nkey q\n", {"A"});
    EXPECT_EQ(r.code, 0) << r.err;
    Png four, text;
    ASSERT_TRUE(readPng(dir.file("four.png"), four));
    EXPECT_TRUE(four.indexed);
    EXPECT_EQ(four.width, 640);
    EXPECT_EQ(four.height, 350);
    EXPECT_EQ(four.palette.size(), 16u);
    EXPECT_EQ(four.at(0, 0), 4);
    EXPECT_EQ(four.at(639, 349), 4);
    // Back in text mode the snapshot is the 80x25 text screen with "hello" at the top.
    ASSERT_TRUE(readPng(dir.file("text.png"), text));
    expectHelloScreen(text);
    const std::vector<std::string> trace = {"start A", "snap four.png", "snap text.png", "end A 0"};
    EXPECT_EQ(lines(dir.read("trace.txt")), trace);
    EXPECT_NE(r.out.find("hello\r\n"), std::string::npos) << "text goes to standard output too";
}

// The machine has one text screen: a child program writes on under what its parent wrote, and
// the parent's screen afterwards shows both, as a batch file's screen shows its programs' lines.
TEST_F(Headless, TheTextScreenPassesFromProgramToProgram) {
    const Outcome r = probe("key x\nkey c\nkey x\nkey q\nsnap both.png\nkey q\n", {"A"});
    EXPECT_EQ(r.code, 0) << r.err;
    Png both;
    ASSERT_TRUE(readPng(dir.file("both.png"), both));
    expectHelloScreen(both);
    auto litInRow = [&](int row) {
        int lit = 0;
        for (int y = row * 8; y < row * 8 + 8; ++y)
            for (int x = 0; x < 40; ++x) lit += both.at(x, y) == 7;
        return lit;
    };
    EXPECT_EQ(litInRow(1), litInRow(0)) << "the child's \"hello\" on the line under the parent's";
    EXPECT_EQ(litInRow(2), 0);
}

TEST_F(Headless, TextProgramReadsScriptKeysAndHasNoMouse) {
    const Outcome r = probe("type az\nkey Esc\nkey q\n", {"T", "text", "exit=3"});
    EXPECT_EQ(r.code, 3) << r.err;
    const std::vector<std::string> expected = {"start T clock " + std::to_string(kStart),
                                               "key 97 0", "key 122 0", "key 27 0", "key 113 0"};
    EXPECT_EQ(lines(r.out), expected);
}

TEST_F(Headless, WithoutAScriptThereIsNoMouseAndNoConsoleKeyboard) {
    std::map<std::string, std::string> env = {{"ZB_VIDEO", "headless"},
                                              {"TMPDIR", dir.path().string()}};
    const Outcome r = run({probePath(), "T", "text"}, env, dir.path().string());
    EXPECT_EQ(r.code, 255);
    EXPECT_NE(r.err.find("no keyboard"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace console_test
