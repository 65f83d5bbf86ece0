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
        std::string folder;
        std::string line;  // "" : refused
    };
    const Case cases[] = {
        {{"firefox"}, "", "start firefox"},
        {{"sh", "-c", "echo a > /tmp/x; ls | wc"}, "", R"(start sh -c "echo a > /tmp/x; ls | wc")"},
        {{"app", ""}, "", R"(start app "")"},
        {{"app", "a&b", "$HOME", "`x`"}, "", "start app a&b $HOME `x`"},
        {{"/opt/My App/run"}, "", R"(start "/opt/My App/run")"},
        {{"/data/run", "/d"}, "", R"(start "/data/run" /d)"},  // a program, not a switch
        {{"dir", "-l"}, "", "start dir -l"},                   // the host's, not the processor's
        {{"app"}, "/srv/work", "start /D /srv/work app"},
        {{"app"}, "/srv/my work", R"(start /D "/srv/my work" app)"},
        {{"app"}, "/srv/100%", ""},
        {{"app", R"(say "hi")"}, "", ""},
        {{"app", "100%"}, "", ""},
        {{"app", std::string(40, 'a')}, "", ""},  // 50 characters: one too many
        {{"app", std::string(39, 'b')}, "", "start app " + std::string(39, 'b')},
    };
    for (const Case& c : cases) {
        std::string line, reason;
        const bool ok = zbapps::commandLine(c.argv, c.folder, line, reason);
        EXPECT_EQ(ok, !c.line.empty()) << c.argv[0] << " ... : " << reason;
        if (ok) {
            EXPECT_EQ(line, c.line);
            EXPECT_LE(line.size(), zbapps::kLongestCommand);
        }
    }
}

}  // namespace
