// The command line: display letter, edit mode and the file each mode edits; the syntax line.
#include <gtest/gtest.h>

#include "editor/tests/editor_run.h"

namespace editor_test {
namespace {

const char* kSyntax = "Syntax- ZBEDIT G,H,E,V (CGA,Hercules,EGA,VGA)";

TEST(CommandLine, EachModeSavesItsOwnFile) {
    struct Case {
        std::vector<std::string> args;
        const Expected* display;
        std::string file;
        size_t bytes;
    };
    const Case cases[] = {
        {{"e", "abc"}, &kE, "ABCE.ICN", 1062}, {{"V"}, &kV, "ZB_V.LGO", 4270},
        {{"G", "cur"}, &kG, "ZB_G.CUR", 28},   {{"E", "abcd"}, &kE, "ZB_E.LGO", 3022},
        {{"h", "App"}, &kH, "ZB_H.APP", 303},  {{"V", "sub"}, &kV, "ZB_V.SUB", 1446},
        {{"G", "b0a"}, &kG, "B0AG.ICN", 174},  {{"E", "CUR"}, &kE, "ZB_E.CUR", 94},
        {{"H", "x"}, &kH, "ZB_H.LGO", 762},    {{"G", "ab"}, &kG, "ZB_G.LGO", 654},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        Installation zb;
        Script s(*c.display);
        s.choose(0, 4).quit();
        const Result r = zb.run(c.args, s);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(zb.files(), std::vector<std::string>{c.file});
        EXPECT_EQ(zb.readBytes(c.file).size(), c.bytes);
    }
}

TEST(CommandLine, WrongArgumentsGiveTheSyntaxLineAndChangeNothing) {
    const std::vector<std::vector<std::string>> cases = {
        {},           {"EE"},       {"X"},        {"1", "abc"}, {"", "abc"}, {"E", "a\\b"},
        {"E", "..x"}, {"E", "a:b"}, {"E", "*.*"}, {"V", "a/b"}};
    for (const auto& args : cases) {
        SCOPED_TRACE(args.empty() ? "(none)" : args[0] + (args.size() > 1 ? " " + args[1] : ""));
        Installation zb;
        const Result r = zb.run(args, {"key F10"});
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, std::string(kSyntax) + "\r\n");
        EXPECT_TRUE(zb.files().empty());
    }
}

TEST(CommandLine, LongArgumentsAreHandled) {
    Installation zb;
    const std::string longWord(300, 'q');
    Script s(kE);
    s.choose(0, 4).quit();
    const Result r = zb.run({"E", longWord}, s);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(zb.files(), std::vector<std::string>{"ZB_E.LGO"});  // not three characters: logo
    EXPECT_EQ(zb.run({longWord}, {"key F10"}).out, std::string(kSyntax) + "\r\n");
}

}  // namespace
}  // namespace editor_test
