// Labels and command lines of host programs' icons.
#include <gtest/gtest.h>

#include "tools/zbapps/zbapps.h"

namespace {

using Lines = std::array<std::string, 3>;

TEST(ZbappsLabel, WrapsWordsIntoThreeLinesOfTen) {
    EXPECT_EQ(zbapps::wrapLabel("Firefox"), (Lines{"Firefox", "", ""}));
    EXPECT_EQ(zbapps::wrapLabel("GNU Image Manipulation Program"),
              (Lines{"GNU Image", "Manipulati", "on Program"}));
    EXPECT_EQ(zbapps::wrapLabel("LibreOffice Writer"), (Lines{"LibreOffic", "e Writer", ""}));
    EXPECT_EQ(zbapps::wrapLabel("a b c d e f g h i j k l m n o p"),
              (Lines{"a b c d e", "f g h i j", "k l m n o"}));
    EXPECT_EQ(zbapps::wrapLabel(std::string(5000, 'x')),
              (Lines{std::string(10, 'x'), std::string(10, 'x'), std::string(10, 'x')}));
    EXPECT_EQ(zbapps::wrapLabel("  Text   Editor "), (Lines{"Text", "Editor", ""}));
    EXPECT_EQ(zbapps::wrapLabel("Entryec=sh -c x"), (Lines{"Entryec=sh", "-c x", ""}))
        << "a full line takes no more words";
}

TEST(ZbappsCommand, QuotesForTheCommandProcessorOrRefuses) {
    struct Case {
        std::vector<std::string> argv;
        std::string line;  // "" : refused
    };
    const Case cases[] = {
        {{"firefox"}, "firefox"},
        {{"sh", "-c", "echo a > /tmp/x; ls | wc"}, R"(sh -c "echo a > /tmp/x; ls | wc")"},
        {{"app", ""}, R"(app "")"},
        {{"app", "a&b", "$HOME", "`x`"}, "app a&b $HOME `x`"},
        {{"/opt/My App/run"}, ""},
        {{"app", R"(say "hi")"}, ""},
        {{"app", "100%"}, ""},
        {{"app", std::string(46, 'a')}, ""},  // 50 characters: one too many
        {{"app", std::string(45, 'b')}, "app " + std::string(45, 'b')},
        {{"bin/app"}, ""},  // not on PATH, and the processor would cut it at the slash
    };
    for (const Case& c : cases) {
        std::string line, reason;
        const bool ok = zbapps::commandLine(c.argv, line, reason);
        EXPECT_EQ(ok, !c.line.empty()) << c.argv[0] << " ... : " << reason;
        if (ok) {
            EXPECT_EQ(line, c.line);
            EXPECT_LE(line.size(), zbapps::kLongestCommand);
        }
    }
    // A program whose name the processor keeps for itself is written as its host file.
    std::string line, reason;
    ASSERT_TRUE(zbapps::commandLine({"dir", "-l"}, line, reason)) << reason;
    EXPECT_TRUE(line.ends_with("/dir -l") && line[0] == '/') << line;
}

}  // namespace
