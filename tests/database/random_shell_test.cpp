// The menu database changed through the shell as a user changes it: random creations, command
// and run-mode changes, label edits, deletions and drags, chosen from the options menu and the
// keys of the default installation's root page, with ESC at random steps. Every session is the
// built shell starting ZBADD and ZBDEL; after each one the database invariants hold, no
// temporary is left and CHKZB finds no errors.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "shell/tests/menu_keys.h"
#include "tests/database/invariants.h"
#include "tests/support/installation.h"

namespace {

namespace fs = std::filesystem;
using shell_test::Keys;
using zbtest::Installation;

constexpr int kSessionsPerSeed = 100;
constexpr int kSlots = 45;

// Command lines with the characters the shell hands on untouched.
const Keys kCommandPool = {
    "dir",
    "echo %1\"Name?\"",
    "cd \\ZB",
    "chkzb",
    "echo 50% & \"more\" $x @y :z",
    std::string(50, 'w'),
    "C:",
    "zb",
    "echo a:b",
};
const Keys kLabels = {"", "Word", "my files", "1234567890", "Go"};

class ShellDriver {
  public:
    explicit ShellDriver(unsigned seed) : random_(seed) {
        const std::string command = "ZB_BUILD_DIR='" + std::string(ZB_BIN_DIR) + "/..' '" +
                                    ZB_SOURCE_DIR + "/disk/make_install.sh' '" +
                                    inst_.drive().string() + "' E >/dev/null 2>&1";
        installed_ = std::system(command.c_str()) == 0;
    }
    bool installed() const { return installed_; }

    void step() {
        readRoot();
        const int roll = pick(100);
        if (roll < 30)
            create();
        else if (roll < 45)
            remove();
        else if (roll < 60)
            changeCommands();
        else if (roll < 70)
            changeRunMode();
        else if (roll < 80)
            changeLabels();
        else
            drag();
        // Text mode ends the session's pass: the page is saved.
        keys_.push_back("key F9");
        run();
        verify();
    }

  private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    bool chance(int percent) { return pick(100) < percent; }

    void readRoot() {
        entries_.assign(kSlots + 1, "0");
        const auto lines = inst_.readLines("ZB01.DAT");
        size_t at = 1;
        for (int slot = 1; slot <= kSlots && at < lines.size(); ++slot) {
            entries_[slot] = lines[at];
            at += lines[at] == "0" ? 1 : 4;
        }
    }
    // The icons of the root page; with `changes`, not the logo editor B01, whose batch code the
    // database keeps in use for good (deleted or added again it would free code 01).
    std::vector<int> slots(bool applicationsOnly, bool changes) const {
        std::vector<int> found;
        for (int n = 1; n <= kSlots; ++n)
            if (entries_[n] != "0" && (!applicationsOnly || entries_[n][0] != 'S') &&
                (!changes || entries_[n].substr(0, 3) != "B01"))
                found.push_back(n);
        return found;
    }
    bool anySlot(bool applicationsOnly, int& slot, bool changes = true) {
        const auto found = slots(applicationsOnly, changes);
        if (found.empty()) return false;
        slot = found[pick(static_cast<int>(found.size()))];
        return true;
    }
    // An answer, or now and then ESC in its place.
    void answer(const std::string& text, bool& cancelled) {
        if (cancelled) return;
        if (chance(8)) {
            keys_.push_back("key Esc");
            cancelled = true;
            return;
        }
        shell_test::Answer(keys_, text);
    }

    void create() {
        action_ = "create";
        keys_ = shell_test::Item(1, 1);
        bool cancelled = false;
        const bool subMenu = chance(25);
        // ESC at the kind or the run mode takes the default and goes on.
        if (chance(8))
            keys_.push_back("key Esc");
        else
            shell_test::Answer(keys_, subMenu ? "s" : "");
        if (!subMenu) {
            if (chance(8))
                keys_.push_back("key Esc");
            else
                shell_test::Answer(keys_, chance(50) ? "y" : "n");
        }
        for (int k = 0; k < 3; ++k) answer(kLabels[pick(5)], cancelled);
        if (subMenu) return;
        for (int k = pick(9); k > 0 && !cancelled; --k)
            answer(kCommandPool[pick(static_cast<int>(kCommandPool.size()))], cancelled);
        answer("", cancelled);
    }

    void remove() {
        int slot = 0;
        if (!anySlot(false, slot)) return create();
        action_ = "delete slot " + std::to_string(slot);
        keys_ = shell_test::Choose(slot);
        keys_.push_back("key Del");
        const int how = pick(3);
        if (how == 0) keys_.insert(keys_.end(), {"type y", "key Enter"});
        if (how == 1) keys_.insert(keys_.end(), {"type n", "key Enter"});
        if (how == 2) keys_.push_back("key Esc");
        keys_.push_back("key Esc");  // closes "Sub-menu contains icons...", else does nothing
    }

    // Keeps every stored line, now and then adds one.
    void changeCommands() {
        int slot = 0;
        if (!anySlot(true, slot)) return create();
        action_ = "commands of slot " + std::to_string(slot);
        keys_ = shell_test::Join({shell_test::Choose(slot), shell_test::Item(2, 2)});
        int stored = 0;
        for (const std::string& line : section(entries_[slot].substr(0, 3)))
            stored += !line.empty();
        bool cancelled = false;
        for (int k = 0; k < stored; ++k) answer("", cancelled);
        if (stored < 8 && chance(50)) {
            answer(kCommandPool[pick(static_cast<int>(kCommandPool.size()))], cancelled);
            ++stored;
        }
        if (stored < 8) answer("", cancelled);
    }

    void changeRunMode() {
        int slot = 0;
        if (!anySlot(true, slot)) return create();
        action_ = "run mode of slot " + std::to_string(slot);
        keys_ = shell_test::Join({shell_test::Choose(slot), shell_test::Item(1, 3)});
        bool cancelled = false;
        answer(chance(50) ? "y" : "n", cancelled);
    }

    void changeLabels() {
        int slot = 0;
        if (!anySlot(false, slot, false)) return create();
        action_ = "labels of slot " + std::to_string(slot);
        keys_ = shell_test::Join({shell_test::Choose(slot), shell_test::Item(2, 1)});
        bool cancelled = false;
        for (int k = 0; k < 3 && !cancelled; ++k) {
            for (int b = 0; b < 10; ++b) keys_.push_back("key Backspace");
            answer(kLabels[pick(5)], cancelled);
        }
    }

    void drag() {
        int slot = 0;
        if (!anySlot(false, slot, false)) return create();
        const int target = pick(kSlots) + 1;
        action_ = "drag slot " + std::to_string(slot) + " to " + std::to_string(target);
        keys_ = shell_test::Join({shell_test::PointAtSlot(slot),
                                  {"down right"},
                                  shell_test::CarryTo((target - 1) / 7, (target - 1) % 7),
                                  {"up right"}});
    }

    std::vector<std::string> section(const std::string& id) const {
        const auto sections = zbtest::readSections(inst_.readLines("ZB.USR"));
        const auto found = sections.find(id);
        return found == sections.end() ? std::vector<std::string>{} : found->second;
    }

    void run() {
        std::string script;
        for (const std::string& key : keys_) script += key + "\n";
        inst_.writeBytes((inst_.drive().parent_path() / "script.txt").string(), script);
        inst_.run("zb_c", {"E"});
    }

    void verify() {
        ASSERT_TRUE(zbtest::soundDatabase(
            inst_, {"ZBUSR.TMP", "ZBCMD.TMP", "ZBBAT.TMP", "ZBDEL.TMP", "ZBPAGE.TMP"}))
            << action_;
    }

    Installation inst_;
    std::mt19937 random_;
    bool installed_ = false;
    std::vector<std::string> entries_;
    Keys keys_;
    std::string action_;
};

TEST(RandomShellSession, EveryChangeThroughTheShellKeepsTheDatabaseSound) {
    for (unsigned seed : {7u, 2024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ShellDriver driver(seed);
        ASSERT_TRUE(driver.installed());
        for (int n = 0; n < kSessionsPerSeed && !::testing::Test::HasFatalFailure(); ++n)
            driver.step();
    }
}

}  // namespace
