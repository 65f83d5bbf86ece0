// The shell's benchmarks: they print figures beside their targets and assert nothing.
#pragma once

#include <string>
#include <vector>

namespace shell_window {
class Installation;
}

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

// A trace line of a headless run, timed on arrival.
struct Line {
    double ms;  // after the fork
    std::string text;
};
// Runs `program` with display letter `display` headless on the installation's script.txt once
// and gives its trace lines, read from the named pipe `pipePath` (open as `pipeFd`).
std::vector<Line> RunTraced(const std::string& program, char display,
                            const shell_window::Installation& zb, int pipeFd,
                            const std::string& pipePath);
// The `nth` line (from 0) that begins with `prefix`, or null.
const Line* Find(const std::vector<Line>& lines, const std::string& prefix, int nth = 0);

// Start to the first complete frame, headless, for every display.
void HeadlessFirstFrame(int runs);
// Create Icon, headless: the last dialog's Enter to the page showing the new icon.
void CreateIconFigures(int runs);
// The shell in its window on a virtual X server: start, idle CPU, key and click to the
// presented frame. False when no X server could be started.
bool WindowFigures(int idleSec, int trials);

}  // namespace shell_bench
