// The session's window on a Wayland compositor, measured from outside as a user sees it: weston
// (pixman renderer) in a window of a virtual X server, real input through XTest into weston's
// seat, the presented pixels read back from weston's window:
//   - spawn to the first presented page: `zbcmd ZB.BAT` on the default installation to the
//     shell's menu bar on the output;
//   - key to presented frame (the pointer moved by an arrow key), which includes weston's own
//     repaint and its picture sent to the X server; split by the window host's frame times
//     (ZB_FRAME_TIMES, wp_presentation's feedback) into the key's way to the host (X server,
//     weston), the host's part (the key read, the program's page, the picture drawn and
//     committed: "draw" is the scaling alone) and the compositor's (commit to presented, and
//     commit to the pixels seen in the X server), and the same for the second of two keys
//     pressed at once. weston's X11 backend says a picture was presented 10 ms after it sent it
//     to the X server (a timer of its own stands for the vertical blank): there the compositor's
//     true part is commit to pixels seen;
//   - idle CPU with the clock ticking, in the first window and full screen;
//   - resident memory of the window host, at the start and after each idle time.
// Prints figures; asserts nothing.
//   wayland_bench [RUNS] [WIDTHxHEIGHT[@REPAINT_WINDOW_MS]...]
// (default 5 runs; outputs of 1920x1080 and 3840x2160 with weston's own repaint-window, then
// 3840x2160 with a repaint-window of 15 ms: weston repaints soon after a picture comes)
#include <X11/keysym.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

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

// One line of the window host's frame times, in ms of the monotonic clock (NowMs's).
struct FrameTimes {
    double keyMs = 0, wantedMs = 0, drawMs = 0, commitMs = 0, presentedMs = -1;
};

std::vector<FrameTimes> ReadFrameTimes(const std::string& path) {
    std::vector<FrameTimes> all;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name;
        long long key = 0, wanted = 0, draw = 0, commit = 0, presented = -1;
        if (words >> name >> key >> name >> wanted >> name >> draw >> name >> commit >> name >>
            presented)
            all.push_back({key / 1000.0, wanted / 1000.0, draw / 1000.0, commit / 1000.0,
                           presented < 0 ? -1 : presented / 1000.0});
    }
    return all;
}

void Line(const char* what, const std::vector<double>& ms) {
    const Stats s = Summarize(ms);
    std::printf("    %-44s %6.1f ms median %6.1f at 90%%  (%d)\n", what, s.median, s.p90, s.count);
}

void KeyToFrame(X& x, shell_window::XReader& reader, unsigned long w, int runs,
                const std::string& frameTimes) {
    int width = 0, height = 0;
    reader.size(w, width, height);
    x.key(XK_d);
    x.key(XK_3);
    SleepMs(300);
    Rgb before, now;
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    // (A key may be lost while weston's seat settles: a few tries.)
    for (int attempt = 0; attempt < 3 && x1 < 0; ++attempt) {
        reader.grab(w, before);
        x.key(XK_Right);
        SleepMs(300);
        reader.grab(w, now);
        for (int y = 0; y < height; ++y)
            for (int c = 0; c < width; ++c)
                if (before.at(c, y) != now.at(c, y))
                    x0 = std::min(x0, c), y0 = std::min(y0, y), x1 = std::max(x1, c),
                    y1 = std::max(y1, y);
    }
    if (x1 < 0) {
        std::printf("  key to presented frame: the pointer did not move on Right\n");
        return;
    }
    std::vector<double> ms, sent, seen;
    for (int run = 0; run < runs; ++run) {
        SleepMs(150);
        reader.grab(w, x0, y0, x1 - x0 + 1, y1 - y0 + 1, before);
        const double t0 = NowMs();
        x.key(run % 2 == 0 ? XK_Left : XK_Right);
        while (NowMs() - t0 < 1000) {
            reader.grab(w, x0, y0, x1 - x0 + 1, y1 - y0 + 1, now);
            if (now.pixels != before.pixels) {
                ms.push_back(NowMs() - t0);
                sent.push_back(t0);
                seen.push_back(NowMs());
                break;
            }
        }
    }
    std::printf("  key to presented frame: %s\n", Describe(Summarize(ms)).c_str());
    // Each key's picture: the first the host sent after it read a key pressed after it.
    SleepMs(200);
    const std::vector<FrameTimes> frames = ReadFrameTimes(frameTimes);
    std::vector<double> way, host, shell, waiting, draw, compositor, toPixels, total;
    for (size_t k = 0; k < sent.size(); ++k) {
        const auto f = std::find_if(frames.begin(), frames.end(), [&](const FrameTimes& t) {
            return t.keyMs >= sent[k] && t.keyMs <= seen[k];
        });
        if (f == frames.end()) continue;
        way.push_back(f->keyMs - sent[k]);
        host.push_back(f->commitMs - f->keyMs);
        shell.push_back(f->wantedMs - f->keyMs);
        waiting.push_back(f->drawMs - f->wantedMs);
        draw.push_back(f->commitMs - f->drawMs);
        // A picture replaced before it was shown is shown by the one that replaced it.
        const auto shown =
            std::find_if(f, frames.end(), [](const FrameTimes& t) { return t.presentedMs >= 0; });
        if (shown != frames.end()) {
            compositor.push_back(shown->presentedMs - f->commitMs);
            total.push_back(shown->presentedMs - f->keyMs);
        }
        toPixels.push_back(seen[k] - f->commitMs);
    }
    if (way.empty()) {
        std::printf("    (no frame times from the window host)\n");
        return;
    }
    Line("XTest key to the host's key read", way);
    Line("host: key read to commit", host);
    Line("  of it key read to the program's page", shell);
    Line("  of it waiting for the compositor", waiting);
    Line("  of it drawing and commit", draw);
    Line("compositor: commit to presented (feedback)", compositor);
    Line("compositor: commit to pixels seen in Xvfb", toPixels);
    Line("total: key read to presented", total);
}

// The second of two keys 2 ms apart (Left then Right): its picture comes while the first one's
// is still on its way to the screen. From the frame times alone (the pointer ends where it
// began): the second key read to its picture committed, and to presented.
void KeyPairs(X& x, int runs, const std::string& frameTimes) {
    std::vector<double> second;
    for (int run = 0; run < runs; ++run) {
        SleepMs(150);
        x.key(XK_Left);
        SleepMs(2);
        second.push_back(NowMs());
        x.key(XK_Right);
    }
    SleepMs(300);
    const std::vector<FrameTimes> frames = ReadFrameTimes(frameTimes);
    std::vector<double> committed, presented;
    for (const double t : second) {
        const auto f = std::find_if(frames.begin(), frames.end(),
                                    [&](const FrameTimes& ft) { return ft.keyMs >= t; });
        if (f == frames.end() || f->keyMs > t + 100) continue;
        committed.push_back(f->commitMs - f->keyMs);
        const auto shown =
            std::find_if(f, frames.end(), [](const FrameTimes& ft) { return ft.presentedMs >= 0; });
        if (shown != frames.end()) presented.push_back(shown->presentedMs - f->keyMs);
    }
    std::printf("  the second of two keys 2 ms apart:\n");
    Line("host: key read to commit", committed);
    Line("total: key read to presented (feedback)", presented);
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

// `repaintWindowMs`: weston's repaint-window (0: its default of 7 ms), to tell its repaint
// scheduling from the rest.
int Run(int runs, int width, int height, int repaintWindowMs) {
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
    std::printf("wayland_bench: weston %dx%d (pixman) in Xvfb, repaint-window %s, %d runs\n", width,
                height,
                repaintWindowMs > 0 ? (std::to_string(repaintWindowMs) + " ms").c_str()
                                    : "7 ms (its default)",
                runs);
    const std::string frameTimes = zb.file("frame-times.txt");
    std::vector<double> spawn;
    long hostRss = -1;
    for (int run = 0; run < runs; ++run) {
        wayland_window::Weston weston;
        weston.setRepaintWindow(repaintWindowMs);
        if (const std::string why = weston.start({width, height, 1}, server.display());
            !why.empty()) {
            std::fprintf(stderr, "wayland_bench: %s\n", why.c_str());
            return 1;
        }
        const auto windows = x.mapped();
        if (windows.empty()) return 1;
        const unsigned long w = windows.front();
        const double t0 = NowMs();
        std::map<std::string, std::string> env = weston.environment();
        env["ZB_FRAME_TIMES"] = frameTimes;
        const auto session = console_test::start({ZB_BIN_DIR "/zbcmd", "ZB.BAT"},
                                                 zb.environment("window", env), zb.zbDir());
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
            KeyToFrame(x, reader, w, runs * 3, frameTimes);
            KeyPairs(x, runs * 3, frameTimes);
            double comp = 0;
            const wayland_window::Stretch bar = Bar(reader, w);
            double idle = Idle({session.pid, host, shell}, weston.pid(), comp);
            std::printf(
                "  idle 10 s with the clock ticking, page %d wide: %.3f%% of a core, weston "
                "%.2f%%\n",
                bar.width, idle, comp);
            std::printf("  resident memory after it: window host %ld kB\n", RssKb(host));
            x.key(XK_Return, true);
            SleepMs(1500);
            const wayland_window::Stretch full = Bar(reader, w);
            std::printf("  full screen:\n");
            KeyToFrame(x, reader, w, runs * 3, frameTimes);
            KeyPairs(x, runs * 3, frameTimes);
            idle = Idle({session.pid, host, shell}, weston.pid(), comp);
            std::printf(
                "  idle 10 s with the clock ticking, full screen page %d wide: %.3f%% of a "
                "core, weston %.2f%%\n",
                full.width, idle, comp);
            std::printf("  resident memory after it: window host %ld kB\n", RssKb(host));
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
    struct Setup {
        int width, height, repaintWindowMs;
    };
    std::vector<Setup> setups;
    for (int a = 2; a < argc; ++a) {
        Setup s{0, 0, 0};
        if (std::sscanf(argv[a], "%dx%d@%d", &s.width, &s.height, &s.repaintWindowMs) >= 2 &&
            s.width > 0 && s.height > 0)
            setups.push_back(s);
    }
    if (setups.empty()) setups = {{1920, 1080, 0}, {3840, 2160, 0}, {3840, 2160, 15}};
    for (const Setup& s : setups)
        if (const int code = wayland_bench::Run(runs, s.width, s.height, s.repaintWindowMs);
            code != 0)
            return code;
    return 0;
}
