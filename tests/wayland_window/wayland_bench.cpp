// The session's window on a Wayland compositor, measured from outside as a user sees it: weston
// (pixman renderer) in a window of a virtual X server, real input through XTest into weston's
// seat, the presented pixels read back from weston's window:
//   - spawn to the first presented page: `zbcmd ZB.BAT` on the default installation to the
//     shell's menu bar on the output;
//   - key to presented frame (the pointer moved by an arrow key), which includes weston's own
//     repaint and its picture sent to the X server;
//   - idle CPU with the clock ticking, in the first window and full screen;
//   - resident memory of the window host.
// Prints figures; asserts nothing.
//   wayland_bench [RUNS] [WIDTHxHEIGHT]   (default 5 runs, a 1920x1080 output)
#include <X11/keysym.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "tests/session_bench/figures.h"
#include "tests/shell_window/window_fixture.h"
#include "tests/shell_window/x_reader.h"
#include "tests/wayland_window/compositor.h"

namespace wayland_bench {
namespace {

using namespace session_bench;
using shell_window::Rgb;
constexpr uint32_t kMenuBarBlue = 0x0000AA;

// Where the menu bar shows on weston's window; width 0 when it does not.
wayland_window::Stretch Bar(shell_window::XReader& reader, unsigned long w) {
    Rgb shown;
    if (!reader.grab(w, shown)) return {};
    const wayland_window::Stretch s = wayland_window::longestRun(shown, kMenuBarBlue);
    return s.width >= 320 ? s : wayland_window::Stretch{};
}

// The session's window host: the first program's child that is zbwindow.
pid_t HostOf(pid_t first) {
    for (pid_t c : Children(first)) {
        std::ifstream comm("/proc/" + std::to_string(c) + "/comm");
        std::string name;
        if (std::getline(comm, name) && name == "zbwindow") return c;
    }
    return -1;
}

void KeyToFrame(X& x, shell_window::XReader& reader, unsigned long w, int runs) {
    int width = 0, height = 0;
    reader.size(w, width, height);
    x.key(XK_d);
    x.key(XK_3);
    SleepMs(300);
    Rgb before, now;
    reader.grab(w, before);
    x.key(XK_Right);
    SleepMs(300);
    reader.grab(w, now);
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int c = 0; c < width; ++c)
            if (before.at(c, y) != now.at(c, y))
                x0 = std::min(x0, c), y0 = std::min(y0, y), x1 = std::max(x1, c),
                y1 = std::max(y1, y);
    if (x1 < 0) {
        std::printf("  key to presented frame: the pointer did not move on Right\n");
        return;
    }
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        SleepMs(150);
        reader.grab(w, x0, y0, x1 - x0 + 1, y1 - y0 + 1, before);
        const double t0 = NowMs();
        x.key(run % 2 == 0 ? XK_Left : XK_Right);
        while (NowMs() - t0 < 1000) {
            reader.grab(w, x0, y0, x1 - x0 + 1, y1 - y0 + 1, now);
            if (now.pixels != before.pixels) {
                ms.push_back(NowMs() - t0);
                break;
            }
        }
    }
    std::printf("  key to presented frame: %s\n", Describe(Summarize(ms)).c_str());
}

double Idle(const std::vector<pid_t>& pids, pid_t compositor, double& compositorPercent) {
    std::vector<double> before;
    for (pid_t p : pids) before.push_back(CpuMs(p));
    const double c0 = CpuMs(compositor), t0 = NowMs();
    SleepMs(10000);
    const double wall = NowMs() - t0;
    double used = 0;
    for (size_t i = 0; i < pids.size(); ++i) used += CpuMs(pids[i]) - before[i];
    compositorPercent = 100 * (CpuMs(compositor) - c0) / wall;
    return 100 * used / wall;
}

int Run(int runs, int width, int height) {
    shell_window::XServer server;
    if (!server.start(std::to_string(width) + "x" + std::to_string(height) + "x24")) {
        std::fprintf(stderr, "wayland_bench: no X server (Xvfb) could start\n");
        return 1;
    }
    X x;
    shell_window::XReader reader;
    if (!x.open(server.display()) || !reader.open(server.display())) return 1;
    shell_window::Installation zb;
    if (const std::string made = zb.make('E'); !made.empty()) {
        std::fprintf(stderr, "wayland_bench: %s\n", made.c_str());
        return 1;
    }
    std::printf("wayland_bench: weston %dx%d (pixman) in Xvfb, %d runs\n", width, height, runs);
    std::vector<double> spawn;
    long hostRss = -1;
    for (int run = 0; run < runs; ++run) {
        wayland_window::Weston weston;
        if (const std::string why = weston.start({width, height, 1}, server.display());
            !why.empty()) {
            std::fprintf(stderr, "wayland_bench: %s\n", why.c_str());
            return 1;
        }
        const auto windows = x.mapped();
        if (windows.empty()) return 1;
        const unsigned long w = windows.front();
        const double t0 = NowMs();
        const auto session =
            console_test::start({ZB_BIN_DIR "/zbcmd", "ZB.BAT"},
                                zb.environment("window", weston.environment()), zb.zbDir());
        while (NowMs() - t0 < 10000 && Bar(reader, w).width == 0) {
        }
        if (NowMs() - t0 < 10000) spawn.push_back(NowMs() - t0);
        if (run == runs - 1) {
            // The last session stays for the rest of the figures. weston's seat follows the X
            // pointer into its window; its first keys may be lost while it sets up the
            // keyboard: a few Shift presses, which the shell passes over, go first.
            console_test::run({"/usr/bin/env", "xdotool", "mousemove", "--window",
                               std::to_string(w), "200", "200"},
                              {{"DISPLAY", server.display()}}, zb.file(""));
            x.focus(w);
            for (int i = 0; i < 5; ++i) {
                x.key(XK_Shift_L);
                SleepMs(100);
            }
            SleepMs(1000);
            const pid_t host = HostOf(session.pid);
            hostRss = RssKb(host);
            pid_t shell = -1;
            for (pid_t c : Children(session.pid))
                if (c != host) shell = c;
            std::printf("  spawn to first presented page: %s\n",
                        Describe(Summarize(spawn)).c_str());
            std::printf("  resident memory: window host %ld kB, zbcmd %ld kB, shell %ld kB\n",
                        hostRss, RssKb(session.pid), RssKb(shell));
            KeyToFrame(x, reader, w, runs * 3);
            double comp = 0;
            const wayland_window::Stretch bar = Bar(reader, w);
            double idle = Idle({session.pid, host, shell}, weston.pid(), comp);
            std::printf(
                "  idle 10 s with the clock ticking, page %d wide: %.3f%% of a core, weston "
                "%.2f%%\n",
                bar.width, idle, comp);
            x.key(XK_Return, true);
            SleepMs(1500);
            const wayland_window::Stretch full = Bar(reader, w);
            std::printf("  full screen:\n");
            KeyToFrame(x, reader, w, runs * 3);
            idle = Idle({session.pid, host, shell}, weston.pid(), comp);
            std::printf(
                "  idle 10 s with the clock ticking, full screen page %d wide: %.3f%% of a "
                "core, weston %.2f%%\n",
                full.width, idle, comp);
        }
        weston.stop();
        shell_window::FinishWithin(session, 10000);
    }
    return 0;
}

}  // namespace
}  // namespace wayland_bench

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    int width = 1920, height = 1080;
    if (argc > 2) std::sscanf(argv[2], "%dx%d", &width, &height);
    return wayland_bench::Run(runs, width, height);
}
