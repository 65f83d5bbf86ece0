// The session's window beside two peers under one virtual X server (1920x1080, or the screen
// given), all figures taken from outside as a user sees them (window pixels read back, real X
// input, /proc):
//   - spawn to the first presented content: `zenobar` as the desktop entry starts it (the
//     launcher, its installation and host programs current) and `zbcmd ZB.BAT` on the default
//     installation, to the shell's page in its window; dmenu and rofi (-dmenu) to their drawn
//     windows;
//   - a batch icon's round trip: the second Enter on an icon whose ZB.BAT section is one line,
//     to the shell's page presented again, and what the window showed in between;
//   - key to presented frame (the pointer moved by an arrow key), in the window and at full
//     screen;
//   - idle CPU with the clock ticking, at 2x scale and at full screen;
//   - resident memory of the window host, zbcmd, the shell and CHKZB, against rofi's.
// Prints figures, targets and ratios; asserts nothing.
//   session_bench [RUNS [WxH]]   (default 10 runs on 1920x1080; ZB_SCALE as the session reads
//   it; tests/session_bench/run.sh installs the peers)
#include <X11/keysym.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#include "tests/session_bench/figures.h"
#include "tests/shell_window/window_fixture.h"
#include "tests/shell_window/x_reader.h"

namespace session_bench {
namespace {

using shell_window::Rgb;
constexpr unsigned kMenuBarBlue = 0x0000AA;
const std::string kTitle = "ZENOBAR - ZB_C";

struct Peer {
    double showMs = -1;
    long rssKb = -1;
};

// A peer started with no items on standard input, to its first drawn window.
Peer Show(const std::vector<std::string>& argv, const std::string& display, X& x,
          const std::string& folder) {
    const auto before = x.mapped();
    const std::set<unsigned long> old(before.begin(), before.end());
    Peer peer;
    const double t0 = NowMs();
    const auto p = console_test::start(argv, {{"DISPLAY", display}}, folder);
    while (NowMs() - t0 < 5000 && peer.showMs < 0) {
        for (unsigned long w : x.mapped()) {
            unsigned colour = 0;
            if (old.count(w) == 0 && x.pixel(w, 4, 4, colour) && colour != 0) {
                peer.showMs = NowMs() - t0;
                break;
            }
        }
    }
    SleepMs(300);
    peer.rssKb = RssKb(p.pid);
    ::kill(p.pid, SIGTERM);
    console_test::finish(p);
    return peer;
}

class Session {
  public:
    Session(shell_window::Installation& zb, const std::string& display, X& x,
            shell_window::XReader& reader)
        : zb_(zb), display_(display), x_(x), reader_(reader) {}
    ~Session() { end(); }

    // Started to its page in the window: the milliseconds it took, -1 when it never came.
    // `launcher`: through zenobar, as the desktop entry starts it, on this installation's
    // drive C (its log, settings and host programs in folders of the installation's own).
    double start(bool launcher = false) {
        const std::string home = zb_.file("home");
        const double t0 = NowMs();
        process_ = launcher ? console_test::start(
                                  {ZB_BIN_DIR "/zenobar"},
                                  zb_.environment("window", {{"DISPLAY", display_},
                                                             {"ZB_DRIVE_C", zb_.drive()},
                                                             {"HOME", home},
                                                             {"XDG_CONFIG_HOME", home + "/config"},
                                                             {"XDG_STATE_HOME", home + "/state"},
                                                             {"XDG_DATA_DIRS", home + "/none"}}),
                                  zb_.file(""))
                            : console_test::start(
                                  {ZB_BIN_DIR "/zbcmd", "ZB.BAT"},
                                  zb_.environment("window", {{"DISPLAY", display_}}), zb_.zbDir());
        running_ = true;
        while (NowMs() - t0 < 10000) {
            window_ = reader_.findWindow(kTitle);
            unsigned colour = 0;
            if (window_ != 0 && x_.pixel(window_, 2, 2, colour) && colour == kMenuBarBlue)
                return NowMs() - t0;
        }
        return -1;
    }
    void end() {
        if (!running_) return;
        const auto r =
            console_test::run({ZB_TEST_BIN_DIR "/console_xclose", std::to_string(window_)},
                              {{"DISPLAY", display_}}, zb_.file(""));
        (void)r;
        shell_window::FinishWithin(process_, 5000);
        running_ = false;
    }
    pid_t pid() const { return process_.pid; }
    unsigned long window() const { return window_; }
    pid_t host() { return x_.windowPid(window_); }
    pid_t shell() {
        for (pid_t c : Children(process_.pid))
            if (c != host()) return c;
        return -1;
    }

  private:
    shell_window::Installation& zb_;
    std::string display_;
    X& x_;
    shell_window::XReader& reader_;
    console_test::Process process_;
    bool running_ = false;
    unsigned long window_ = 0;
};

int Count(const std::string& trace, const std::string& line) {
    const auto lines = console_test::lines(console_test::slurp(trace));
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// The right two thirds of the window, where the clock does not tick.
bool Still(shell_window::XReader& reader, unsigned long w, Rgb& out) {
    int width = 0, height = 0;
    if (!reader.size(w, width, height)) return false;
    return reader.grab(w, width / 3, 0, width - width / 3, height, out);
}

// `page`: the still part of the page as the shell starts (nothing selected, the pointer where it
// starts), as it comes back after each round trip.
void RoundTrip(Session& s, X& x, shell_window::XReader& reader, const std::string& trace,
               const Rgb& page, int runs) {
    Rgb now;
    std::vector<double> ms;
    std::set<std::string> between;
    for (int run = 0; run < runs; ++run) {
        x.key(XK_g);
        x.key(XK_6);
        SleepMs(200);
        x.key(XK_Return);
        SleepMs(200);
        const int starts = Count(trace, "start ZB_C E");
        const double t0 = NowMs();
        x.key(XK_Return);
        std::string seen;
        for (;;) {
            unsigned colour = 0;
            if (x.pixel(s.window(), 2, 2, colour)) {
                const char* what = colour == kMenuBarBlue ? "page" : colour == 0 ? "text" : "other";
                if (seen.empty() || seen.rfind(what) != seen.size() - std::string(what).size())
                    seen += std::string(seen.empty() ? "" : ", ") + what;
            }
            if (Count(trace, "start ZB_C E") > starts && colour == kMenuBarBlue &&
                Still(reader, s.window(), now) && now.pixels == page.pixels)
                break;
            if (NowMs() - t0 > 5000) {
                seen += " (not back within 5 s)";
                break;
            }
        }
        ms.push_back(NowMs() - t0);
        between.insert(seen);
        SleepMs(300);
    }
    std::printf("batch icon round trip: %s (target under 40 ms)\n",
                Describe(Summarize(ms)).c_str());
    for (const std::string& b : between) std::printf("  the window showed: %s\n", b.c_str());
}

void KeyToFrame(Session& s, X& x, shell_window::XReader& reader, int runs) {
    int width = 0, height = 0;
    reader.size(s.window(), width, height);
    const std::string where = std::to_string(width) + "x" + std::to_string(height);
    // Column D, row 3: an empty part of the page; the pointer's box is where Right changes it.
    x.key(XK_d);
    x.key(XK_3);
    SleepMs(300);
    const int left = width / 3, w = width - width / 3;
    Rgb before, now;
    reader.grab(s.window(), left, 0, w, height, before);
    x.key(XK_Right);
    SleepMs(300);
    reader.grab(s.window(), left, 0, w, height, now);
    int x0 = w, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int c = 0; c < w; ++c)
            if (before.at(c, y) != now.at(c, y))
                x0 = std::min(x0, c), y0 = std::min(y0, y), x1 = std::max(x1, c),
                y1 = std::max(y1, y);
    if (x1 < 0) {
        std::printf("key to presented frame at %s: the pointer did not move on Right\n",
                    where.c_str());
        return;
    }
    const int bx = left + std::max(0, x0 - 2), by = std::max(0, y0 - 2);
    const int bw = std::min(w - x0, x1 - x0 + 5), bh = std::min(height - by, y1 - y0 + 5);
    std::vector<double> ms;
    for (int run = 0; run < runs; ++run) {
        SleepMs(150);
        reader.grab(s.window(), bx, by, bw, bh, before);
        const double t0 = NowMs();
        x.key(run % 2 == 0 ? XK_Left : XK_Right);
        while (NowMs() - t0 < 1000) {
            reader.grab(s.window(), bx, by, bw, bh, now);
            if (now.pixels != before.pixels) {
                ms.push_back(NowMs() - t0);
                break;
            }
        }
    }
    std::printf("key to presented frame at %s: %s (target under 8 ms)\n", where.c_str(),
                Describe(Summarize(ms)).c_str());
}

double Idle(const std::vector<pid_t>& pids, pid_t xserver, int seconds, double& xPercent) {
    std::vector<double> before;
    for (pid_t p : pids) before.push_back(CpuMs(p));
    const double x0 = CpuMs(xserver), t0 = NowMs();
    SleepMs(seconds * 1000.0);
    const double wall = NowMs() - t0;
    double used = 0;
    for (size_t i = 0; i < pids.size(); ++i) used += CpuMs(pids[i]) - before[i];
    xPercent = 100 * (CpuMs(xserver) - x0) / wall;
    return 100 * used / wall;
}

long PeakRssKb(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
               const std::string& folder) {
    const auto p = console_test::start(argv, env, folder);
    int status = 0;
    rusage usage{};
    ::wait4(p.pid, &status, 0, &usage);
    return usage.ru_maxrss;
}

int Run(int runs, const std::string& screen) {
    shell_window::XServer server;
    if (!server.start(screen + "x24")) {
        std::fprintf(stderr, "session_bench: no X server (Xvfb) could start\n");
        return 1;
    }
    X x;
    shell_window::XReader reader;
    if (!x.open(server.display()) || !reader.open(server.display())) return 1;
    shell_window::Installation zb;
    const std::string made = zb.make('E');
    if (!made.empty()) {
        std::fprintf(stderr, "session_bench: %s\n", made.c_str());
        return 1;
    }
    // A batch icon whose ZB.BAT section is one line, in slot 6 of the root page.
    std::ofstream(zb.file("C/ZB/ZB.TMP"), std::ios::binary) << "rem round trip\r\n";
    const auto added =
        console_test::run({ZB_BIN_DIR "/zbadd", "B"}, zb.environment("headless"), zb.zbDir());
    std::remove(zb.file("C/ZB/ZB.TMP").c_str());
    char code[3];
    std::snprintf(code, sizeof code, "%02X", added.code);
    std::ofstream(zb.file("C/ZB/ZB01.DAT"), std::ios::binary | std::ios::app)
        << "B" << code << "ST\r\nRound\r\ntrip\r\n\r\n";
    const std::string folder = zb.file("");
    const std::string trace = zb.file("trace.txt");

    const char* scale = std::getenv("ZB_SCALE");
    std::printf("session_bench on Xvfb %s, scale %s, %d runs each\n", screen.c_str(),
                scale != nullptr && *scale != 0 ? scale : "sharp", runs);
    std::vector<double> dmenu, rofi, ours, launched;
    long rofiRss = -1;
    {
        // The launcher's first start on the installation renews its programs and host programs
        // and writes their stamps; the starts measured find both current.
        Session warm(zb, server.display(), x, reader);
        if (warm.start(true) < 0) std::printf("zenobar's first start showed no page\n");
    }
    for (int run = 0; run < runs; ++run) {
        const Peer d = Show({"/usr/bin/dmenu"}, server.display(), x, folder);
        const Peer r = Show({"/usr/bin/rofi", "-dmenu"}, server.display(), x, folder);
        if (d.showMs >= 0) dmenu.push_back(d.showMs);
        if (r.showMs >= 0) rofi.push_back(r.showMs);
        rofiRss = std::max(rofiRss, r.rssKb);
        {
            Session s(zb, server.display(), x, reader);
            const double t = s.start();
            if (t >= 0) ours.push_back(t);
        }
        Session s(zb, server.display(), x, reader);
        const double t = s.start(true);
        if (t >= 0) launched.push_back(t);
    }
    const Stats d = Summarize(dmenu), r = Summarize(rofi), o = Summarize(ours);
    const Stats z = Summarize(launched);
    std::printf("spawn to first presented content:\n");
    std::printf("  zenobar (the desktop entry's start)  %s\n", Describe(z).c_str());
    std::printf("  session (zbcmd ZB.BAT to the page)  %s\n", Describe(o).c_str());
    std::printf("  dmenu                               %s\n", Describe(d).c_str());
    std::printf("  rofi -dmenu                         %s\n", Describe(r).c_str());
    if (d.count > 0 && r.count > 0 && o.count > 0)
        std::printf("  ratio session/dmenu %.2f (target at most 1), session/rofi %.2f\n",
                    o.median / d.median, o.median / r.median);
    if (d.count > 0 && z.count > 0)
        std::printf("  ratio zenobar/dmenu %.2f (target at most 1.3), zenobar/rofi %.2f\n",
                    z.median / d.median, r.count > 0 ? z.median / r.median : 0.0);

    Session s(zb, server.display(), x, reader);
    if (s.start() < 0) {
        std::printf("the session's page never came\n");
        return 1;
    }
    x.focus(s.window());
    SleepMs(1500);
    Rgb page;
    Still(reader, s.window(), page);
    const pid_t host = s.host(), shell = s.shell();
    const long hostRss = RssKb(host);
    std::printf(
        "resident memory: window host %ld kB, rofi %ld kB (ratio %.2f, target under 1); "
        "zbcmd %ld kB, shell %ld kB",
        hostRss, rofiRss, rofiRss > 0 ? double(hostRss) / rofiRss : 0.0, RssKb(s.pid()),
        RssKb(shell));
    auto env = zb.environment("window", {{"DISPLAY", server.display()},
                                         {"ZB_SESSION", EnvironmentOf(s.pid(), "ZB_SESSION")}});
    std::printf(", CHKZB at most %ld kB (target each DOS program under 8192 kB)\n",
                PeakRssKb({ZB_BIN_DIR "/chkzb"}, env, zb.zbDir()));

    KeyToFrame(s, x, reader, runs * 3);
    RoundTrip(s, x, reader, trace, page, runs);

    int width = 0, height = 0;
    double xPercent = 0;
    const pid_t shellNow = s.shell();
    reader.size(s.window(), width, height);
    const double windowed = Idle({s.pid(), host, shellNow}, server.pid(), 10, xPercent);
    std::printf(
        "idle 10 s with the clock ticking, window %dx%d: %.3f%% of a core (target under "
        "0.3%%), X server %.2f%%\n",
        width, height, windowed, xPercent);
    x.key(XK_Return, true);
    SleepMs(1000);
    reader.size(s.window(), width, height);
    const double full = Idle({s.pid(), host, shellNow}, server.pid(), 10, xPercent);
    std::printf(
        "idle 10 s with the clock ticking, full screen %dx%d: %.3f%% of a core (target "
        "under 0.3%%), X server %.2f%%\n",
        width, height, full, xPercent);
    KeyToFrame(s, x, reader, runs * 3);
    s.end();
    return 0;
}

}  // namespace
}  // namespace session_bench

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    return session_bench::Run(runs, argc > 2 ? argv[2] : "1920x1080");
}
