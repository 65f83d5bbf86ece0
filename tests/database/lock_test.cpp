// Several programs at work on one installation at once, as two session windows or a tool run by
// hand beside the menu make it: the writers of the menu database take turns, so the database
// stays consistent, every new icon gets its own code, and a program that cannot get its turn
// in time says so and changes nothing.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/database/invariants.h"
#include "tests/support/installation.h"
#include "tests/support/sample_database.h"

namespace {

namespace fs = std::filesystem;
using zbtest::hex2;
using zbtest::Installation;
using zbtest::Menu;
using Lines = std::vector<std::string>;

struct ToolRun {
    std::string program;
    std::string arg;  // "" for none
};

// A random mixture of additions of every kind, deletions of icons of the root page (each at
// most once) and ZBHIDDEN runs.
std::vector<ToolRun> randomRuns(std::mt19937& random, const Menu& menu, int count) {
    std::vector<std::string> deletable(menu.rootIds.begin() + 1, menu.rootIds.end());
    std::shuffle(deletable.begin(), deletable.end(), random);
    std::vector<ToolRun> runs;
    for (int i = 0; i < count; ++i) {
        switch (random() % 4) {
            case 0:
                runs.push_back({"zbadd", std::string(1, "BRP"[random() % 3])});
                break;
            case 1:
                runs.push_back({"zbadd", "S01"});
                break;
            case 2:
                if (!deletable.empty()) {
                    runs.push_back({"zbdel", deletable.back()});
                    deletable.pop_back();
                    break;
                }
                [[fallthrough]];
            default:
                runs.push_back({"zbhidden", random() % 2 ? "/h" : ""});
                break;
        }
    }
    return runs;
}

// Holds the lock of the installation directory as the programs take it.
class HeldLock {
  public:
    explicit HeldLock(const fs::path& dir)
        : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) throw std::runtime_error("cannot lock");
    }
    ~HeldLock() { ::close(fd_); }

  private:
    int fd_;
};

std::map<std::string, std::string> snapshot(const Installation& inst) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(inst.dir())) {
        const std::string name = entry.path().filename().string();
        files[name] = inst.readBytes(name) + "|" + inst.dosAttributes(name);
    }
    return files;
}

TEST(DatabaseLock, TwentyToolsAtOnceLeaveAConsistentDatabase) {
    std::mt19937 random(17);
    for (int round = 0; round < 5; ++round) {
        Installation inst;
        Menu menu;
        menu.write(inst);
        const std::vector<ToolRun> runs = randomRuns(random, menu, 20);
        std::vector<Installation::Started> started;
        for (size_t i = 0; i < runs.size(); ++i) {
            const Lines args = runs[i].arg.empty() ? Lines{} : Lines{runs[i].arg};
            started.push_back(inst.start(runs[i].program, args, {}, std::to_string(i)));
        }
        // The test plays the shell afterwards: a new icon's entry goes onto the root page, a
        // deleted one leaves it.
        std::vector<std::string> ids = menu.rootIds, added;
        std::set<std::string> given;
        for (size_t i = 0; i < runs.size(); ++i) {
            const zbtest::RunResult result = inst.finish(started[i]);
            const std::string what = runs[i].program + " " + runs[i].arg;
            if (runs[i].program == "zbadd") {
                ASSERT_GT(result.exitCode, 0) << what << ": " << result.out << result.err;
                ASSERT_LT(result.exitCode, 255) << what << ": " << result.out << result.err;
                const std::string id = runs[i].arg.substr(0, 1) + hex2(result.exitCode);
                const std::string space = id[0] == 'P' ? "R" + id.substr(1) : id;
                ASSERT_TRUE(given.insert(space).second) << what << " gave " << id << " twice";
                added.push_back(id);  // a deleted icon's code may come back
            } else if (runs[i].program == "zbdel") {
                ASSERT_EQ(result.exitCode, 0) << what << ": " << result.out << result.err;
                std::erase(ids, runs[i].arg);
            } else {
                ASSERT_EQ(result.exitCode, 0) << what << ": " << result.out << result.err;
            }
        }
        ids.insert(ids.end(), added.begin(), added.end());
        Lines root = {"A10N03230"};
        for (const std::string& id : ids) root.insert(root.end(), {id + "S", "Label", "", ""});
        inst.writeLines("ZB01.DAT", root);

        EXPECT_TRUE(zbtest::soundDatabase(
            inst, {"ZBUSR.TMP", "ZBCMD.TMP", "ZBBAT.TMP", "ZBDEL.TMP", "ZBFREE.TMP"}))
            << "round " << round;
    }
}

// The shell's clock style item, then leaving: the root page is saved with the new header.
void writeShellSaveScript(const Installation& inst) {
    inst.writeLines((inst.drive().parent_path() / "script.txt").string(),
                    {"wait 100", "key E", "key 0", "key Enter", "key F10"});
}

TEST(DatabaseLock, AProgramThatCannotGetItsTurnChangesNothing) {
    Installation inst;
    Menu menu;
    menu.write(inst);
    writeShellSaveScript(inst);
    const auto before = snapshot(inst);
    {
        HeldLock other(inst.dir());
        // The shell signals the error and leaves without its change.
        const Installation::Started shell = inst.start("zb_c", {"E"}, {}, "shell");
        const ToolRun runs[] = {
            {"zbadd", "B"}, {"zbadd", "S01"}, {"zbdel", "R01"}, {"zbhidden", "h"}};
        // Exit codes the callers read as "nothing done": ZBADD no code, ZBDEL the code that
        // keeps the icon on the shell's page.
        const int expected[] = {0, 0, 2, 1};
        std::vector<Installation::Started> started;
        for (size_t i = 0; i < std::size(runs); ++i)
            started.push_back(inst.start(runs[i].program, {runs[i].arg}, {}, std::to_string(i)));
        for (size_t i = 0; i < std::size(runs); ++i) {
            const zbtest::RunResult result = inst.finish(started[i]);
            EXPECT_EQ(result.exitCode, expected[i]) << runs[i].program;
            EXPECT_EQ(result.out,
                      "The menu files are in use by another program: nothing changed.\r\n")
                << runs[i].program;
        }
        inst.finish(shell);
    }
    EXPECT_EQ(snapshot(inst), before);
}

TEST(DatabaseLock, AProgramWaitsForItsTurn) {
    Installation inst;
    Menu menu;
    menu.write(inst);
    writeShellSaveScript(inst);
    Installation::Started adder, shell;
    {
        HeldLock other(inst.dir());
        adder = inst.start("zbadd", {"B"});
        shell = inst.start("zb_c", {"E"}, {}, "shell");
        ::usleep(300 * 1000);
        // Still waiting: nothing written yet.
        EXPECT_EQ(inst.readLines("ZBFREE.DAT")[1], zbtest::slotLine({1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(inst.readLines("ZB01.DAT")[0], "A10N03230");
    }
    EXPECT_EQ(inst.finish(adder).exitCode, 7);
    EXPECT_EQ(inst.readLines("ZBFREE.DAT")[1], zbtest::slotLine({1, 2, 3, 4, 5, 6, 7}));
    inst.finish(shell);
    EXPECT_EQ(inst.readLines("ZB01.DAT")[0][0], 'D');  // the digital clock, saved
}

}  // namespace
