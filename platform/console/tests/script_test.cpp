// Parsing the headless script.
#include "platform/console/headless/script.h"

#include <gtest/gtest.h>

namespace console::script {
namespace {

using Kind = Command::Kind;

TEST(Script, EachCommandAndItsValues) {
    std::vector<Command> c;
    std::string error;
    ASSERT_TRUE(
        parse("# a comment\r\n\n  key F10\nmouse -4 7\ndown right\nup left\n"
              "wait 1500\nsnap shots/one.png\ntype a b \nkey Ctrl+Home\n",
              c, error))
        << error;
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(c[0].kind, Kind::kKey);
    EXPECT_EQ(c[0].key.scan, 68);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].kind, Kind::kMouse);
    EXPECT_EQ(c[1].dx, -4);
    EXPECT_EQ(c[1].dy, 7);
    EXPECT_EQ(c[2].kind, Kind::kButton);
    EXPECT_TRUE(c[2].down);
    EXPECT_EQ(c[2].button, 2);
    EXPECT_FALSE(c[3].down);
    EXPECT_EQ(c[3].button, 1);
    EXPECT_EQ(c[4].kind, Kind::kWait);
    EXPECT_EQ(c[4].ms, 1500);
    EXPECT_EQ(c[5].kind, Kind::kSnap);
    EXPECT_EQ(c[5].file, "shots/one.png");
    // "type" types everything after its blank, blanks included.
    std::string typed;
    for (int i = 6; i < 10; ++i) typed += static_cast<char>(c[i].key.code);
    EXPECT_EQ(typed, "a b ");
    EXPECT_EQ(c[10].key.scan, 119);
}

TEST(Script, BadLinesAreReportedWithTheirNumber) {
    struct Bad {
        const char* script;
        const char* error;
    };
    const Bad cases[] = {
        {"key\n", "line 1: unknown key \"\""},
        {"key F1\nkey Hyper+A\n", "line 2: unknown key \"Hyper+A\""},
        {"mouse 1\n", "line 1: mouse needs two counts DX DY"},
        {"mouse 1 2 3\n", "line 1: mouse needs two counts DX DY"},
        {"mouse 1 x\n", "line 1: mouse needs two counts DX DY"},
        {"down middle\n", "line 1: down needs left or right"},
        {"wait -5\n", "line 1: wait needs milliseconds"},
        {"wait 10ms\n", "line 1: wait needs milliseconds"},
        {"snap\n", "line 1: snap needs a file name"},
        {"type\n", "line 1: type needs a text"},
        {"\n# x\nclick left\n", "line 3: unknown command \"click\""},
    };
    for (const Bad& b : cases) {
        std::vector<Command> c;
        std::string error;
        EXPECT_FALSE(parse(b.script, c, error)) << b.script;
        EXPECT_EQ(error, b.error) << b.script;
    }
}

}  // namespace
}  // namespace console::script
