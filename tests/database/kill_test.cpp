// Every writer of the menu database and of pictures killed at random moments: ZBADD, ZBDEL,
// ZBHIDDEN, the shell saving its page, the shell's Create Icon, Delete and drag into a sub-menu
// (each ZB.TMP, a tool and the pages as one change), ZBEDIT saving a picture, ZBPIC writing one.
// After every kill each file is either as it was or as the whole run leaves it (bytes and DOS
// attributes), never a mixture, a truncation or missing; the slot table changes only together with
// everything else (or, for a sub-menu, before its page goes), so a code is never marked without its
// icon's files; and the tools run again finish the job exactly as one uninterrupted run does.
//
// ZBINST too, killed at random system calls of its own and of its children, then the same
// option run again: the result is that of one uninterrupted run.
//
// 50 kills per writer and 6 per ZBINST run here; ZB_KILL_ROUNDS=1000 and
// ZB_INSTALL_KILL_ROUNDS=100 (scripts/kill_test.sh) run the long version.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "editor/tests/editor_run.h"
#include "install/tests/zbinst_fixture.h"
#include "shell/tests/menu_keys.h"
#include "tests/support/installation.h"
#include "tests/support/sample_database.h"

namespace {

namespace fs = std::filesystem;
using zbtest::Installation;
using Lines = std::vector<std::string>;

int rounds() {
    const char* text = std::getenv("ZB_KILL_ROUNDS");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 50;
}

// A file as the programs see it: its bytes and its DOS attributes.
struct FileState {
    std::string bytes, attributes;
    bool operator==(const FileState&) const = default;
};
// Every file of the installation directory but the temporaries, which a killed run may leave
// (the next run of the same program writes them anew); ZB.TMP, the shell's hand-over to ZBADD,
// is one of the files.
using Files = std::map<std::string, FileState>;

Files snapshot(const Installation& inst) {
    Files files;
    for (const auto& entry : fs::directory_iterator(inst.dir())) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || (name.ends_with(".TMP") && name != "ZB.TMP")) continue;
        files[name] = {inst.readBytes(name), inst.dosAttributes(name)};
    }
    return files;
}

void restore(const Installation& inst, const Files& files) {
    for (const auto& entry : fs::directory_iterator(inst.dir())) {
        if (entry.is_regular_file()) fs::remove(entry.path());
    }
    for (const auto& [name, state] : files) {
        inst.writeBytes(name, state.bytes);
        if (!state.attributes.empty()) inst.setDosAttributes(name, state.attributes);
    }
}

struct Writer {
    std::string what;
    std::function<void(const Installation&)> prepare;
    std::string program;
    Lines args;
    // The file the run changes last ("" when the order does not matter): once it is new, every
    // other file must be new too.
    std::string last;
    // The program run again after a kill completes the change exactly.
    bool rerunCompletes = true;
    // A change of several files that the next holder of the database lock (here CHKZB) finds
    // whole or puts back whole: after it every file is as before the run, or every file as after.
    bool wholeOrNone = false;
};

void prepareMenu(const Installation& inst) {
    zbtest::Menu().write(inst);
}

// The menu, the icon tools beside it (the shell starts them from the installation directory)
// and a script for the shell.
std::function<void(const Installation&)> shellSession(const shell_test::Keys& keys) {
    return [keys](const Installation& inst) {
        prepareMenu(inst);
        for (const char* tool : {"zbadd", "zbdel"}) {
            std::string name = tool;
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            fs::copy_file(std::string(ZB_BIN_DIR) + "/" + tool, inst.dir() / (name + ".EXE"),
                          fs::copy_options::overwrite_existing);
        }
        inst.writeLines((inst.drive().parent_path() / "script.txt").string(), keys);
    };
}

// A picture of the EGA icon size with `fill` in every byte of its planes.
std::string iconBlock(uint8_t fill) {
    constexpr int kWidth = 61, kHeight = 34, kPlanes = 4;
    std::string block = {char(kWidth - 1), 0, char(kHeight - 1), 0};
    block.append(kHeight * kPlanes * ((kWidth + 7) / 8), static_cast<char>(fill));
    return block + std::string(2, '\0');
}

std::vector<Writer> writers(const Installation& scratch) {
    const std::string png = (scratch.drive().parent_path() / "picture.png").string();
    return {
        {"ZBADD B", prepareMenu, "zbadd", {"B"}, "ZBFREE.DAT"},
        {"ZBADD R", prepareMenu, "zbadd", {"R"}, "ZBFREE.DAT"},
        {"ZBADD S01", prepareMenu, "zbadd", {"S01"}, "ZBFREE.DAT"},
        {"ZBDEL B03", prepareMenu, "zbdel", {"B03"}, "ZBFREE.DAT"},
        {"ZBDEL P05", prepareMenu, "zbdel", {"P05"}, "ZBFREE.DAT"},
        {"ZBDEL S02", prepareMenu, "zbdel", {"S02"}, "ZB02.DAT"},
        {"ZBHIDDEN h", prepareMenu, "zbhidden", {"h"}, ""},
        {"shell page save",
         [](const Installation& inst) {
             prepareMenu(inst);
             // The clock style item, then leaving: the root page is saved with the new header.
             inst.writeLines((inst.drive().parent_path() / "script.txt").string(),
                             {"wait 100", "key E", "key 0", "key Enter", "key F10"});
         },
         "zb_c",
         {"E"},
         "",
         false},
        // The sample menu's root page: B02 in slot 2, the sub-menu S02 in slot 13.
        {"shell Create Icon",
         shellSession(shell_test::Create("", "n", {"New", "icon", ""}, {"echo new"})),
         "zb_c",
         {"E"},
         "",
         false,
         true},
        {"shell Delete",
         shellSession(shell_test::Join(
             {shell_test::Choose(2), {"key Del", "type y", "key Enter", "key F10"}})),
         "zb_c",
         {"E"},
         "",
         false,
         true},
        {"shell drag into a sub-menu",
         shellSession(shell_test::Join({shell_test::PointAtSlot(2),
                                        {"down right"},
                                        shell_test::CarryTo(1, 5),
                                        {"up right", "key F10"}})),
         "zb_c",
         {"E"},
         "",
         false,
         true},
        {"ZBEDIT save",
         [](const Installation& inst) {
             // A damaged picture: the editor reads what there is and saves the whole block.
             inst.writeBytes("ABCE.ICN", std::string(100, '\xff'));
             editor_test::Script save(editor_test::kE);
             save.choose(0, 4).quit();
             inst.writeLines((inst.drive().parent_path() / "script.txt").string(), save.lines());
         },
         "zbedit",
         {"E", "abc"},
         "",
         false},
        {"ZBPIC frompng",
         [png](const Installation& inst) {
             inst.writeBytes("B0AE.ICN", iconBlock(0x5A));
             if (inst.run("zbpic", {"topng", "B0AE.ICN", png}).exitCode != 0)
                 throw std::runtime_error("no PNG");
             inst.writeBytes("B0AE.ICN", iconBlock(0xC3));
         },
         "zbpic",
         {"frompng", png, "B0AE.ICN"},
         ""},
    };
}

TEST(Kill, EveryWriterLeavesEveryFileOldOrNewAndTheDatabaseWhole) {
    std::mt19937 random(1994);
    const int kills = rounds();
    Installation scratch;
    for (const Writer& writer : writers(scratch)) {
        Installation inst;
        writer.prepare(inst);
        const Files before = snapshot(inst);
        const auto start = std::chrono::steady_clock::now();
        const int code = inst.run(writer.program, writer.args).exitCode;
        const auto took = std::chrono::steady_clock::now() - start;
        const Files after = snapshot(inst);
        ASSERT_NE(before, after) << writer.what << " changed nothing";
        if (!writer.last.empty()) {
            ASSERT_NE(before.contains(writer.last) ? before.at(writer.last) : FileState{},
                      after.contains(writer.last) ? after.at(writer.last) : FileState{})
                << writer.what;
        }
        // The kills come at random within a window that follows the program's pace: it
        // shrinks after a run that ended before its kill and grows after one that was killed.
        double window = std::chrono::duration_cast<std::chrono::microseconds>(took).count();

        const auto state = [](const Files& files, const std::string& name) {
            const auto it = files.find(name);
            return it == files.end() ? std::optional<FileState>() : it->second;
        };
        int midway = 0, halfway = 0;  // killed while running; with some files new, not all
        int undone = 0;               // a change put back whole by the next holder of the lock
        for (int round = 0; round < kills; ++round) {
            restore(inst, before);  // the script and the PNG beside the drive stay
            const Installation::Started run = inst.start(writer.program, writer.args);
            std::this_thread::sleep_for(
                std::chrono::microseconds(random() % (static_cast<unsigned>(window * 3 / 2) + 1)));
            ::kill(run.pid, SIGKILL);
            if (inst.finish(run).exitCode == 1000 + SIGKILL) {
                ++midway;
                window *= 1.1;
            } else {
                window *= 0.8;
            }

            const Files now = snapshot(inst);
            std::set<std::string> names;
            for (const Files* files : {&before, &after, &now})
                for (const auto& [name, ignored] : *files) names.insert(name);
            bool allNew = true, someNew = false;
            for (const std::string& name : names) {
                const auto is = state(now, name);
                EXPECT_TRUE(is == state(before, name) || is == state(after, name))
                    << writer.what << ", kill " << round << ": " << name
                    << " is neither old nor new";
                allNew = allNew && is == state(after, name);
                someNew = someNew || (is != state(before, name) && is == state(after, name));
            }
            if (someNew && !allNew) ++halfway;
            if (!writer.last.empty() && state(now, writer.last) == state(after, writer.last)) {
                EXPECT_TRUE(allNew) << writer.what << ", kill " << round << ": " << writer.last
                                    << " changed before the other files";
            }
            if (writer.wholeOrNone) {
                // A tool the killed shell started finishes first: it works under the shell's
                // lock, which CHKZB waits for.
                undone += inst.exists("ZBUNDO.TMP");
                (void)inst.run("chkzb");
                const Files recovered = snapshot(inst);
                EXPECT_TRUE(recovered == before || recovered == after)
                    << writer.what << ", kill " << round << ": a change neither whole nor undone";
                EXPECT_FALSE(inst.exists("ZBUNDO.TMP")) << writer.what << ", kill " << round;
            }
            if (writer.rerunCompletes && !allNew) {
                EXPECT_EQ(inst.run(writer.program, writer.args).exitCode, code) << writer.what;
                const Files again = snapshot(inst);
                for (const std::string& name : names) {
                    EXPECT_TRUE(state(again, name) == state(after, name))
                        << writer.what << ", kill " << round << ": run again, " << name
                        << " is not as one whole run leaves it";
                }
            }
            if (::testing::Test::HasFailure()) return;
        }
        // The kills must have hit running programs, not only finished ones.
        EXPECT_GT(midway, 0) << writer.what;
        std::printf("%s: %d kills, %d while it ran, %d between its replaces", writer.what.c_str(),
                    kills, midway, halfway);
        if (writer.wholeOrNone) std::printf(", %d put back whole", undone);
        std::printf("\n");
    }
}

// ---- ZBINST -------------------------------------------------------------------------------

// Rounds per ZBINST run below: ZB_INSTALL_KILL_ROUNDS, else 6 (each round installs twice).
int installRounds() {
    const char* text = std::getenv("ZB_INSTALL_KILL_ROUNDS");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 6;
}

// A run of ZBINST from the disk: what the drives hold first, the answers, the display.
struct InstallRun {
    const char* what;
    std::function<void(const zbinst_test::Drives&)> prepare;
    std::string option;
    char display;
};
void PrintTo(const InstallRun& run, std::ostream* os) {
    *os << run.what;
}

const InstallRun kInstallRuns[] = {
    {"option 1 on an empty drive", [](const zbinst_test::Drives&) {}, "1", 'E'},
    {"option 2 on 2.1", [](const zbinst_test::Drives& d) { zbinst_test::Write21(d); }, "2", 'E'},
    {"option 3 on 2.1", [](const zbinst_test::Drives& d) { zbinst_test::Write21(d); }, "3", 'E'},
    {"option 3 on 2.2", [](const zbinst_test::Drives& d) { zbinst_test::Write22(d, 'V'); }, "3",
     'V'},
};

// ZBINST killed at random system calls of its own and of its children (PKUNZIP, the command
// processor's COPY, ZBHIDDEN), all at once, then the same option run again: the installation
// and the drive's root hold exactly what one uninterrupted run leaves (names, bytes, DOS
// attributes), and CHKZB says of it what it says of that one. (The answer with the option
// comes last: a first run on an empty drive makes the directory and does not ask for it.)
class InstallKill : public ::testing::TestWithParam<InstallRun> {};

TEST_P(InstallKill, TheSameOptionRunAgainEndsAsOneUninterruptedRun) {
    const InstallRun& run = GetParam();
    const std::vector<std::string> answers = {"", "", "N", "", run.option};
    const std::vector<std::string> args = {std::string(1, run.display)};
    zbinst_test::Drives whole;
    run.prepare(whole);
    const test_support::Traced uninterrupted = whole.runKilled(answers, args, {});
    ASSERT_EQ(uninterrupted.exitCode, 0) << whole.out();
    const zbinst_test::Tree want = zbinst_test::ReadTree(whole.zb()),
                            wantRoot = zbinst_test::ReadTree(whole.c());
    const std::string verdict = whole.checkerVerdict(whole.zb());

    std::mt19937 random(1994);
    std::map<std::string, int> killedIn;  // kills per program
    const int kills = installRounds();
    for (int round = 0; round < kills; ++round) {
        const long call = 1 + static_cast<long>(random() % uninterrupted.calls);
        SCOPED_TRACE("killed at system call " + std::to_string(call));
        zbinst_test::Drives drives;
        run.prepare(drives);
        const test_support::Traced killed = drives.runKilled(answers, args, {call});
        ++killedIn[killed.killed ? killed.killedIn : "(ended first)"];
        const auto again = drives.run(answers, args);
        EXPECT_EQ(again.exitCode, 0);
        const zbinst_test::Tree got = zbinst_test::ReadTree(drives.zb()),
                                gotRoot = zbinst_test::ReadTree(drives.c());
        EXPECT_TRUE(got == want) << zbinst_test::TreeDifference(got, want) << "\n" << again.out;
        EXPECT_TRUE(gotRoot == wantRoot) << zbinst_test::TreeDifference(gotRoot, wantRoot);
        EXPECT_EQ(drives.checkerVerdict(drives.zb()), verdict);
        if (::testing::Test::HasFailure()) return;
    }
    std::string where;
    for (const auto& [program, n] : killedIn) where += " " + program + " " + std::to_string(n);
    std::printf("ZBINST %s: %d kills of %ld system calls:%s\n", run.what, kills,
                uninterrupted.calls, where.c_str());
}

INSTANTIATE_TEST_SUITE_P(Runs, InstallKill, ::testing::ValuesIn(kInstallRuns),
                         [](const auto& info) {
                             std::string name;
                             for (const char c : std::string(info.param.what))
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
