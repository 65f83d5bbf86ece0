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

// Cuts text at each CR LF and keeps empty lines, so "a\r\n\r\n" gives {"a", ""}. The tests depend
// on that: an icon's blank label lines count when they index into a page. Empty text gives no
// lines.
Lines Split(const std::string& text) {
    Lines lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        // Characters after the last CR LF are dropped, so comparisons made through Split do not
        // notice an unterminated last line.
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Takes out the first match of each entry in drop, and just one, so a line that occurs twice in
// the file stays once unless drop names it twice. An entry that is not found is passed over
// without a failure. The caller's lines are untouched, since the list comes in by value.
Lines Without(Lines lines, const Lines& drop) {
    for (const std::string& d : drop) {
        const auto at = std::find(lines.begin(), lines.end(), d);
        if (at != lines.end()) lines.erase(at);
    }
    return lines;
}

// The files that SetUp snapshots and ExpectUnchanged compares. Other files, such as ZB.TMP, a new
// ZB03.DAT or the pictures, are outside this list, so a test that cares about them has to look at
// them itself.
const char* const kFiles[] = {"ZB.BAT", "ZB.USR", "ZB.CMD", "ZBFREE.DAT", "ZB01.DAT", "ZB02.DAT"};

// Each test gets a fresh installation for display E and a snapshot of its files. Sessions within
// one test share that installation, so a later session starts from what the earlier one saved,
// while the snapshot stays as it was at the start.
class EditingSession : public ::testing::Test {
  protected:
    void SetUp() override {
        zb_.installMenu('E');
        for (const char* name : kFiles) original_[name] = Split(zb_.read(name));
    }
    // The session runs the script on the root page and ends with Quit (Alt+Q).
    Result Session(Lines script) {
        // Quit is added here, so scripts must leave the shell where Alt+Q works and must not
        // contain their own. The farewell text in the output then shows that the batch file was
        // left in the normal way.
        script.push_back("key Alt+Q");
        const Result r = zb_.run("zbcmd", {"ZB.BAT"}, script);
        EXPECT_NE(r.out.find("Type ZB to return to ZENOBAR..."), std::string::npos) << r.out;
        return r;
    }
    void ExpectClean() {
        const std::string out = zb_.check();
        EXPECT_NE(out.find("No errors found."), std::string::npos) << out;
        // A leftover temporary fails the test as well, so a test that creates ZBDEL.TMP on purpose
        // must remove it before calling this.
        EXPECT_FALSE(zb_.exists("ZBDEL.TMP"));
    }
    // Compares the listed files with the snapshot, leaving out the one a test means to change.
    // With the default empty name nothing is left out.
    void ExpectUnchanged(const std::string& except = "") {
        for (const char* name : kFiles) {
            if (name != except) {
                EXPECT_EQ(Split(zb_.read(name)), original_[name]) << name;
            }
        }
    }
    // Hands out a copy, so a test can edit it into the expected content without disturbing the
    // snapshot.
    Lines Original(const std::string& name) { return original_[name]; }
    // The root page as it was, with slot 3 (Check menus) empty.
    Lines RootWithoutCheckMenus() {
        Lines root = Original("ZB01.DAT");
        // A page is one header line, then four lines per icon (code and three labels), so slot n
        // starts at index 1 + 4 * (n - 1) while the slots before it are filled: slot 3 is 9 to 12.
        // An empty slot is the single line "0", so everything after it moves up by three lines.
        root.erase(root.begin() + 9, root.begin() + 13);
        root.insert(root.begin() + 9, "0");
        return root;
    }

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
    // The four lines named here belong to the icon's jump and section. Its "goto top" is removed
    // separately by position, because Without would take the first such line in the file,
    // whichever section it stood in.
    Lines bat =
        Without(Original("ZB.BAT"), {"if errorlevel 2 goto ZB02", ":ZB02", "chkzb", "pause"});
    bat.erase(std::find(bat.begin(), bat.end(), ":ZBFF") - 1);  // the section's "goto top"
    EXPECT_EQ(Split(zb_.read("ZB.BAT")), bat);
    EXPECT_EQ(Split(zb_.read("ZB.USR")), Without(Original("ZB.USR"), {":B02", "chkzb", "pause"}));
    Lines free = Original("ZBFREE.DAT");
    free[1][1] = '0';
    EXPECT_EQ(Split(zb_.read("ZBFREE.DAT")), free);
    EXPECT_EQ(Split(zb_.read("ZB01.DAT")), RootWithoutCheckMenus());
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
    // The cases run one after another on the same installation. That works because each must leave
    // the files as they were, which is checked before the next one starts.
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
    // Here ZBDEL really is started and the refusal follows from its run, unlike the way-back icon,
    // which the shell turns down without starting it. The last Esc of the script closes the
    // message before Quit.
    EXPECT_EQ(r.lines("start ZBDEL S02").size(), 1u);
    EXPECT_EQ(r.lines("tone 220").size(), 1u);
    ExpectUnchanged();
    ExpectClean();
    ExpectScreen(zb_, "holds.png", "e_delete_holds_icons");
}

TEST_F(EditingSession, DeletionWithoutZbdelOrWithAReadOnlyFileChangesNothing) {
    namespace fs = std::filesystem;
    // The same keys meet three obstacles in turn: no program to start, a file that cannot be
    // written, and a program that starts but fails. The trace tells them apart: with the read-only
    // file ZBDEL is not started at all, with the blocked temporary it is.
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
    // ZBDEL ends with a run-time error when it cannot make its temporary: the icon, whose
    // sections are still there, stays on its page.
    fs::permissions(zb_.hostPath("ZB.USR"), fs::perms::owner_write, fs::perm_options::add);
    // A directory of that name keeps ZBDEL from creating its file. Write permission had to be
    // restored first, or the session would stop at the read-only check and never reach ZBDEL.
    fs::create_directory(zb_.hostPath("ZBDEL.TMP"));
    r = Session(keys);
    EXPECT_EQ(r.lines("start ZBDEL B02").size(), 1u);
    EXPECT_EQ(r.lines("tone 220").size(), 1u);
    EXPECT_EQ(Split(zb_.read("ZB01.DAT")), Original("ZB01.DAT"));
    // Must go before ExpectClean, which fails as long as anything named ZBDEL.TMP exists.
    fs::remove(zb_.hostPath("ZBDEL.TMP"));
    ExpectClean();
}

TEST_F(EditingSession, EscAtTheChangeDialogsChangesNothing) {
    const Lines esc = {"wait 100", "key Esc"};
    // Icon Text types something before Esc, so that case also shows that text already entered is
    // thrown away.
    const std::pair<const char*, Lines> cases[] = {
        {"Use Passwd", Join({Choose(3), Item(1, 2), esc})},
        {"RAM usage", Join({Choose(3), Item(1, 3), esc})},
        {"Alt Key", Join({Choose(3), Item(1, 4), esc})},
        {"Icon Text", Join({Choose(3), Item(2, 1), {"type xyz"}, esc})},
        {"Appearance", Join({Choose(3), Item(2, 4), esc})},
        {"Delete Icon", Join({Choose(3), Item(1, 5), esc})},
    };
    for (const auto& [what, keys] : cases) {
        SCOPED_TRACE(what);
        const Result r = Session(keys);
        EXPECT_TRUE(r.lines("tone 220").empty());
        EXPECT_TRUE(r.lines("start ZBADD").empty());
        EXPECT_TRUE(r.lines("start ZBDEL").empty());
        ExpectUnchanged();
    }
}

TEST(EditingOnCga, TwoLabelLinesAreEditedAndTheThirdStaysEmpty) {
    Installation zb;
    zb.installMenu('G');
    // Kind, run mode, two label lines, one command, the end of the commands.
    const Result r =
        zb.run("zbcmd", {"ZB.BAT"},
               Join({Item(1, 1),
                     {"key Enter", "type n", "key Enter", "type Two", "key Enter", "type lines",
                      "key Enter", "type dir", "key Enter", "key Enter", "key Alt+Q"}}));
    EXPECT_EQ(r.lines("start ZBADD B").size(), 1u);
    const std::string page = zb.read("ZB01.DAT");
    // The page keeps three label lines per icon on this display too. The second CR LF in a row at
    // the end is the empty third label, without which the following slots would be read from the
    // wrong line.
    EXPECT_NE(page.find("\r\nB03S\r\nTwo\r\nlines\r\n\r\n"), std::string::npos) << page;
    EXPECT_NE(zb.check().find("No errors found."), std::string::npos);
}

TEST_F(EditingSession, CreatesABatchIconThatRunsThroughTheBatchFile) {
    // The default page fills slots 1 to 4, so the new icon lands in slot 5, the one launched
    // afterwards.
    const Result r =
        Session(Join({Create("", "n", {"Say", "hello", ""}, {"echo hello from %0 & more"}),
                      {"wait 100", "snap created.png"},
                      Launch(5)}));
    EXPECT_TRUE(r.lines("tone 220").empty());
    EXPECT_EQ(r.lines("start ZBADD B").size(), 1u);
    // The shell passes the icon to ZB.BAT through its exit code, here 3 for B03, and the batch
    // file branches on it with "if errorlevel".
    EXPECT_EQ(std::count(r.trace.begin(), r.trace.end(), "end ZB_C 3"), 1);
    // The stored line keeps %0 as typed and the batch run replaces it with the batch file's name.
    // The & is printed as an ordinary character and does not split the command.
    EXPECT_NE(r.out.find("hello from ZB.BAT & more"), std::string::npos) << r.out;
    EXPECT_EQ(Split(zb_.read("ZB.TMP")), Lines{"echo hello from %0 & more"});
    Lines usr = Original("ZB.USR");
    // The file ends with a closing line, so a new section goes in front of it, not at the very
    // end.
    usr.insert(usr.end() - 1, {":B03", "echo hello from %0 & more"});
    EXPECT_EQ(Split(zb_.read("ZB.USR")), usr);
    const Lines root = Split(zb_.read("ZB01.DAT"));
    // Index 17 is slot 5: the header plus four icons of four lines. Comparing up to the end also
    // shows that nothing was written after the new icon.
    EXPECT_EQ(Lines(root.begin() + 17, root.end()), (Lines{"B03S", "Say", "hello", ""}));
    ExpectClean();
}

TEST_F(EditingSession, CreatesAResidentIconWithAParameterAndItsPrompt) {
    const Result r =
        Session(Join({Create("", "", {"Greet", "", ""}, {"echo Hi %1!\"Whom to greet?\""}),
                      Launch(5),
                      {"wait 100", "snap prompt.png", "type World", "key Enter", "wait 100"}}));
    EXPECT_TRUE(r.lines("tone 220").empty());
    // The %1 in the command makes this type P. Resident icons without a parameter are added as
    // type R.
    EXPECT_EQ(r.lines("start ZBADD P").size(), 1u);
    EXPECT_NE(r.out.find("Hi World!"), std::string::npos) << r.out;
    const Lines root = Split(zb_.read("ZB01.DAT"));
    EXPECT_EQ(root[17], "P05S");
    Lines cmd = Original("ZB.CMD");
    // In ZB.CMD the command is stored with a leading &, which sends it through the command
    // processor, and the quoted prompt stays in the stored line for the question at each launch.
    cmd.insert(cmd.end() - 1, {":P05", "&echo Hi %1!\"Whom to greet?\""});
    EXPECT_EQ(Split(zb_.read("ZB.CMD")), cmd);
    ExpectClean();
}

TEST_F(EditingSession, CreatesASubMenuThatOpensAndLeadsBack) {
    // The new page is photographed before Launch(1), because slot 1 there is the way back and
    // leaves it.
    const Result r = Session(Join(
        {Create("s", "", {"More", "things", ""}, {}), Launch(5), {"snap sub.png"}, Launch(1)}));
    EXPECT_TRUE(r.lines("tone 220").empty());
    // ZBADD is told S01, the page the sub-menu is created from, and that code becomes the first
    // icon of the new page. The sub-menu itself takes the next free code, 03.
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
    // The case that creates an icon has to stay last. The cancelled ones are compared with the
    // original files and expect no ZB.TMP, and neither would hold once an icon has been added.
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

// The key is the fifth character of an icon's code line, after the code and the picture kind, with
// a space for none.
TEST_F(EditingSession, AltKeySetClearedAndAClashRefused) {
    // The logo editor (slot 2) gets L; Check menus asking for L too is refused and keeps no key;
    // Alt+L then launches the logo editor. Enter alone clears a key.
    const Result r = Session(Join({Choose(2),
                                   Item(1, 4),
                                   {"wait 100", "snap onekey.png", "type l", "key Enter"},
                                   Choose(3),
                                   Item(1, 4),
                                   {"type L", "key Enter"},
                                   {"key Alt+L", "wait 100"}}));
    // The single error tone is the clash. It is noticed although one key was typed as "l" and the
    // other as "L".
    EXPECT_EQ(r.lines("tone 220").size(), 1u);
    EXPECT_EQ(std::count(r.trace.begin(), r.trace.end(), "end ZB_C 1"), 1);
    Lines root = Split(zb_.read("ZB01.DAT"));
    EXPECT_EQ(root[5], "B01SL");
    // Check menus came with C as its key, so the refused change does not restore the old key but
    // leaves the icon without one.
    EXPECT_EQ(root[9], "B02S ");
    Session(Join({Choose(2), Item(1, 4), {"key Enter"}}));
    root = Split(zb_.read("ZB01.DAT"));
    EXPECT_EQ(root[5], "B01S ");
    ExpectClean();
    ExpectScreen(zb_, "onekey.png", "e_alt_key");
}

TEST_F(EditingSession, NoModifyAsksForChangesOnlyAndAProtectedIconIsDeletedWithItsPassword) {
    // Check menus: "No Modify" with password "pw". Alt+C runs it without asking; "Icon Text"
    // with a wrong password is refused; "Delete Icon" with a wrong one ends silently, with the
    // right one it deletes.
    const Result r = Session(Join({
        Choose(3),
        Item(1, 2),
        {"type m", "key Enter"},
        Item(2, 3),
        {"type pw", "key Enter"},
        {"key Alt+C", "wait 100", "key x", "wait 100"},
        Choose(3),
        Item(2, 1),
        {"type PW", "key Enter"},
        Choose(3),
        {"key Del", "type nope", "key Enter"},
        Choose(3),
        {"key Del", "type pw", "key Enter", "type Y", "key Enter"},
    }));
    // One run through Alt+C, with no password typed in between. "key x" answers the icon's pause,
    // so the shell is back before the next keys arrive.
    EXPECT_EQ(std::count(r.trace.begin(), r.trace.end(), "end ZB_C 2"), 1);
    EXPECT_EQ(r.lines("tone 220").size(), 1u);  // the wrong password at "Icon Text"
    EXPECT_EQ(r.lines("start ZBDEL B02").size(), 1u);
    const Lines root = Split(zb_.read("ZB01.DAT"));
    EXPECT_EQ(root[9], "0");
    ExpectClean();
}

TEST_F(EditingSession, NoAccessWithAnEmptyPasswordAcceptsEnterAlone) {
    const Result r = Session(
        Join({Choose(3),
              Item(1, 2),
              {"type a", "key Enter"},
              Launch(3),
              {"wait 100", "snap asked.png", "key Enter", "wait 100", "key x", "wait 100"}}));
    EXPECT_TRUE(r.lines("tone 220").empty());
    EXPECT_EQ(std::count(r.trace.begin(), r.trace.end(), "end ZB_C 2"), 1);
    // The access level follows the key, and the password would follow the level. Nothing after the
    // A means the password is empty, which is why Enter alone is enough at the launch.
    EXPECT_EQ(Split(zb_.read("ZB01.DAT"))[9], "B02SCA");
    ExpectClean();
}

TEST_F(EditingSession, CommandLinesOfFiftyCharactersAreStoredAsTyped) {
    // The visible part is 28 characters long and the 22 dots fill it up to 50.
    const std::string line = "echo 50% & \"quoted\" $x @y :z" + std::string(22, '.');
    ASSERT_EQ(line.size(), 50u);
    const Result r =
        Session(Create("", "n", {"Long", "", ""}, {line + "cut", "@echo %1 \"what?\" & $y :"}));
    EXPECT_TRUE(r.lines("tone 220").empty());
    Lines usr = Original("ZB.USR");
    usr.insert(usr.end() - 1, {":B03", line, "@echo %1 \"what?\" & $y :"});
    EXPECT_EQ(Split(zb_.read("ZB.USR")), usr);
    ExpectClean();
}

TEST_F(EditingSession, DraggingWithinThePageIntoASubMenuAndBackOut) {
    // Check menus (slot 3) onto Programs (slot 1): it goes to that page's slot 5. There it is
    // dragged onto the way back and lands in the root page's first free slot, 3 again; then
    // Quit moves from slot 4 to slot 10 on the root page.
    Session(Join({PointAtSlot(3), {"down right"}, CarryTo(0, 0), {"up right", "wait 100"}}));
    Lines sub = Original("ZB02.DAT");
    sub.insert(sub.end(), {"B02SC", "Check", "menus", ""});
    EXPECT_EQ(Split(zb_.read("ZB02.DAT")), sub);
    EXPECT_EQ(Split(zb_.read("ZB01.DAT")), RootWithoutCheckMenus());
    ExpectClean();

    // Slots run down the columns, seven to a column, so column 1, row 2 is slot 7 + 2 + 1 = 10.
    // F10 ends the work in the sub-menu page before the drag on the root page begins.
    Session(Join({Launch(1),
                  PointAtSlot(5),
                  {"down right"},
                  CarryTo(0, 0),
                  {"up right", "wait 100", "key F10", "wait 100"},
                  PointAtSlot(4),
                  {"down right"},
                  CarryTo(1, 2),
                  {"up right", "wait 100"}}));
    Lines root = Original("ZB01.DAT");
    // Quit is copied before its lines are erased, as it is put back further down.
    const Lines quit(root.begin() + 13, root.begin() + 17);
    root.erase(root.begin() + 13, root.begin() + 17);
    // Six empty slots: number 4, which Quit left, and 5 to 9 between the old end of the page and
    // slot 10.
    root.insert(root.end(), {"0", "0", "0", "0", "0", "0"});
    root.insert(root.end(), quit.begin(), quit.end());
    EXPECT_EQ(Split(zb_.read("ZB01.DAT")), root);
    sub = Original("ZB02.DAT");
    // The slot the icon left stays in the page as "0", even as the last one: a page is not
    // shortened when its end becomes empty.
    sub.push_back("0");
    EXPECT_EQ(Split(zb_.read("ZB02.DAT")), sub);
    ExpectClean();
}

TEST_F(EditingSession, ACustomPictureFollowsItsIconToANewCode) {
    Lines root = Original("ZB01.DAT");
    // The fourth character is the picture kind, C for custom, and the fifth is the Alt key, also C
    // here. Written by hand together with the picture file, this gives a custom icon without going
    // through the editor.
    root[9] = "B02CC";
    zb_.write("ZB01.DAT", root);
    const std::vector<uint8_t> picture =
        MakeBlock(62, 33, 4, [](int x, int y) { return (x + y) % 16; });
    zb_.writeBytes("B02E.ICN", picture);
    // Resident now: R05; then it still runs (its "&pause" through the command processor waits
    // for a key; "$chkzb.exe" is looked for in the root directory, where resident runs start).
    const Result r = Session(
        Join({Choose(3), Item(1, 3), {"type y", "key Enter"}, Launch(3), {"key x", "wait 100"}}));
    EXPECT_EQ(Split(zb_.read("ZB01.DAT"))[9], "R05CC");
    // The picture file is named after the icon's code and the display letter. A new run mode
    // brings a new code, so the file has to be renamed with its bytes unchanged, or the icon would
    // lose its picture.
    EXPECT_FALSE(zb_.exists("B02E.ICN"));
    EXPECT_EQ(zb_.read("R05E.ICN"), std::string(picture.begin(), picture.end()));
    EXPECT_EQ(r.lines("start ZBCMD /C pause").size(), 1u);
    ExpectClean();
}

TEST_F(EditingSession, IconCmndsLeftWithEscChangesNothing) {
    const Result r = Session(Join({Choose(3), Item(2, 2), {"key Enter", "type more", "key Esc"}}));
    EXPECT_TRUE(r.lines("start ZBDEL").empty());
    EXPECT_TRUE(r.lines("start ZBADD").empty());
    EXPECT_FALSE(zb_.exists("ZB.TMP"));
    ExpectUnchanged();
}

TEST_F(EditingSession, CommandsEditorLinesUpDownDeletionAndTheEighthLine) {
    struct Case {
        const char* what;
        Lines keys;  // in the commands editor
        Lines handedOver;
        const char* added;  // the type ZBADD was started with
    };
    // Enter on an empty line after the last command ends the editor, hence the extra Enter in most
    // scripts. The case with eight lines has none, because Enter on the eighth line ends it by
    // itself. Its %1 also shows that a parameter on any line, even the last, makes the icon type
    // P.
    const Case cases[] = {
        {"cursor up stays on line 1",
         {"type a", "key Enter", "type b", "key Up", "key Up", "key Up", "key Backspace", "type A",
          "key Enter", "key Enter", "key Enter"},
         {"A", "b"},
         "start ZBADD R"},
        {"an emptied line in the middle goes",
         {"type a", "key Enter", "type b", "key Enter", "type c", "key Enter", "key Up", "key Up",
          "key Backspace", "key Enter", "key Enter", "key Enter"},
         {"a", "c"},
         "start ZBADD R"},
        {"the editor stops after eight lines",
         {"type 1", "key Enter", "type 2", "key Enter", "type 3", "key Enter", "type 4",
          "key Enter", "type 5", "key Enter", "type 6", "key Enter", "type 7", "key Enter",
          "type 8 %1", "key Enter"},
         {"1", "2", "3", "4", "5", "6", "7", "8 %1"},
         "start ZBADD P"},
        {"no lines at all", {"key Enter"}, {}, "start ZBADD R"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case adds an icon, so the menu is installed again to give the next one the same
        // free slot and codes.
        zb_.installMenu('E');
        const Result r = Session(Join({Item(1, 1),
                                       {"key Enter", "type y", "key Enter", "type New", "key Enter",
                                        "key Enter", "key Enter"},
                                       c.keys}));
        EXPECT_EQ(r.lines(c.added).size(), 1u);
        EXPECT_EQ(Split(zb_.read("ZB.TMP")), c.handedOver);
        ExpectClean();
    }
}

// Keeps the whole text of each file, not split lines, so a failed addition may not change even the
// end of a file.
std::map<std::string, std::string> Files(const Installation& zb) {
    std::map<std::string, std::string> files;
    for (const char* name : kFiles) files[name] = zb.read(name);
    return files;
}

TEST(EditingFailures, AFailedAdditionGivesTheSlotBack) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing and get the
        // installation as an argument.
        void (*prepare)(const Installation&);
        bool zbaddRuns;
    };
    const Case cases[] = {
        {"no free code left",
         [](const Installation& zb) {
             Lines free = Split(zb.read("ZBFREE.DAT"));
             // With every batch code marked as taken, ZBADD starts but has none to give.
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
        zb.installMenu('E');
        c.prepare(zb);
        // Taken after prepare, because the first case changes ZBFREE.DAT itself and that change
        // must not be blamed on the shell.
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

// The five Backspaces delete "pause", the old second line. Enter on the empty third line then ends
// the editor.
TEST_F(EditingSession, IconCmndsAddsTheIconAgainWithEverythingButItsCommands) {
    // Check menus (B02, Alt+C): keep line 1, change line 2, end on line 3.
    const Result r =
        Session(Join({Choose(3),
                      Item(2, 2),
                      {"wait 100", "snap editor.png", "key Enter", "key Backspace", "key Backspace",
                       "key Backspace", "key Backspace", "key Backspace", "type echo done",
                       "key Enter", "key Enter", "key Alt+C", "wait 100"}}));
    EXPECT_TRUE(r.lines("tone 220").empty());
    // New commands are stored by deleting the icon and adding it again. The deletion frees B02 and
    // the addition takes the first free code, so the icon gets the same one back, along with its
    // slot, labels, picture kind and key.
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
    // Enter alone accepts the mode the icon already has, so the costly way through ZBDEL and ZBADD
    // is not taken.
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
    // The commands are rewritten for resident running: the program gets a leading $, its .exe and
    // a trailing space, while the built-in "pause" is marked with &.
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
    // A label holds ten characters, so "A very long label" ends after "lon". Enter on the second
    // line keeps "menus".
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
    // The refused launch must not end the shell with code 1, which would make ZB.BAT run the logo
    // editor.
    EXPECT_EQ(std::count(r.trace.begin(), r.trace.end(), "end ZB_C 1"), 0);
    const Lines root = Split(zb_.read("ZB01.DAT"));
    // The code line reads B01, S for the standard picture, a space for no Alt key, M for the level
    // and Q for the password. That "abc" was accepted as the old password after typing "abcd"
    // shows that only three characters are kept.
    EXPECT_EQ(root[5], "B01S MQ");
    ExpectUnchanged("ZB01.DAT");
    ExpectScreen(zb_, "level.png", "e_use_passwd");
    ExpectScreen(zb_, "old.png", "e_old_passwd");
}

}  // namespace
}  // namespace shell_test
