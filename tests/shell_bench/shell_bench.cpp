// Prints the shell's speed figures beside their targets:
//   - start to the first complete frame, headless, per display (target under 20 ms);
//   - in the window on a virtual X server: start to the first presented page, CPU used while
//     idle with the clock ticking (target under 1% of a core), key and click to the presented
//     frame (target under one 60 Hz frame);
//   - Create Icon, headless: the last dialog's Enter to the page showing the new icon.
// Usage: shell_bench [--runs N] [--idle SECONDS] [--trials N] [--headless-only]
//                    [--create-icon-only]
// How each figure is measured is told beside it (headless_frames.cpp, create_icon.cpp,
// window_figures.cpp).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/shell_bench/bench.h"

namespace shell_bench {

double NowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Stats Summarize(std::vector<double> values) {
    Stats s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.count = static_cast<int>(values.size());
    s.median = values[values.size() / 2];
    s.p90 = values[std::min(values.size() - 1, values.size() * 9 / 10)];
    s.max = values.back();
    return s;
}

std::string Describe(const Stats& s, const char* unit) {
    char text[160];
    std::snprintf(text, sizeof text, "%.2f %s median, %.2f %s at 90%%, %.2f %s max (%d runs)",
                  s.median, unit, s.p90, unit, s.max, unit, s.count);
    return text;
}

}  // namespace shell_bench

int main(int argc, char** argv) {
    int runs = 20, idleSec = 10, trials = 40;
    bool headlessOnly = false, createOnly = false;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--runs") == 0 && more) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--idle") == 0 && more) {
            idleSec = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--trials") == 0 && more) {
            trials = std::max(2, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--headless-only") == 0) {
            headlessOnly = true;
        } else if (std::strcmp(argv[i], "--create-icon-only") == 0) {
            createOnly = true;
        } else {
            std::fprintf(stderr,
                         "usage: shell_bench [--runs N] [--idle SECONDS] [--trials N] "
                         "[--headless-only] [--create-icon-only]\n");
            return 2;
        }
    }
    shell_bench::CreateIconFigures(runs);
    if (createOnly) return 0;
    shell_bench::HeadlessFirstFrame(runs);
    if (headlessOnly) return 0;
    return shell_bench::WindowFigures(idleSec, trials) ? 0 : 1;
}
