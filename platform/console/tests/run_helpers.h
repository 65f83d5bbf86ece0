// Running the console's probe program (or any program) as a user would, with its own
// environment, in a temporary folder of the test.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace console_test {

struct Outcome {
    int code = -1;
    std::string out, err;
};

// A fresh folder under the test binary's temporary area, removed by the destructor.
class TempDir {
  public:
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    void write(const std::string& name, const std::string& text) const;
    std::string read(const std::string& name) const;

  private:
    zbtest::TempFolder folder_{"zbcon"};
    const std::filesystem::path path_ = folder_.path();
};

// A program started in the background, its output going to files.
struct Process {
    int pid = -1;
    std::string out, err;
};
// Starts `argv` with the test's environment less every ZB_ variable, DISPLAY and
// WAYLAND_DISPLAY, plus `env`.
Process start(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
              const std::string& folder);
// Waits for it and collects its exit code and output.
Outcome finish(const Process& process);
std::string slurp(const std::string& path);
// Waits, `tries` times 20 ms at the most, until the program has written a line that starts
// with `start` (a program acts on events as they come).
bool saw(const Process& process, const std::string& start, int tries = 500);

// Runs `argv` with the test's environment less every ZB_ variable, plus `env`, and waits.
Outcome run(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::string& folder);

// What a program run headless on a script left: exit code, output and the trace's lines.
struct Headless {
    int code = -1;
    std::string out, err;
    std::vector<std::string> trace;
};
// Runs `argv` headless in `folder` on `script` (one command a line) with drive C: at <dir>/C,
// the script and the trace in `dir`, and the virtual clock starting at `clock`.
Headless runHeadless(const TempDir& dir, const std::vector<std::string>& argv,
                     const std::vector<std::string>& script, const std::string& clock,
                     const std::string& folder);

std::string probePath();

// An indexed PNG as read back: pixel values are palette indices; palette entries 0xRRGGBB.
struct Png {
    int width = 0, height = 0;
    bool indexed = false;
    std::vector<int> palette;
    std::vector<unsigned char> pixels;
    int at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
bool readPng(const std::string& path, Png& png);
// The probe's text screen after "x": 80x25 cells of 8x8, "hello" in the first cells.
void expectHelloScreen(const Png& text);
std::vector<std::string> lines(const std::string& text);

}  // namespace console_test
