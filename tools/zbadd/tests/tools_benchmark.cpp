// Wall time of ZBADD and ZBDEL on an installation at capacity (253 of 254 batch codes in use,
// a ZB.BAT of about 1,000 lines): each adds the free code's icon and deletes it again, so every
// run works on the same full installation. Prints milliseconds per run; the target is 5 ms.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tools/zbadd/tests/capacity.h"

namespace {

struct Step {
    const char* program;
    const char* arg;
};

double millisecondsPerRun(const tooltest::ToolFixture& fx, const Step& step, const Step& undo,
                          int runs) {
    double total = 0;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const tooltest::Run run = fx.run(step.program, {step.arg});
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
        if (run.code > 255) {
            std::fprintf(stderr, "%s %s failed\n", step.program, step.arg);
            std::exit(1);
        }
        fx.run(undo.program, {undo.arg});
    }
    return total / runs;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 50;
    tooltest::ToolFixture fx;
    tooltest::writeCapacityInstallation(fx, 0x80);
    std::printf("installation: ZB.BAT %zu lines, ZB.USR %zu lines\n", fx.read("ZB.BAT").size(),
                fx.read("ZB.USR").size());
    const struct {
        Step step, undo;
    } cases[] = {
        {{"zbadd", "B"}, {"zbdel", "B80"}},   {{"zbdel", "B80"}, {"zbadd", "B"}},
        {{"zbadd", "R"}, {"zbdel", "R80"}},   {{"zbdel", "R80"}, {"zbadd", "R"}},
        {{"zbadd", "S01"}, {"zbdel", "S03"}},
    };
    // Program start and end alone (the usage message): what every run pays before its work.
    double startup = 0;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        fx.run("zbadd", {});
        startup +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    std::printf("%-11s %6.2f ms per run (%d runs)\n", "start only", startup / runs, runs);
    // Batch and resident deletions need their icon first.
    fx.write("ZB.TMP", {"cd \\", "dir", "echo done"});
    for (const auto& c : cases) {
        if (c.step.program == std::string("zbdel")) fx.run(c.undo.program, {c.undo.arg});
        const double ms = millisecondsPerRun(fx, c.step, c.undo, runs);
        if (c.step.program == std::string("zbdel")) fx.run(c.step.program, {c.step.arg});
        std::printf("%-6s %-4s %6.2f ms per run (%d runs), %5.2f ms beyond start\n", c.step.program,
                    c.step.arg, ms, runs, ms - startup / runs);
    }
    return 0;
}
