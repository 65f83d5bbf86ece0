// The shell editing its menus in whole sessions through ZB.BAT, as a user meets it: the default
// installation, the shell, ZBADD and ZBDEL as separate programs, and after every step the
// database files as expected and CHKZB's "No errors found.".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "shell/tests/shell_run.h"

namespace shell_test {
namespace {

using Lines = std::vector<std::string>;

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

class EditingSession : public ::testing::Test {
  protected:
    void SetUp() override {
        zb_.installDefault('E');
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
const Lines kChooseCheck = {"key G", "key 3", "key Enter"};

TEST_F(EditingSession, DelKeyDeletesAfterTheConfirmation) {
    const Result r = Session(
        {"key G", "key 3", "key Enter", "key Del", "wait 100", "snap verify.png", "type y",
         "key Enter", "wait 100", "snap deleted.png"});
    EXPECT_EQ(r.lines("start ZBDEL").size(), 1u);
    EXPECT_EQ(r.lines("start ZBDEL")[0], "start ZBDEL B02");
    EXPECT_TRUE(r.lines("tone 220").empty());
    Lines bat = Without(Original("ZB.BAT"), {"if errorlevel 2 goto ZB02", ":ZB02", "chkzb", "pause"});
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
    fs::permissions(zb_.hostPath("ZB.USR"), fs::perms::owner_write | fs::perms::group_write |
                                                fs::perms::others_write,
                    fs::perm_options::remove);
    r = Session(keys);
    EXPECT_TRUE(r.lines("start ZBDEL").empty());
    EXPECT_EQ(r.lines("tone 220").size(), 1u);
    ExpectUnchanged();
    ExpectClean();
}

}  // namespace
}  // namespace shell_test
