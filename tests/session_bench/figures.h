// What the session benchmark reads from outside the programs: processes from /proc, windows
// and their pixels from the X server, and real input through XTest.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace session_bench {

double NowMs();
void SleepMs(double ms);

struct Stats {
    double median = 0, p90 = 0, max = 0;
    int count = 0;
};
Stats Summarize(std::vector<double> values);
std::string Describe(const Stats& s);

// Resident memory (kB) and time on the CPU (ms, all threads) of a process; -1 when it is gone.
long RssKb(pid_t pid);
double CpuMs(pid_t pid);
// Processes whose parent is `parent`.
std::vector<pid_t> Children(pid_t parent);
// A variable of a running process's environment.
std::string EnvironmentOf(pid_t pid, const std::string& name);

// The X display, for window queries and input.
class X {
  public:
    ~X();
    bool open(const std::string& display);
    // Top-level windows that are mapped.
    std::vector<unsigned long> mapped();
    pid_t windowPid(unsigned long window);
    // The colour (0xRRGGBB) of one pixel of a window; false when it cannot be read.
    bool pixel(unsigned long window, int x, int y, unsigned& colour);
    void focus(unsigned long window);
    // A key (keysym) pressed and released, with Alt held when `alt`.
    void key(unsigned long keysym, bool alt = false);

  private:
    void* display_ = nullptr;
};

}  // namespace session_bench
