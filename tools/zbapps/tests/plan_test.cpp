// Labels and command lines of host programs' icons.
#include <gtest/gtest.h>

#include "platform/desktop/desktop.h"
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

// Names shortened sensibly: whole words first, then without the parenthesised tail, then the
// generic name, and only then cut words.
TEST(ZbappsLabel, ShortensANameSensibly) {
    const struct {
        const char* name;
        const char* generic;
        Lines want;
    } cases[] = {
        {"Text Editor", "", {"Text", "Editor", ""}},
        {"Image Viewer (GTK)", "Viewer", {"Image", "Viewer", "(GTK)"}},  // fits whole
        {"ImageMagick (color depth=q16)", "Image Editor", {"Image", "Editor", ""}},
        {"ImageMagick (color depth=q16)", "", {"ImageMagic", "k", ""}},
        {"Terminal Emulator (X Window System)", "", {"Terminal", "Emulator", ""}},
        {"GNU Image Manipulation Program", "Image Editor", {"Image", "Editor", ""}},
        {"GNU Image Manipulation Program",
         "Raster Graphics Manipulator",
         {"GNU Image", "Manipulati", "on Program"}},  // neither fits: the name, cut
        {"LibreOffice Writer", "Word Processor", {"Word", "Processor", ""}},
        {"(only parentheses)", "", {"(only", "parenthese", "s)"}},
    };
    for (const auto& c : cases) EXPECT_EQ(zbapps::shortLabel(c.name, c.generic), c.want) << c.name;
}

// Letters outside ASCII: the code page's glyph where the font has one, else plain ASCII; never
// a byte of a UTF-8 sequence.
TEST(ZbappsLabel, WritesLettersTheFontCanShow) {
    auto none = [](uint8_t) { return false; };
    auto all = [](uint8_t) { return true; };
    auto onlyE = [](uint8_t code) { return code == 130; };  // é
    EXPECT_EQ(desktop::toCodePage("Éditeur Łódź", none), "Editeur Lodz");
    EXPECT_EQ(desktop::toCodePage("Éditeur Łódź", all),
              "\x90"
              "diteur L\xa2"
              "dz");
    EXPECT_EQ(desktop::toCodePage("Fenêtre é Ł", onlyE), "Fenetre \x82 L");
    EXPECT_EQ(desktop::toCodePage("Straße ñ α", all),
              "Stra\xe1"
              "e \xa4 \xe0");
    EXPECT_EQ(desktop::toCodePage("tab\there\x01", all), "tabhere");
    for (const std::string& text : {desktop::toCodePage("日本語 Ωmega", none),
                                    desktop::toCodePage("bad \xff\xfe bytes", all)})
        for (char c : text) EXPECT_LT(static_cast<unsigned char>(c), 128u) << text;
}

TEST(ZbappsCommand, QuotesForTheCommandProcessorOrRefuses) {
    struct Case {
        std::vector<std::string> argv;
        zbapps::StartOptions options;
        std::string line;  // "" : refused
    };
    const Case cases[] = {
        {{"firefox"}, {}, "start firefox"},
        {{"sh", "-c", "echo a > /tmp/x; ls | wc"}, {}, R"(start sh -c "echo a > /tmp/x; ls | wc")"},
        {{"app", ""}, {}, R"(start app "")"},
        {{"app", "a&b", "$HOME", "`x`"}, {}, "start app a&b $HOME `x`"},
        {{"/opt/My App/run"}, {}, R"(start "/opt/My App/run")"},
        {{"/data/run", "/d"}, {}, R"(start "/data/run" /d)"},  // a program, not a switch
        {{"dir", "-l"}, {}, "start dir -l"},                   // the host's, not the processor's
        {{"app"}, {"/srv/work"}, "start /D /srv/work app"},
        {{"app"}, {"/srv/my work"}, R"(start /D "/srv/my work" app)"},
        {{"app"}, {"/srv/100%"}, ""},
        {{"app"}, {"", true}, "start /N app"},
        {{"app"}, {"", true, "App-Window"}, "start /N:App-Window app"},
        {{"app"}, {"/srv", true, "My Class"}, "start /D /srv /N app"},
        {{"/nix/store/x/bin/app"}, {}, R"(start "/nix/store/x/bin/app")"},
        {{"/app"}, {}, R"(start "/app")"},
        {{"/usr/bin/app"}, {}, "start /usr/bin/app"},
        {{"app", R"(say "hi")"}, {}, ""},
        {{"app", "100%"}, {}, ""},
        {{"app", std::string(40, 'a')}, {}, ""},  // 50 characters: one too many
        {{"app", std::string(39, 'b')}, {}, "start app " + std::string(39, 'b')},
    };
    for (const Case& c : cases) {
        std::string line, reason;
        const bool ok = zbapps::commandLine(c.argv, c.options, line, reason);
        EXPECT_EQ(ok, !c.line.empty()) << c.argv[0] << " ... : " << reason;
        if (ok) {
            EXPECT_EQ(line, c.line);
            EXPECT_LE(line.size(), zbapps::kLongestCommand);
        }
    }
}

}  // namespace
