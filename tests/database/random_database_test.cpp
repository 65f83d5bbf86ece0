// Thousands of icon additions and deletions through the built ZBADD and ZBDEL on one
// installation, with this test playing the shell: it writes ZB.TMP, runs ZBADD with the type,
// puts the new IconEntry and its three label lines into a page and saves it; it runs ZBDEL with
// the icon id and turns the position into "0". After every step the database invariants hold,
// ZB.USR holds the commands as typed, no temporary is left, and CHKZB finds no errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/database/invariants.h"
#include "tests/support/installation.h"
#include "tests/support/sample_database.h"

namespace {

namespace fs = std::filesystem;
using zbtest::Installation;
using zbtest::slotLine;
using Lines = std::vector<std::string>;

constexpr int kOperationsPerSeed = 500;
constexpr int kPositions = 45;

using zbtest::hex2;
// Command lines a user might type: directory and drive changes that work and fail, programs
// found as .exe, a batch file that gets inlined, the menu itself, parameters with a prompt
// text, and a line of the full 50 characters.
const Lines kCommandPool = {
    "dir",       "echo hello world",
    "cd \\UTIL", "cd\\util",
    "cd..",      "cd ..",
    "wp report", "cd nowhere",
    "setup",     "C:",
    "zb",        "edit %1\"File name\"",
    "CD \\ZB",   "dir /w",
    "wp",        std::string(50, 'x'),
    "cd util",
};

Lines concat(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Icon {
    std::string entry;
    std::array<std::string, 3> labels;
};

struct Page {
    int parent = 0;  // 0 for the root page
    std::array<std::optional<Icon>, kPositions> positions;
};

class ShellPlayer {
  public:
    explicit ShellPlayer(unsigned seed) : random_(seed) { install(); }

    void step() {
        // More additions than deletions, so that the menu grows over several pages while
        // freed codes keep being reused.
        const int roll = pick(100);
        if (roll < 45) {
            addApplication("BRP"[pick(3)]);
        } else if (roll < 60) {
            addSubMenu();
        } else {
            deleteIcon();
        }
        if (!::testing::Test::HasFatalFailure()) verify();
    }

    int iconCount() const {
        int count = 0;
        for (const auto& [code, page] : pages_) {
            for (const auto& position : page.positions) count += position ? 1 : 0;
        }
        return count;
    }
    const Installation& installation() const { return inst_; }
    const std::string& lastAction() const { return action_; }

  private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // What the installer leaves: the root page with the icon editor B01, its ZB.USR section,
    // an empty ZB.CMD, the ZB.BAT loop for C:\ZB and EGA; a \UTIL directory with WP.EXE and
    // a SETUP.BAT in the installation directory for the commands to find.
    void install() {
        Page root;
        root.positions[0] = Icon{"B01SE", {"Icon", "editor", ""}};
        pages_[1] = root;
        commands_["B01"] = {"cd \\ZB", "zbedit E"};
        savePage(1);
        inst_.writeLines("ZB.USR", {":B01", "cd \\ZB", "zbedit E", ":"});
        inst_.writeLines("ZB.CMD", {":"});
        inst_.writeLines("ZB.BAT",
                         {":top", "echo off", "cls", "C:", "cd \\ZB", "zb_c E",
                          "if errorlevel 255 goto ZBFF", "if errorlevel 1 goto ZB01", "goto ZBFF",
                          ":ZB01", "cd \\ZB", "zbedit E", "goto top", ":ZBFF", "cd \\"});
        std::string used(254, '0');
        used[0] = 'X';
        inst_.writeLines("ZBFREE.DAT", {std::string(254, '0'), used, used});
        inst_.writeLines("SETUP.BAT", {"echo setting up", "rem done"});
        fs::create_directories(inst_.drive() / "UTIL");
        inst_.writeBytes(inst_.drive() / "UTIL" / "WP.EXE", "MZ");
    }

    // The shell's save: header on the root page, then every position up to the last icon, and
    // now and then a few trailing empty positions.
    void savePage(int code) {
        const Page& page = pages_.at(code);
        Lines lines;
        if (code == 1) lines.push_back("A10N03230");
        int last = 0;
        for (int p = 0; p < kPositions; ++p) {
            if (page.positions[p]) last = p + 1;
        }
        last = std::min(kPositions, last + pick(3));
        for (int p = 0; p < last; ++p) {
            if (!page.positions[p]) {
                lines.push_back("0");
                continue;
            }
            lines.push_back(page.positions[p]->entry);
            lines.insert(lines.end(), page.positions[p]->labels.begin(),
                         page.positions[p]->labels.end());
        }
        inst_.writeLines("ZB" + hex2(code) + ".DAT", lines);
    }

    // A free position of a random page (never 39..42 under the clock, never a GoBackEntry).
    bool freePosition(int& pageCode, int& position) {
        std::vector<std::pair<int, int>> free;
        for (const auto& [code, page] : pages_) {
            for (int p = 1; p <= kPositions; ++p) {
                if ((p >= 39 && p <= 42) || page.positions[p - 1]) continue;
                free.emplace_back(code, p);
            }
        }
        if (free.empty()) return false;
        std::tie(pageCode, position) = free[pick(static_cast<int>(free.size()))];
        return true;
    }

    int lowestFree(const std::set<int>& used) const {
        for (int code = 1; code <= 254; ++code) {
            if (!used.contains(code)) return code;
        }
        return 0;
    }

    // A random IconEntry tail: one-key letter, access letter and password of 0..3 characters.
    std::string entryTail() {
        std::string tail;
        if (pick(2) == 0) return tail;
        tail += pick(3) == 0 ? ' ' : static_cast<char>('A' + pick(26));
        if (pick(2) == 0) return tail;
        tail += pick(2) == 0 ? 'A' : 'M';
        for (int i = pick(4); i > 0; --i) tail += static_cast<char>('a' + pick(26));
        return tail;
    }

    std::array<std::string, 3> randomLabels() {
        static const Lines kWords = {"", "Word", "Games", "my files", "1234567890", "Go"};
        return {kWords[pick(6)], kWords[pick(6)], kWords[pick(6)]};
    }

    void place(int pageCode, int position, const std::string& entry) {
        pages_[pageCode].positions[position - 1] = Icon{entry, randomLabels()};
        savePage(pageCode);
    }

    void addApplication(char type) {
        int pageCode = 0, position = 0;
        if (!freePosition(pageCode, position)) return;
        Lines typed;
        for (int i = pick(9); i > 0; --i)
            typed.push_back(kCommandPool[pick(static_cast<int>(kCommandPool.size()))]);
        inst_.writeLines("ZB.TMP", typed);

        std::set<int>& used = type == 'B' ? batch_ : resident_;
        const int expected = lowestFree(used);
        action_ = std::string("zbadd ") + type + " (expecting " + std::to_string(expected) + ")";
        const zbtest::RunResult result = inst_.run("zbadd", {std::string(1, type)});
        ASSERT_EQ(result.exitCode, expected) << action_ << "\n" << result.out << result.err;
        if (expected == 0) return;
        used.insert(expected);
        const std::string id = type + hex2(expected);
        commands_[id] = typed.empty() ? Lines{""} : typed;
        place(pageCode, position, id + (pick(4) == 0 ? "C" : "S") + entryTail());
    }

    void addSubMenu() {
        int pageCode = 0, position = 0;
        if (!freePosition(pageCode, position)) return;
        const int expected = lowestFree(pagesUsed());
        const std::string arg = "S" + hex2(pageCode);
        action_ = "zbadd " + arg + " (expecting " + std::to_string(expected) + ")";
        const zbtest::RunResult result = inst_.run("zbadd", {arg});
        ASSERT_EQ(result.exitCode, expected) << action_ << "\n" << result.out << result.err;
        if (expected == 0) return;
        ASSERT_EQ(inst_.readLines("ZB" + hex2(expected) + ".DAT"),
                  (Lines{arg + "S", "Go to", "previous", "menu"}));
        Page page;
        page.parent = pageCode;
        page.positions[0] = Icon{arg + "S", {"Go to", "previous", "menu"}};
        pages_[expected] = page;
        place(pageCode, position, "S" + hex2(expected) + "S" + entryTail());
    }

    std::set<int> pagesUsed() const {
        std::set<int> used;
        for (const auto& [code, page] : pages_) used.insert(code);
        return used;
    }

    bool holdsIcons(int pageCode) const {
        const Page& page = pages_.at(pageCode);
        for (int p = 1; p < kPositions; ++p) {
            if (page.positions[p]) return true;
        }
        return false;
    }

    // Every file of the installation directory with its bytes.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(inst_.dir())) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file()) files[name] = inst_.readBytes(name);
        }
        return files;
    }

    void deleteIcon() {
        std::vector<std::pair<int, int>> icons;  // page, position (never B01 or a GoBackEntry)
        for (const auto& [code, page] : pages_) {
            for (int p = code == 1 ? 1 : 2; p <= kPositions; ++p) {
                if (page.positions[p - 1] && page.positions[p - 1]->entry.substr(0, 3) != "B01") {
                    icons.emplace_back(code, p);
                }
            }
        }
        if (icons.empty()) return;
        const auto [pageCode, position] = icons[pick(static_cast<int>(icons.size()))];
        const std::string id = pages_[pageCode].positions[position - 1]->entry.substr(0, 3);
        const int code = std::stoi(id.substr(1), nullptr, 16);
        const bool refused = id[0] == 'S' && holdsIcons(code);
        action_ = "zbdel " + id + (refused ? " (expecting refusal)" : "");

        const auto before = snapshot();
        const zbtest::RunResult result = inst_.run("zbdel", {id});
        ASSERT_EQ(result.exitCode, refused ? 2 : 0) << action_ << "\n" << result.out << result.err;
        if (refused) {
            ASSERT_EQ(snapshot(), before) << action_;
            return;
        }
        switch (id[0]) {
            case 'B':
                batch_.erase(code);
                break;
            case 'S':
                pages_.erase(code);
                break;
            default:
                resident_.erase(code);
                break;
        }
        commands_.erase(id);
        pages_[pageCode].positions[position - 1].reset();
        savePage(pageCode);
    }

    void verify() {
        ASSERT_TRUE(
            zbtest::soundDatabase(inst_, {"ZBUSR.TMP", "ZBCMD.TMP", "ZBBAT.TMP", "ZBDEL.TMP"}))
            << action_;
        const auto sections = zbtest::readSections(inst_.readLines("ZB.USR"));
        for (const auto& [id, typed] : commands_) {
            ASSERT_TRUE(sections.contains(id)) << action_ << ": " << id;
            ASSERT_EQ(sections.at(id), typed) << action_ << ": ZB.USR section of " << id;
        }
    }

    Installation inst_;
    std::mt19937 random_;
    std::map<int, Page> pages_;
    std::set<int> batch_{1}, resident_;
    std::map<std::string, Lines> commands_;
    std::string action_;
};

// The invariant checker that the randomized run relies on: quiet on a consistent database,
// and it finds each kind of breach.
TEST(DatabaseInvariants, FindEachKindOfBreach) {
    Installation inst;
    zbtest::writeSampleDatabase(inst);
    ASSERT_EQ(zbtest::invariantBreaches(inst), Lines{});

    // The root page with its sub-menu icon S02 moved from position 4 to 39 (under the clock).
    const Lines sample = zbtest::sampleRootPage();
    Lines underClock(sample.begin(), sample.begin() + 13);
    underClock.insert(underClock.end(), 35, "0");
    underClock.insert(underClock.end(), {"S02S", "", "", ""});
    Lines twice = zbtest::sampleRootPage();
    twice.insert(twice.end(), {"B02S", "", "", ""});
    const Lines batHead = {
        ":top", "echo off", "cls", "C:", "cd \\ZB", "zb_c E", "if errorlevel 255 goto ZBFF"};
    struct Case {
        std::string file;
        Lines lines;
        std::string breach;  // part of the expected report
    };
    const std::vector<Case> cases = {
        {"ZBFREE.DAT",
         {slotLine({1, 2}), slotLine({1, 2, 3}), slotLine({1, 2})},
         "batch code 03 marked used"},
        {"ZBFREE.DAT", {slotLine({1, 2}), slotLine({1, 2}), slotLine({1})}, "ZB02.DAT exists"},
        {"ZB.USR", {":B01", ":R01", ":P02", ":B02"}, "does not end with the EndLine"},
        {"ZB.USR", {":B01", ":R01", ":P02", ":B02", ":R01", ":"}, "section R01 twice"},
        {"ZB.CMD", {":R01", "&wp", ":"}, "P02 has no section in ZB.CMD"},
        {"ZB.BAT",
         concat(batHead, {"if errorlevel 1 goto ZB01", "if errorlevel 2 goto ZB02", "goto ZBFF",
                          ":ZB01", "goto top", ":ZB02", "goto top", ":ZBFF", "cd \\"}),
         "chain not descending"},
        {"ZB.BAT",
         concat(batHead, {"if errorlevel 2 goto ZB02", "if errorlevel 1 goto ZB01", "goto ZBFF",
                          ":ZB01", "goto top", ":ZBFF", "cd \\"}),
         "labels differ"},
        {"ZB03.DAT", {"S01S", "Go to", "previous", "menu"}, "ZB03.DAT exists for a free code"},
        {"ZB01.DAT", twice, "B02 shown on two pages"},
        {"ZB01.DAT", underClock, "icon at position 39"},
        {"ZB02.DAT", {"S01S", "Go to", "previous"}, "labels missing"},
    };
    for (const Case& c : cases) {
        Installation damaged;
        zbtest::writeSampleDatabase(damaged);
        damaged.writeLines(c.file, c.lines);
        const Lines found = zbtest::invariantBreaches(damaged);
        EXPECT_TRUE(std::any_of(
            found.begin(), found.end(),
            [&](const std::string& b) { return b.find(c.breach) != std::string::npos; }))
            << c.file << ": expected '" << c.breach << "'";
    }
}

class RandomDatabase : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomDatabase, InvariantsHoldAfterEveryAddAndDelete) {
    ShellPlayer player(GetParam());
    int most = 0;
    for (int i = 0; i < kOperationsPerSeed; ++i) {
        ASSERT_NO_FATAL_FAILURE(player.step()) << "operation " << i;
        most = std::max(most, player.iconCount());
    }
    // The walk must have grown the menu well beyond one page to test anything.
    EXPECT_GT(most, 41);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomDatabase, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
