// Exec lines split by the freedesktop.org desktop entry quoting rules, with the field codes of
// a start without files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/desktop.h"

namespace {

// Runs a table of Exec lines through execArguments against one entry and compares the arguments,
// then checks the text folding of toAscii. An empty argv can mark a refused line because
// execArguments succeeds only with a program name in argv[0]. A refused line must also leave an
// error text.
struct Case {
    std::string exec;
    std::vector<std::string> argv;  // empty: the line is refused
};

TEST(ExecLine, QuotingAndFieldCodes) {
    desktop::Entry entry;
    // The blank shows that expanded text is not split again: %c gives the one argument "My App".
    entry.name = "My App";
    entry.icon = "myapp";
    entry.file = "/usr/share/applications/myapp.desktop";
    const Case cases[] = {
        {"firefox %u", {"firefox"}},
        {"gimp %U --new", {"gimp", "--new"}},
        {"app --file=%f", {"app", "--file="}},
        {"app %i %c", {"app", "--icon", "myapp", "My App"}},
        {"app --name=%c %k", {"app", "--name=My App", entry.file}},
        {"app 100%%", {"app", "100%"}},
        {"  app   two  ", {"app", "two"}},
        {R"(sh -c "echo a > /tmp/x; ls | wc")", {"sh", "-c", "echo a > /tmp/x; ls | wc"}},
        {R"(app "a \"quoted\" \$HOME \`x\` \\ z")", {"app", R"(a "quoted" $HOME `x` \ z)"}},
        {R"(app "%u stays")", {"app", "%u stays"}},
        {R"(app "")", {"app", ""}},
        {"app %d %D %n %N %v %m", {"app"}},
        {R"(app "unclosed)", {}},
        {"app %z", {}},
        {"app %", {}},
        {"%U", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        entry.exec = c.exec;
        std::vector<std::string> argv;
        std::string error;
        const bool ok = desktop::execArguments(entry, argv, error);
        EXPECT_EQ(ok, !c.argv.empty()) << c.exec << ": " << error;
        if (ok) {
            EXPECT_EQ(argv, c.argv) << c.exec;
        } else {
            EXPECT_FALSE(error.empty()) << c.exec;
        }
    }
    // With no icon, %i adds no --icon and its output stays empty; as the argument was that code
    // alone, it is dropped rather than passed as an empty string.
    entry.icon.clear();
    entry.exec = "app %i";
    std::vector<std::string> argv;
    std::string error;
    ASSERT_TRUE(desktop::execArguments(entry, argv, error));
    EXPECT_EQ(argv, std::vector<std::string>{"app"}) << "%i without an icon is nothing";
}

TEST(ExecLine, AsciiNames) {
    EXPECT_EQ(desktop::toAscii("Löwe Éditeur"), "Lowe Editeur");
    // Tab and line feed vanish without leaving a blank.
    EXPECT_EQ(desktop::toAscii("a\tb\nc"), "abc");
}

}  // namespace
