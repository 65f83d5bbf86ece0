// The shell's benchmarks: they print figures beside their targets and assert nothing.
#pragma once

#include <string>
#include <vector>

namespace shell_bench {

// Milliseconds on the steady clock.
double NowMs();

struct Stats {
    int count = 0;
    double median = 0, p90 = 0, max = 0;
};
Stats Summarize(std::vector<double> values);
// "4.21 ms median, 5.02 ms at 90%, 6.10 ms max (20 runs)".
std::string Describe(const Stats& stats, const char* unit = "ms");

// Start to the first complete frame, headless, for every display.
void HeadlessFirstFrame(int runs);
// The shell in its window on a virtual X server: start, idle CPU, key and click to the
// presented frame. False when no X server could be started.
bool WindowFigures(int idle_s, int trials);

}  // namespace shell_bench
