// The shell editing its menus in whole sessions through ZB.BAT, as a user meets it: the default
// installation, the shell, ZBADD and ZBDEL as separate programs, and after every step the
// database files as expected and CHKZB's "No errors found.".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "shell/tests/menu_keys.h"
#include "shell/tests/shell_run.h"

namespace shell_test {
namespace {

using Lines = Keys;

Lines Split(const std::string& text) {
    Lines lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

Lines Without(Lines lines, const Lines& drop) {
    for (const std::string& d : drop) {
        const auto at = std::find(lines.begin(), lines.end(), d);
        if (at != lines.end()) lines.erase(at);
    }
    return lines;
}

const char* const kFiles[] = {"ZB.BAT", "ZB.USR", "ZB.CMD", "ZBFREE.DAT", "ZB01.DAT", "ZB02.DAT"};

// The programs of the default installation for `display` with a menu of the tests' own: on the
// root page Programs (S02, Alt+P), Logo editor (B01), Check menus (B02, Alt+C) and Quit (R01,
// Alt+Q); the Programs page holds three resident icons.
void Install(const Installation& zb, char display) {
    zb.installDefault(display);
    const std::string d(1, display);
    const std::string shell = display == 'G' ? "zb_g G" : display == 'H' ? "zb_h H" : "zb_c " + d;
    zb.write("ZB.BAT", {":top",
                        "echo off",
                        "cls",
                        "C:",
                        "cd \\ZB",
                        shell,
                        "if errorlevel 255 goto ZBFF",
                        "if errorlevel 2 goto ZB02",
                        "if errorlevel 1 goto ZB01",
                        "goto ZBFF",
                        ":ZB01",
                        "cd \\ZB",
                        "zbedit " + d,
                        "goto top",
                        ":ZB02",
                        "chkzb",
                        "pause",
                        "goto top",
                        ":ZBFF",
                        "cd \\"});
    zb.write("ZB.USR", {":B01", "cd \\ZB", "zbedit " + d, ":B02", "chkzb", "pause", ":R01", "quit",
                        ":R02", "dir", ":R03", "dir /w", ":R04", "ver", ":"});
    zb.write("ZB.CMD", {":R01", "&quit", ":R02", "&dir", ":R03", "&dir /w", ":R04", "&ver", ":"});
    zb.write("ZBFREE.DAT", {"XXXX" + std::string(250, '0'), "XX" + std::string(252, '0'),
                            "XX" + std::string(252, '0')});
    zb.page("01", {{"S02SP", "Programs"},
                   {"B01S", "Logo", "editor"},
                   {"B02SC", "Check", "menus"},
                   {"R01SQ", "Quit", "ZENOBAR"}});
    zb.page("02", {{"S01S", "Go to", "previous", "menu"},
                   {"R02ST", "Terminal"},
                   {"R03SF", "Files"},
                   {"R04SE", "Text", "editor"}});
}

class EditingSession : public ::testing::Test {
  protected:
    void SetUp() override {
        Install(zb_, 'E');
        for (const char* name : kFiles) original_[name] = Split(zb_.read(name));
    }
    // The session runs the script on the root page and ends with Quit (Alt+Q).
    Result Session(Lines script) {
        script.push_back("key Alt+Q");
        const Result r = zb_.run("zbcmd", {"ZB.BAT"}, script);
        EXPECT_NE(r.out.find("Type ZB to return to ZENOBAR..."), std::string::npos) << r.out;
        return r;
    }
    void ExpectClean() {
        const std::string out = zb_.check();
        EXPECT_NE(out.find("No errors found."), std::string::npos) << out;
        EXPECT_FALSE(zb_.exists("ZBDEL.TMP"));
    }
    void ExpectUnchanged(const std::string& except = "") {
        for (const char* name : kFiles)
            if (name != except) EXPECT_EQ(Split(zb_.read(name)), original_[name]) << name;
    }
    Lines Original(const std::string& name) { return original_[name]; }

    Installation zb_;
    std::map<std::string, Lines> original_;
};

// The default root page: Programs (S02), Logo editor (B01), Check menus (B02), Quit (R01).

TEST_F(EditingSession, DelKeyDeletesAfterTheConfirmation) {
    const Result r =
        Session({"key G", "key 3", "key Enter", "key Del", "wait 100", "snap verify.png", "type y",
                 "key Enter", "wait 100", "snap deleted.png"});
    EXPECT_EQ(r.lines("start ZBDEL").size(), 1u);
    EXPECT_EQ(r.lines("start ZBDEL")[0], "start ZBDEL B02");
    EXPECT_TRUE(r.lines("tone 220").empty());
    Lines bat =
        Without(Original("ZB.BAT"), {"if errorlevel 2 goto ZB02", ":ZB02", "chkzb", "pause"});
    bat.erase(std::find(bat.begin(), bat.end(), ":ZBFF") - 1);  // the section's "goto top"
    EXPECT_EQ(Split(zb_.read("ZB.BAT")), bat);
    EXPECT_EQ(Split(zb_.read("ZB.USR")), Without(Original("ZB.USR"), {":B02", "chkzb", "pause"}));
    Lines free = Original("ZBFREE.DAT");
    free[1][1] = '0';
    EXPECT_EQ(Split(zb_.read("ZBFREE.DAT")), free);
    Lines root = Original("ZB01.DAT");
    root.erase(root.begin() + 9, root.begin() + 13);
    root.insert(root.begin() + 9, "0");
    EXPECT_EQ(Split(zb_.read("ZB01.DAT")), root);
    ExpectClean();
    ExpectScreen(zb_, "verify.png", "e_delete_verify");
}

TEST_F(EditingSession, DeletionRefusedOrNotConfirmedChangesNothing) {
    struct Case {
        const char* what;
        Lines keys;
        size_t errorTones;
    };
    const Case cases[] = {
        {"answered n", {"key G", "key 3", "key Enter", "key Del", "type n", "key Enter"}, 0},
        {"ESC at Verify", {"key G", "key 3", "key Enter", "key Del", "key Esc"}, 0},
        {"nothing selected", {"key Del"}, 1},
        // The way back of a sub-menu page is never deleted.
        {"way back",
         {"key G", "key 1", "key Enter", "key Enter", "wait 100", "key G", "key 1", "key Enter",
          "key Del", "key F10"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = Session(c.keys);
        EXPECT_TRUE(r.lines("start ZBDEL").empty());
        EXPECT_EQ(r.lines("tone 220").size(), c.errorTones);
        ExpectUnchanged();
    }
}

TEST_F(EditingSession, SubMenuThatHoldsIconsStays) {
    const Result r = Session({"key G", "key 1", "key Enter", "key Del", "type y", "key Enter",
                              "wait 100", "snap holds.png", "key Esc"});
    EXPECT_EQ(r.lines("start ZBDEL S02").size(), 1u);
    EXPECT_EQ(r.lines("tone 220").size(), 1u);
    ExpectUnchanged();
    ExpectClean();
    ExpectScreen(zb_, "holds.png", "e_delete_holds_icons");
}

TEST_F(EditingSession, DeletionWithoutZbdelOrWithAReadOnlyFileChangesNothing) {
    namespace fs = std::filesystem;
    const Lines keys = {"key G", "key 3", "key Enter", "key Del", "type y", "key Enter"};
    fs::rename(zb_.hostPath("ZBDEL.EXE"), zb_.hostPath("ZBDEL.OLD"));
    Result r = Session(keys);
    EXPECT_EQ(r.lines("tone 220").size(), 1u);
    ExpectUnchanged();
    fs::rename(zb_.hostPath("ZBDEL.OLD"), zb_.hostPath("ZBDEL.EXE"));
    fs::permissions(zb_.hostPath("ZB.USR"),
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    r = Session(keys);
    EXPECT_TRUE(r.lines("start ZBDEL").empty());
    EXPECT_EQ(r.lines("tone 220").size(), 1u);
    ExpectUnchanged();
    ExpectClean();
}

TEST_F(EditingSession, CreatesABatchIconThatRunsThroughTheBatchFile) {
    const Result r =
        Session(Join({Create("", "n", {"Say", "hello", ""}, {"echo hello from %0 & more"}),
                      {"wait 100", "snap created.png"},
                      Launch(5)}));
    EXPECT_TRUE(r.lines("tone 220").empty());
    EXPECT_EQ(r.lines("start ZBADD B").size(), 1u);
    EXPECT_EQ(std::count(r.trace.begin(), r.trace.end(), "end ZB_C 3"), 1);
    EXPECT_NE(r.out.find("hello from ZB.BAT & more"), std::string::npos) << r.out;
    EXPECT_EQ(Split(zb_.read("ZB.TMP")), Lines{"echo hello from %0 & more"});
    Lines usr = Original("ZB.USR");
    usr.insert(usr.end() - 1, {":B03", "echo hello from %0 & more"});
    EXPECT_EQ(Split(zb_.read("ZB.USR")), usr);
    const Lines root = Split(zb_.read("ZB01.DAT"));
    EXPECT_EQ(Lines(root.begin() + 17, root.end()), (Lines{"B03S", "Say", "hello", ""}));
    ExpectClean();
}

TEST_F(EditingSession, CreatesAResidentIconWithAParameterAndItsPrompt) {
    const Result r =
        Session(Join({Create("", "", {"Greet", "", ""}, {"echo Hi %1!\"Whom to greet?\""}),
                      Launch(5),
                      {"wait 100", "snap prompt.png", "type World", "key Enter", "wait 100"}}));
    EXPECT_TRUE(r.lines("tone 220").empty());
    EXPECT_EQ(r.lines("start ZBADD P").size(), 1u);
    EXPECT_NE(r.out.find("Hi World!"), std::string::npos) << r.out;
    const Lines root = Split(zb_.read("ZB01.DAT"));
    EXPECT_EQ(root[17], "P05S");
    Lines cmd = Original("ZB.CMD");
    cmd.insert(cmd.end() - 1, {":P05", "&echo Hi %1!\"Whom to greet?\""});
    EXPECT_EQ(Split(zb_.read("ZB.CMD")), cmd);
    ExpectClean();
}

TEST_F(EditingSession, CreatesASubMenuThatOpensAndLeadsBack) {
    const Result r = Session(Join(
        {Create("s", "", {"More", "things", ""}, {}), Launch(5), {"snap sub.png"}, Launch(1)}));
    EXPECT_TRUE(r.lines("tone 220").empty());
    EXPECT_EQ(r.lines("start ZBADD S01").size(), 1u);
    EXPECT_EQ(Split(zb_.read("ZB03.DAT")), (Lines{"S01S", "Go to", "previous", "menu"}));
    const Lines root = Split(zb_.read("ZB01.DAT"));
    EXPECT_EQ(Lines(root.begin() + 17, root.end()), (Lines{"S03S", "More", "things", ""}));
    EXPECT_EQ(Split(zb_.read("ZBFREE.DAT"))[2].substr(0, 4), "XXX0");
    for (const char* name : {"ZB.BAT", "ZB.USR", "ZB.CMD", "ZB02.DAT"})
        EXPECT_EQ(Split(zb_.read(name)), Original(name)) << name;
    ExpectClean();
}

TEST_F(EditingSession, EscAtAnyStepOfCreateIcon) {
    struct Case {
        const char* what;
        Lines keys;
        bool created;
    };
    const Lines open = Item(1, 1);
    const Case cases[] = {
        // ESC at the kind or the run mode takes the default; at a label or a command line it
        // cancels the whole creation.
        {"first label", Join({open, {"key Enter", "key Enter", "key Esc"}}), false},
        {"third label",
         Join(
             {open,
              {"key Enter", "key Enter", "type A", "key Enter", "type B", "key Enter", "key Esc"}}),
         false},
        {"commands",
         Join({open,
               {"key Enter", "key Enter", "key Enter", "key Enter", "key Enter", "type dir",
                "key Enter", "key Esc"}}),
         false},
        {"kind",
         Join({open,
               {"key Esc", "key Enter", "type X", "key Enter", "key Enter", "key Enter", "type dir",
                "key Enter", "key Enter"}}),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Result r = Session(c.keys);
        EXPECT_TRUE(r.lines("tone 220").empty());
        EXPECT_EQ(r.lines("start ZBADD").size(), c.created ? 1u : 0u);
        if (!c.created) {
            ExpectUnchanged();
            EXPECT_FALSE(zb_.exists("ZB.TMP"));
        }
        ExpectClean();
    }
}

std::map<std::string, std::string> Files(const Installation& zb) {
    std::map<std::string, std::string> files;
    for (const char* name : kFiles) files[name] = zb.read(name);
    return files;
}

TEST(EditingFailures, AFailedAdditionGivesTheSlotBack) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        void (*prepare)(const Installation&);
        bool zbaddRuns;
    };
    const Case cases[] = {
        {"no free code left",
         [](const Installation& zb) {
             Lines free = Split(zb.read("ZBFREE.DAT"));
             free[1] = std::string(254, 'X');
             zb.write("ZBFREE.DAT", free);
         },
         true},
        {"ZBADD missing", [](const Installation& zb) { fs::remove(zb.hostPath("ZBADD.EXE")); },
         false},
        {"read-only ZB.BAT",
         [](const Installation& zb) {
             fs::permissions(zb.hostPath("ZB.BAT"), fs::perms::all, fs::perm_options::remove);
             fs::permissions(zb.hostPath("ZB.BAT"), fs::perms::owner_read, fs::perm_options::add);
         },
         false},
        {"read-only page",
         [](const Installation& zb) {
             fs::permissions(zb.hostPath("ZB01.DAT"), fs::perms::all, fs::perm_options::remove);
             fs::permissions(zb.hostPath("ZB01.DAT"), fs::perms::owner_read, fs::perm_options::add);
         },
         false},
        // ZBADD has taken code 03 when it cannot make its temporary: it ends with a run-time
        // error whose number is no code it gave.
        {"run-time error of ZBADD",
         [](const Installation& zb) { fs::create_directory(zb.hostPath("ZBBAT.TMP")); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installation zb;
        Install(zb, 'E');
        c.prepare(zb);
        const auto before = Files(zb);
        const Result r = zb.run("zbcmd", {"ZB.BAT"},
                                Join({Create("", "n", {"New", "", ""}, {"dir"}), {"key Alt+Q"}}));
        EXPECT_EQ(r.lines("start ZBADD").size(), c.zbaddRuns ? 1u : 0u);
        // A page that cannot be written signals again when the shell tries to save it.
        EXPECT_GE(r.lines("tone 220").size(), 1u);
        auto after = Files(zb);
        // A code ZBADD took before its run-time error may stay taken; nothing uses it.
        if (std::string(c.what) == "run-time error of ZBADD")
            after["ZBFREE.DAT"] = before.at("ZBFREE.DAT");
        EXPECT_EQ(after, before);
        const std::string out = zb.check();
        EXPECT_NE(out.find("No errors found."), std::string::npos) << out;
    }
}

TEST_F(EditingSession, IconCmndsAddsTheIconAgainWithEverythingButItsCommands) {
    // Check menus (B02, Alt+C): keep line 1, change line 2, end on line 3.
    const Result r =
        Session(Join({Choose(3),
                      Item(2, 2),
                      {"wait 100", "snap editor.png", "key Enter", "key Backspace", "key Backspace",
                       "key Backspace", "key Backspace", "key Backspace", "type echo done",
                       "key Enter", "key Enter", "key Alt+C", "wait 100"}}));
    EXPECT_TRUE(r.lines("tone 220").empty());
    EXPECT_EQ(r.lines("start ZBDEL B02").size(), 1u);
    EXPECT_EQ(r.lines("start ZBADD B").size(), 1u);
    EXPECT_EQ(std::count(r.trace.begin(), r.trace.end(), "end ZB_C 2"), 1);
    EXPECT_NE(r.out.find("done"), std::string::npos) << r.out;
    const Lines root = Split(zb_.read("ZB01.DAT"));
    EXPECT_EQ(Lines(root.begin() + 9, root.begin() + 13), (Lines{"B02SC", "Check", "menus", ""}));
    Lines usr = Without(Original("ZB.USR"), {":B02", "chkzb", "pause"});
    usr.insert(usr.end() - 1, {":B02", "chkzb", "echo done"});
    EXPECT_EQ(Split(zb_.read("ZB.USR")), usr);
    ExpectClean();
    ExpectScreen(zb_, "editor.png", "e_commands_editor");
}

TEST_F(EditingSession, RamUsageChangesTheRunModeOnlyWhenTheAnswerDoes) {
    Result r = Session(Join({Choose(3), Item(1, 3), {"wait 100", "snap ram.png", "key Enter"}}));
    EXPECT_TRUE(r.lines("start ZBDEL").empty());
    ExpectUnchanged();
    ExpectScreen(zb_, "ram.png", "e_ram_usage");
    r = Session(Join({Choose(3), Item(1, 3), {"type y", "key Enter"}}));
    EXPECT_EQ(r.lines("start ZBDEL B02").size(), 1u);
    EXPECT_EQ(r.lines("start ZBADD R").size(), 1u);
    const Lines root = Split(zb_.read("ZB01.DAT"));
    EXPECT_EQ(root[9], "R05SC");
    Lines cmd = Original("ZB.CMD");
    cmd.insert(cmd.end() - 1, {":R05", "$chkzb.exe ", "&pause"});
    EXPECT_EQ(Split(zb_.read("ZB.CMD")), cmd);
    ExpectClean();
}

TEST_F(EditingSession, IconTextChangesTheLabelsOnly) {
    const Result r = Session(
        Join({Choose(3),
              Item(2, 1),
              {"wait 100", "snap labels.png", "key Backspace", "key Backspace", "key Backspace",
               "key Backspace", "key Backspace", "type A very long label", "key Enter", "key Enter",
               "type third", "key Enter", "wait 100", "snap relabelled.png"}}));
    EXPECT_TRUE(r.lines("tone 220").empty());
    EXPECT_TRUE(r.lines("start ZBADD").empty());
    EXPECT_TRUE(r.lines("start ZBDEL").empty());
    const Lines root = Split(zb_.read("ZB01.DAT"));
    EXPECT_EQ(Lines(root.begin() + 9, root.begin() + 13),
              (Lines{"B02SC", "A very lon", "menus", "third"}));
    ExpectUnchanged("ZB01.DAT");
    ExpectScreen(zb_, "labels.png", "e_icon_text");
}

TEST_F(EditingSession, AccessLevelsAndPasswords) {
    // The logo editor (B01, slot 2): "No Access" with an empty password, then password "abc"
    // (typed "abcd"); a wrong password refuses the run; then "Old Passwd" and a new one, and
    // "No Modify", which keeps it.
    const Result r = Session(Join({
        Choose(2),
        Item(1, 2),
        {"wait 100", "snap level.png", "type a", "key Enter"},
        Item(2, 3),
        {"type abcd", "key Enter"},
        Launch(2),
        {"type xyz", "key Enter"},
        Choose(2),
        Item(2, 3),
        {"wait 100", "snap old.png", "type abc", "key Enter", "type Q", "key Enter"},
        Choose(2),
        Item(1, 2),
        {"type Q", "key Enter", "type m", "key Enter"},
    }));
    // The wrong password at the run, and nothing else, gave the error signal.
    EXPECT_EQ(r.lines("tone 220").size(), 1u);
    EXPECT_EQ(std::count(r.trace.begin(), r.trace.end(), "end ZB_C 1"), 0);
    const Lines root = Split(zb_.read("ZB01.DAT"));
    EXPECT_EQ(root[5], "B01S MQ");
    ExpectUnchanged("ZB01.DAT");
    ExpectScreen(zb_, "level.png", "e_use_passwd");
    ExpectScreen(zb_, "old.png", "e_old_passwd");
}

}  // namespace
}  // namespace shell_test
