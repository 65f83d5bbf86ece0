// Prints what ZBEDIT costs, per display:
//   - start: the built zbedit started headless on an icon until it has built its screen and
//     left again at the first key (F10), median of 21 runs, wall time from spawn to exit;
//   - build: one full screen build in process (background, menu bar, palette, panel, picture,
//     grid, pointer), microseconds;
//   - stroke: one brush step of painting (pointer off, picture pixel, grid square, pointer
//     on), microseconds;
//   - idle: CPU time of zbedit in a window on a virtual X server over 3 seconds without input
//     (needs Xvfb; "-" without it).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

#include "editor/editor.h"
#include "platform/console/tests/run_helpers.h"
#include "platform/console/tests/x_server.h"
#include "platform/graphics/graph.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

template <typename F>
double microseconds(int repeats, F&& f) {
    const auto start = Clock::now();
    for (int i = 0; i < repeats; ++i) f(i);
    return msSince(start) * 1000 / repeats;
}

double startMs(char letter, const console_test::TempDir& dir) {
    std::vector<double> runs;
    dir.write("script.txt", "key F10\n");
    for (int i = 0; i < 21; ++i) {
        const auto start = Clock::now();
        console_test::run({std::string(ZB_BIN_DIR) + "/zbedit", std::string(1, letter), "abc"},
                          {{"ZB_VIDEO", "headless"},
                           {"ZB_SCRIPT", dir.file("script.txt")},
                           {"ZB_DRIVE_C", dir.path().string()}},
                          dir.path().string());
        runs.push_back(msSince(start));
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

// The editor's state as its start-up leaves it for an icon, on pages that are never shown.
void setUp(char letter) {
    using namespace editor;
    S = EditorStateRecord{};
    S.display = findEditorDisplay(letter);
    S.displayInfo = *zb::findDisplay(letter);
    S.editMode = EditMode::Icon;
    S.fileName = zb::iconFileName("ABC", letter);
    graph::initOffscreen(S.display->driver, S.display->mode);
    computeLayout();
    S.leftColour = S.display->colourDisplay ? 15 : 0;
    S.rightColour = S.display->colourDisplay ? 0 : 1;
    S.pictureLoaded = false;
}

long cpuTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 1; i <= 15 && stat >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

// CPU milliseconds of an idle zbedit window over 3 seconds, or -1 without a virtual X server.
double idleCpuMs(char letter, const console_test::TempDir& dir) {
    console_test::XServer x;
    if (!console_test::onPath("Xvfb") || !x.start()) return -1;
    const console_test::Process p = console_test::start(
        {std::string(ZB_BIN_DIR) + "/zbedit", std::string(1, letter), "abc"},
        {{"ZB_VIDEO", "window"}, {"DISPLAY", x.display()}, {"ZB_DRIVE_C", dir.path().string()}},
        dir.path().string());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const long before = cpuTicks(p.pid);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const long after = cpuTicks(p.pid);
    kill(p.pid, SIGTERM);
    console_test::finish(p);
    return (after - before) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main() {
    console_test::TempDir dir;
    std::printf("%-8s %12s %12s %12s %16s\n", "display", "start ms", "build us", "stroke us",
                "idle cpu ms/3s");
    for (char letter : {'G', 'H', 'E', 'V'}) {
        const double start = startMs(letter, dir);
        setUp(letter);
        using editor::S;
        const double build = microseconds(200, [](int) { editor::buildScreen(); });
        S.pointerX = S.gridX + 30;
        S.pointerY = S.gridY + 30;
        editor::drawPointer();
        const double stroke = microseconds(20000, [](int i) {
            S.pointerX = S.gridX + 3 * (i % 40);
            editor::paint(i & 1 ? S.leftColour : S.rightColour);
        });
        const double idle = idleCpuMs(letter, dir);
        if (idle < 0)
            std::printf("%-8c %12.2f %12.1f %12.2f %16s\n", letter, start, build, stroke, "-");
        else
            std::printf("%-8c %12.2f %12.1f %12.2f %16.0f\n", letter, start, build, stroke, idle);
        std::fflush(stdout);
    }
}
