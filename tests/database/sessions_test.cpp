// Eight sessions on one installation at once, each through ZB.BAT as a user runs the menu, for
// several rounds. In each round every session, on the root page and on the Programs sub-menu,
// creates an icon, changes the labels and the run mode of one of its own (ZBDEL and ZBADD add it
// again), drags one within the page and one into the sub-menu, and deletes one; then it waits
// for the others (a resident icon whose command waits for a release the test gives when all
// eight are there), saves the root page once more without changing it and takes its last
// snapshot. A session's script acts only on icons the page files showed as its own when the
// round began: no other session moves those, while the slots of the icons they make meanwhile
// are theirs to find.
//
// After every round: every icon made and not deleted is on its page exactly once, the database
// holds its invariants (no code without its icon), no temporary is left, CHKZB finds no errors,
// and every session's last snapshot shows the root page as its file now says. At the end every
// icon is launched and writes its own marker.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "common/database_lock.h"
#include "common/page_file.h"
#include "platform/console/tests/run_helpers.h"
#include "shell/tests/menu_keys.h"
#include "tests/database/invariants.h"
#include "tests/support/installation.h"
#include "tests/support/programs.h"

namespace {

namespace fs = std::filesystem;
using shell_test::Keys;
using zbtest::Installation;

constexpr int kSessions = 8;
constexpr int kRounds = 5;
constexpr int kPauseSlot = 5;  // the resident icon that waits for the others
// Session i drags an icon to slot kTargets[i]: slots that no icon made meanwhile reaches, off
// the top row (where the pointer of a column under the menu bar opens a pull-down).
constexpr int kTargets[kSessions] = {30, 31, 32, 33, 34, 35, 37, 38};

struct Icon {
    std::string entry, label;
    int slot = 0;
};
// The icons of a page file by slot ("01" the root page, "02" the Programs sub-menu).
std::vector<Icon> IconsOf(const Installation& inst, const std::string& page) {
    const auto lines = inst.readLines("ZB" + page + ".DAT");
    std::vector<Icon> icons;
    size_t at = page == "01" ? 1 : 0;
    for (int slot = 1; at < lines.size(); ++slot) {
        if (lines[at] == "0") {
            ++at;
            continue;
        }
        icons.push_back({lines[at], at + 1 < lines.size() ? lines[at + 1] : "", slot});
        at += 4;
    }
    return icons;
}

// A session's own icons: labels "S<session>R<round>" made on the root page, "S<session>Q<round>"
// made on the sub-menu.
bool Own(const Icon& icon, int session) {
    return icon.label.size() >= 4 && icon.label[0] == 'S' &&
           icon.label[1] == static_cast<char>('0' + session) &&
           (icon.label[2] == 'R' || icon.label[2] == 'Q');
}

std::string MarkerCommand(const std::string& label) {
    return "echo " + label + ">C:\\MARK\\" + label + ".TXT";
}

// The pull-down a command left open is closed first. A carried icon keeps clear of the right
// edge, which the rightmost column's key would cross: that column is reached from the next one.
Keys Drag(int from, int to) {
    const int col = (to - 1) / 7, row = (to - 1) % 7;
    const Keys carry = col > 0 ? shell_test::CarryTo(col, row)
                               : shell_test::Join({shell_test::PointAt(1, row), {"mouse 40 0"}});
    return shell_test::Join(
        {{"key Esc"}, shell_test::PointAtSlot(from), {"down right"}, carry, {"up right"}});
}

Keys Delete(int slot) {
    return shell_test::Join({shell_test::Choose(slot), {"key Del", "type y", "key Enter"}});
}

// The keys of an "Icon Text" that keeps the first label line and writes `second` on the next.
Keys Relabel(int slot, const std::string& second) {
    Keys keys = shell_test::Join({shell_test::Choose(slot), shell_test::Item(2, 1)});
    keys.push_back("key Enter");
    for (int k = 0; k < 10; ++k) keys.push_back("key Backspace");
    shell_test::Answer(keys, second);
    keys.push_back("key Enter");
    return keys;
}

// The root page's last look: the pointer onto the first cell, as in the picture it is
// compared with.
Keys LastSnapshot(const std::string& name) {
    return shell_test::Join({shell_test::PointAt(0, 0), {"wait 100", "snap " + name}});
}

std::string ScriptText(const Keys& keys) {
    std::string text;
    for (const std::string& key : keys) text += key + "\n";
    return text;
}

class EightSessions : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(
            std::system((test_support::makeInstallCommand(inst_.drive(), "E") + " >/dev/null 2>&1")
                            .c_str()),
            0);
        fs::create_directories(inst_.drive() / "MARK");
        fs::create_directories(base() / "bin");
        fs::create_directories(base() / "arrived");
        // The pause: a host command that the command processor finds on the host's PATH.
        const fs::path barrier = base() / "bin" / "zbbarrier";
        inst_.writeBytes(barrier.string(),
                         "#!/bin/sh\ntouch '" + (base() / "arrived").string() +
                             "'/$$\nn=0\nwhile [ ! -e '" + (base() / "release").string() +
                             "' ] && [ $n -lt 6000 ]; do sleep 0.02; n=$((n+1)); done\n");
        fs::permissions(barrier, fs::perms::owner_all);
        // The pause icon goes into the first free slot of the default root page.
        Keys make = shell_test::Create("", "y", {"Pause", "", ""}, {"zbbarrier"});
        make.push_back("key F10");
        Run({make}, false);
        const auto root = IconsOf(inst_, "01");
        ASSERT_TRUE(std::any_of(root.begin(), root.end(), [](const Icon& icon) {
            return icon.slot == kPauseSlot && icon.label == "Pause";
        }));
    }

    fs::path base() const { return inst_.drive().parent_path(); }

    // Runs one session per script through ZB.BAT, all at once; with `barrier`, releases them
    // when every one has reached its pause.
    void Run(const std::vector<Keys>& scripts, bool barrier) {
        std::vector<pid_t> pids;
        for (size_t i = 0; i < scripts.size(); ++i) {
            const std::string tag = std::to_string(i);
            const fs::path script = base() / ("session" + tag + ".txt");
            inst_.writeBytes(script.string(), ScriptText(scripts[i]));
            pids.push_back(
                zbtest::spawnProgram({std::string(ZB_BIN_DIR) + "/zbcmd", "ZB.BAT"},
                                     {"ZB_DRIVE_C=" + inst_.drive().string(), "ZB_VIDEO=headless",
                                      "ZB_SCRIPT=" + script.string(),
                                      "ZB_TRACE=" + (base() / ("trace" + tag + ".txt")).string(),
                                      "ZB_CLOCK=1994-06-01 12:00:00", "TMPDIR=" + base().string(),
                                      "PATH=" + (base() / "bin").string() + ":/usr/bin:/bin"},
                                     inst_.dir(), "/dev/null", base() / ("out" + tag + ".txt"),
                                     base() / ("err" + tag + ".txt")));
        }
        if (barrier) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            auto arrived = [&] {
                return std::distance(fs::directory_iterator(base() / "arrived"),
                                     fs::directory_iterator());
            };
            while (arrived() < static_cast<long>(scripts.size()) &&
                   std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(arrived(), static_cast<long>(scripts.size())) << "sessions at the pause";
            inst_.writeBytes((base() / "release").string(), "");
        }
        for (const pid_t pid : pids) ::waitpid(pid, nullptr, 0);
        if (barrier) {
            fs::remove(base() / "release");
            for (const auto& entry : fs::directory_iterator(base() / "arrived"))
                fs::remove(entry.path());
        }
    }

    // The root page drawn afresh from its file by a shell of its own at `clock`.
    console_test::Png Fresh(const std::string& clock) {
        const fs::path script = base() / "fresh.txt";
        inst_.writeBytes(script.string(), ScriptText(LastSnapshot("fresh.png")));
        const pid_t pid = zbtest::spawnProgram(
            {std::string(ZB_BIN_DIR) + "/zb_c", "E"},
            {"ZB_DRIVE_C=" + inst_.drive().string(), "ZB_VIDEO=headless",
             "ZB_SCRIPT=" + script.string(), "ZB_CLOCK=" + clock, "TMPDIR=" + base().string()},
            inst_.dir(), "/dev/null", base() / "fresh_out.txt", base() / "fresh_err.txt");
        ::waitpid(pid, nullptr, 0);
        console_test::Png png;
        EXPECT_TRUE(console_test::readPng((base() / "fresh.png").string(), png));
        return png;
    }

    // Every session's last snapshot against the root page as its file says, outside the clock
    // and date: the box around every pixel in which fresh pictures at other times differ.
    void ExpectLastSnapshotsShowThePage() {
        const console_test::Png page = Fresh("1994-06-01 12:00:00");
        int left = page.width, top = page.height, right = -1, bottom = -1;
        for (const char* clock : {"1995-07-02 15:15:15", "1996-08-03 18:31:46",
                                  "1997-09-04 09:42:23", "1998-10-05 21:08:59"}) {
            const console_test::Png other = Fresh(clock);
            ASSERT_EQ(other.pixels.size(), page.pixels.size());
            for (int y = 0; y < page.height; ++y) {
                for (int x = 0; x < page.width; ++x) {
                    if (page.at(x, y) == other.at(x, y)) continue;
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
            }
        }
        for (int i = 0; i < kSessions; ++i) {
            console_test::Png last;
            ASSERT_TRUE(console_test::readPng(
                (base() / ("last" + std::to_string(i) + ".png")).string(), last))
                << "session " << i;
            ASSERT_EQ(last.pixels.size(), page.pixels.size());
            int differ = 0, firstX = -1, firstY = -1;
            for (int y = 0; y < page.height; ++y) {
                for (int x = 0; x < page.width; ++x) {
                    const bool clock = x >= left && x <= right && y >= top && y <= bottom;
                    if (clock || page.at(x, y) == last.at(x, y)) continue;
                    if (differ++ == 0) firstX = x, firstY = y;
                }
            }
            EXPECT_EQ(differ, 0) << "session " << i << ": first at " << firstX << "," << firstY;
        }
    }

    // The scripts of one round, planned from the page files as they are now; `alive` follows
    // the icons made and deleted (label -> page).
    std::vector<Keys> PlanRound(int round, std::map<std::string, std::string>& alive) {
        const auto root = IconsOf(inst_, "01"), sub = IconsOf(inst_, "02");
        std::set<int> taken;
        for (const Icon& icon : root) taken.insert(icon.slot);
        std::vector<Keys> scripts;
        for (int i = 0; i < kSessions; ++i) {
            const std::string made = "S" + std::to_string(i) + "R" + std::to_string(round);
            const std::string madeBelow = "S" + std::to_string(i) + "Q" + std::to_string(round);
            Keys keys = shell_test::Create("", (i + round) % 2 ? "y" : "n", {made, "new", ""},
                                           {MarkerCommand(made)});
            alive[made] = "01";
            std::vector<Icon> own;
            for (const Icon& icon : root)
                if (Own(icon, i)) own.push_back(icon);
            // The one made last round: new labels, the other run mode, and a drag to its target.
            const std::string last = "S" + std::to_string(i) + "R" + std::to_string(round - 1);
            for (const Icon& icon : own) {
                if (icon.label != last) continue;
                keys = shell_test::Join(
                    {keys, Relabel(icon.slot, "t" + std::to_string(round)),
                     shell_test::Join({shell_test::Choose(icon.slot),
                                       shell_test::Item(1, 3),
                                       {round % 2 ? "type y" : "type n", "key Enter"}})});
                const int target = kTargets[i];
                if (!taken.contains(target))
                    keys = shell_test::Join({keys, Drag(icon.slot, target)});
            }
            // The oldest one goes into the sub-menu.
            for (const Icon& icon : own) {
                if (icon.label == last || own.size() < 2) continue;
                keys = shell_test::Join({keys, Drag(icon.slot, 1)});
                alive[icon.label] = "02";
                break;
            }
            // On the sub-menu: the oldest of its own there goes, a new one comes.
            keys = shell_test::Join({keys, shell_test::Launch(1)});
            for (const Icon& icon : sub) {
                if (!Own(icon, i)) continue;
                keys = shell_test::Join({keys, Delete(icon.slot)});
                alive.erase(icon.label);
                break;
            }
            keys = shell_test::Join({keys, shell_test::Create("", "n", {madeBelow, "", ""},
                                                              {MarkerCommand(madeBelow)})});
            alive[madeBelow] = "02";
            // Back to the root page, the pause, one more save that changes nothing (the pause
            // icon's labels kept), the pull-down closed and the last look.
            keys = shell_test::Join({keys,
                                     shell_test::Launch(1),
                                     shell_test::Launch(kPauseSlot),
                                     shell_test::Choose(kPauseSlot),
                                     shell_test::Item(2, 1),
                                     {"key Enter", "key Enter", "key Enter", "key Esc"},
                                     LastSnapshot("last" + std::to_string(i) + ".png")});
            scripts.push_back(keys);
        }
        return scripts;
    }

    void ExpectAlive(const std::map<std::string, std::string>& alive) {
        std::map<std::string, std::vector<std::string>> found;
        for (const char* page : {"01", "02"})
            for (const Icon& icon : IconsOf(inst_, page)) found[icon.label].push_back(page);
        for (const auto& [label, page] : alive)
            EXPECT_EQ(found[label], std::vector<std::string>{page}) << label;
        for (const auto& [label, pages] : found) {
            if (label.size() >= 4 && label[0] == 'S' && (label[2] == 'R' || label[2] == 'Q')) {
                EXPECT_TRUE(alive.contains(label)) << label << " was deleted";
            }
        }
    }

    void ExpectNoTemporary() {
        for (const auto& entry : fs::directory_iterator(inst_.dir())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(!name.ends_with(".TMP") || name == "ZB.TMP") << name << " left behind";
        }
    }

    // Every icon launched in one session: each writes its marker.
    void ExpectEveryIconRunsItsCommands(const std::map<std::string, std::string>& alive) {
        Keys keys;
        for (const char* page : {"01", "02"}) {
            for (const Icon& icon : IconsOf(inst_, page)) {
                if (!alive.contains(icon.label)) continue;
                const bool below = std::string(page) == "02";
                // A batch icon ends the shell; ZB.BAT runs it and starts the shell on the root.
                const bool resident = icon.entry[0] == 'R';
                if (below) keys = shell_test::Join({keys, shell_test::Launch(1)});
                keys = shell_test::Join({keys, shell_test::Launch(icon.slot)});
                if (below && resident) keys = shell_test::Join({keys, shell_test::Launch(1)});
            }
        }
        keys.push_back("key F10");
        Run({keys}, false);
        for (const auto& [label, page] : alive) {
            const fs::path marker = inst_.drive() / "MARK" / (label + ".TXT");
            EXPECT_EQ(zbtest::splitLines(zbtest::readHostFile(marker)),
                      std::vector<std::string>{label})
                << label;
        }
    }

    // A host command for an icon: runs its arguments in the installation directory, as another
    // program at work on the menu files would; "zbzap folder NAME" puts a folder in NAME's place.
    void InstallZap() {
        const fs::path zap = base() / "bin" / "zbzap";
        inst_.writeBytes(zap.string(),
                         "#!/bin/sh\ncd '" + inst_.dir().string() +
                             "' || exit 1\nif [ \"$1\" = folder ]; then rm -f \"$2\" && "
                             "mkdir \"$2\"; else \"$@\"; fi\n");
        fs::permissions(zap, fs::perms::owner_all);
    }
    // The slot of the icon labelled `label` on `page`, 0 when it is not there.
    int SlotOf(const std::string& page, const std::string& label) {
        for (const Icon& icon : IconsOf(inst_, page))
            if (icon.label == label) return icon.slot;
        return 0;
    }
    int ErrorTones() {
        return zbtest::countLinesStartingWith(zbtest::readHostFile(base() / "trace0.txt"),
                                              "tone 220");
    }
    std::string Read(const std::string& name) { return inst_.readBytes(name); }

    Installation inst_;
};

// Another session deletes the sub-menu page this one shows: a change saved on it is refused with
// the error tone and makes no page file; the next open of the sub-menu is refused as for any
// sub-menu whose page is missing.
TEST_F(EightSessions, ASubMenuDeletedWhileShownTakesNoSaveAndNoLongerOpens) {
    InstallZap();
    Run({shell_test::Join({shell_test::Launch(1),
                           shell_test::Create("", "y", {"Zap", "", ""}, {"zbzap rm ZB02.DAT"}),
                           {"key F10"}})},
        false);
    const int zap = SlotOf("02", "Zap");
    ASSERT_GT(zap, 0);
    const std::string root = Read("ZB01.DAT");
    fs::remove(base() / "trace0.txt");
    Run({shell_test::Join({shell_test::Launch(1),
                           shell_test::Launch(zap),
                           shell_test::Choose(zap),
                           shell_test::Item(1, 4),
                           {"type k", "key Enter"},
                           shell_test::Launch(1),
                           shell_test::Launch(1),
                           {"key F10"}})},
        false);
    EXPECT_FALSE(inst_.exists("ZB02.DAT"));
    EXPECT_EQ(Read("ZB01.DAT"), root);
    EXPECT_GE(ErrorTones(), 2);
    EXPECT_EQ(
        zbtest::countLinesStartingWith(zbtest::readHostFile(base() / "trace0.txt"), "end ZB_C 255"),
        1);
    ExpectNoTemporary();
}

// Another program makes the root page unreadable (a folder in its place) after the shell read
// it: an icon made then is refused with the error tone, its registration undone, and nothing
// is written over the page.
TEST_F(EightSessions, APageMadeUnreadableMeanwhileTakesNoIconAndKeepsNoRegistration) {
    InstallZap();
    Run({shell_test::Join({shell_test::Create("", "y", {"Zap", "", ""}, {"zbzap folder ZB01.DAT"}),
                           {"key F10"}})},
        false);
    const int zap = SlotOf("01", "Zap");
    ASSERT_GT(zap, 0);
    std::map<std::string, std::string> files;
    for (const char* name : {"ZBFREE.DAT", "ZB.USR", "ZB.CMD", "ZB.BAT", "ZB.TMP"})
        files[name] = Read(name);
    fs::remove(base() / "trace0.txt");
    Run({shell_test::Join({shell_test::Launch(zap),
                           shell_test::Create("", "n", {"Lost", "", ""}, {"echo lost"}),
                           {"key F10"}})},
        false);
    const std::string trace = zbtest::readHostFile(base() / "trace0.txt");
    EXPECT_EQ(zbtest::countLinesStartingWith(trace, "end ZBADD"), 1) << trace;
    EXPECT_GE(ErrorTones(), 1);
    EXPECT_TRUE(fs::is_directory(inst_.dir() / "ZB01.DAT"));
    EXPECT_TRUE(fs::is_empty(inst_.dir() / "ZB01.DAT"));
    for (const auto& [name, bytes] : files) EXPECT_EQ(Read(name), bytes) << name;
    ExpectNoTemporary();
}

// Another program keeps the menu files past the lock's wait: the shell's Create Icon gives the
// error signal and the tools' message, ZBADD never runs and no file changes.
TEST_F(EightSessions, AnIconMadeWhileTheMenuFilesStayBusyChangesNothing) {
    std::map<std::string, std::string> files;
    for (const char* name : {"ZB01.DAT", "ZBFREE.DAT", "ZB.USR", "ZB.CMD", "ZB.BAT", "ZB.TMP"})
        files[name] = Read(name);
    const int holder = ::open(inst_.dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    fs::remove(base() / "trace0.txt");
    // The script ends in the page after the refusal: nothing else is saved.
    Run({shell_test::Create("", "n", {"Busy", "", ""}, {"echo busy"})}, false);
    ::close(holder);
    const std::string trace = zbtest::readHostFile(base() / "trace0.txt");
    EXPECT_EQ(zbtest::countLinesStartingWith(trace, "start ZBADD"), 0) << trace;
    EXPECT_EQ(ErrorTones(), 1) << trace;
    EXPECT_NE(zbtest::readHostFile(base() / "out0.txt").find(zb::kDatabaseBusy), std::string::npos);
    for (const auto& [name, bytes] : files) EXPECT_EQ(Read(name), bytes) << name;
    ExpectNoTemporary();
}

// One session makes an icon on a page whose last free slot another session filled meanwhile:
// the icon is refused with the error signal and its registration undone; the other's stays.
TEST_F(EightSessions, AnIconMadeOnAPageAnotherSessionFilledIsRefusedAndUndone) {
    // Every slot of the root page but the last holds an icon registered by ZBADD.
    std::vector<std::string> root = inst_.readLines("ZB01.DAT");
    for (int slot = kPauseSlot + 1; slot < zb::kMaxPositions; ++slot) {
        if (zb::underClock(slot)) {
            root.push_back("0");
            continue;
        }
        inst_.writeLines("ZB.TMP", {"echo filler"});
        const int code = inst_.run("zbadd", {"B"}).exitCode;
        ASSERT_GT(code, 0);
        root.insert(root.end(), {"B" + zbtest::hex2(code) + "S", "Filler", "", ""});
    }
    inst_.writeLines("ZB01.DAT", root);
    ASSERT_TRUE(zbtest::soundDatabase(inst_, {}));
    // The first waits at the pause, then makes its icon; the second fills the last slot first.
    const Keys late =
        shell_test::Join({shell_test::Launch(kPauseSlot),
                          shell_test::Create("", "n", {"Late", "", ""}, {"echo late"})});
    const Keys early =
        shell_test::Join({shell_test::Create("", "n", {"Early", "", ""}, {"echo early"}),
                          shell_test::Launch(kPauseSlot)});
    fs::remove(base() / "trace0.txt");
    Run({late, early}, true);
    EXPECT_EQ(SlotOf("01", "Early"), zb::kMaxPositions);
    EXPECT_EQ(SlotOf("01", "Late"), 0);
    EXPECT_EQ(ErrorTones(), 1);
    const std::string trace = zbtest::readHostFile(base() / "trace0.txt");
    EXPECT_EQ(zbtest::countLinesStartingWith(trace, "end ZBADD"), 1) << trace;
    EXPECT_TRUE(zbtest::soundDatabase(inst_, {}));
    ExpectNoTemporary();
}

// Two sessions change the root page's settings one after the other while both run: the last
// change of each setting is kept, and a settings save keeps the other session's icon.
TEST_F(EightSessions, EachSettingKeepsItsLastChangeAndASettingsSaveKeepsEveryIcon) {
    ASSERT_EQ(inst_.readLines("ZB01.DAT")[0], "AT100N230");
    // One session: the digital clock (saved as the pause runs), after the pause the mouse speed
    // (saved as the shell is left). The other, meanwhile: an icon and the labels off.
    const Keys first = shell_test::Join({shell_test::Item(3, 1),
                                         shell_test::Launch(kPauseSlot),
                                         shell_test::Item(0, 4),
                                         {"key F10"}});
    const Keys second =
        shell_test::Join({shell_test::Create("", "n", {"Kept", "", ""}, {"echo kept"}),
                          shell_test::Item(0, 2),
                          shell_test::Launch(kPauseSlot),
                          {"key F10"}});
    Run({first, second}, true);
    EXPECT_EQ(inst_.readLines("ZB01.DAT")[0], "DF100F230");
    EXPECT_GT(SlotOf("01", "Kept"), 0);
    EXPECT_TRUE(zbtest::soundDatabase(inst_, {}));
}

TEST_F(EightSessions, EveryIconMadeIsOnItsPageOnceAndEverySessionShowsThePageAsItStands) {
    std::map<std::string, std::string> alive;
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Run(PlanRound(round, alive), true);
        ExpectAlive(alive);
        ExpectNoTemporary();
        EXPECT_TRUE(zbtest::soundDatabase(inst_, {}));
        ExpectLastSnapshotsShowThePage();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d sessions x %d rounds in %.1f s: %d icons made, %zu on their pages\n", kSessions,
                kRounds, seconds, 2 * kSessions * kRounds, alive.size());
    if (!HasFailure()) ExpectEveryIconRunsItsCommands(alive);
}

}  // namespace
