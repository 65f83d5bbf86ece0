// Taking command lines apart: target-name templates, pipes and redirections, the command
// word, batch substitution.
#include <gtest/gtest.h>

#include "platform/command/names.h"
#include "platform/command/parse.h"

namespace command {
namespace {

TEST(ZbcmdWildTarget, BuildsNamesAsDosCopyAndRenDo) {
    struct Case {
        const char* pattern;
        const char* source;
        const char* expected;
    };
    const Case cases[] = {
        {"ZB0?.DAT", "ZB01_G.DAT", "ZB01.DAT"},  // the installer's CGA page files
        {"ZB0?.DAT", "zb07_g.dat", "ZB07.DAT"},
        {"*.BAK", "ZB.BAT", "ZB.BAK"},
        {"*.*", "ZBFREE.DAT", "ZBFREE.DAT"},
        {"A*.TXT", "NOTES.DOC", "AOTES.TXT"},
        {"????X", "AB", "ABX"},  // a ? past the source's end gives nothing
        {"NEW", "OLD.TXT", "NEW"},
        {"*", "OLD.TXT", "OLD"},
        {"X.*", "OLD", "X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildTarget(c.pattern, c.source), c.expected) << c.pattern << " " << c.source;
}

TEST(ZbcmdSplitPipeline, TakesOutRedirectionsAndStages) {
    std::vector<Stage> s;
    ASSERT_TRUE(splitPipeline("type a.txt | sort >> out.txt", s));
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].text, "type a.txt ");
    EXPECT_EQ(s[1].text, " sort ");
    EXPECT_EQ(s[1].output, "out.txt");
    EXPECT_TRUE(s[1].append);

    ASSERT_TRUE(splitPipeline("prog <in.txt >out.txt arg", s));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].text, "prog   arg");
    EXPECT_EQ(s[0].input, "in.txt");
    EXPECT_EQ(s[0].output, "out.txt");
    EXPECT_FALSE(s[0].append);

    // Inside quotes the signs are text; an unterminated quote runs to the end of the line.
    ASSERT_TRUE(splitPipeline("echo \"a|b>c\" and \"x > y", s));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].text, "echo \"a|b>c\" and \"x > y");
    EXPECT_TRUE(s[0].output.empty());

    for (const char* bad : {"echo >", "dir | ", "| sort", "a || b", "type <"})
        EXPECT_FALSE(splitPipeline(bad, s)) << bad;
}

TEST(ZbcmdSplitCommand, WordEndsAtSeparatorsAndSwitches) {
    struct Case {
        const char* text;
        const char* word;
        const char* tail;
    };
    const Case cases[] = {
        {"zb_c E", "zb_c", " E"},
        {"zbedit/x", "zbedit", "/x"},
        {"C:\\ZB\\ZBADD.EXE B", "C:\\ZB\\ZBADD.EXE", " B"},
        {"prog,a;b", "prog", ",a;b"},
        {"/usr/bin/env a/b", "/usr/bin/env", " a/b"},
    };
    for (const Case& c : cases) {
        std::string word, tail;
        splitCommand(c.text, word, tail);
        EXPECT_EQ(word, c.word) << c.text;
        EXPECT_EQ(tail, c.tail) << c.text;
    }
}

TEST(ZbcmdExpandBatchLine, ParametersPercentSignsAndLoneOnes) {
    const std::vector<std::string> args{"TEST", "one", "two"};
    struct Case {
        const char* line;
        const char* expected;
    };
    const Case cases[] = {
        {"echo %0 %1 %2 [%3]", "echo TEST one two []"},
        {"echo 100%%", "echo 100%"},
        {"echo 50%", "echo 50"},  // a % at the end of the line goes
        {"echo %", "echo "},
        {"echo %NOSUCHVAR% x", "echo  x"},
        {"echo %nopair", "echo nopair"},  // nothing to pair with: only the sign goes
        {"%1%2", "onetwo"},
    };
    for (const Case& c : cases) EXPECT_EQ(expandBatchLine(c.line, args), c.expected) << c.line;
}

}  // namespace
}  // namespace command
