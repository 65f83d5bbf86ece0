// The shell in its window (zb_c E on the default installation) on a virtual X server that the
// benchmark starts itself. All figures come from outside the program, as a user would see it:
// the window's pixels are read back from the X server (XGetImage) in a tight loop, input is
// sent as real X events (XTest), CPU time is read from /proc.
//   - Start: fork to the window's existence, to the first presented page (the menu bar's blue
//     in the window), and to the first change of the clock corner after it (the clock's hands
//     and numerals, which the first tick draws).
//   - Idle: after the start has settled, CPU time of the shell over the idle period, from
//     /proc/<pid>/stat (utime + stime of the whole process, in clock ticks), and from each
//     thread's /proc/<pid>/task/<tid>/schedstat (time on the CPU in nanoseconds: the window
//     library's renderer may run threads of its own), their context switches, and the X
//     server's CPU time; once with the analog clock, once with the digital clock.
//   - Key to frame: the pointer is put on an empty part of the page; Right and Left arrows are
//     sent in turn, each timed from just before the X event is sent to the first read-back in
//     which the pointer's rectangle has changed in the window.
//   - Click to frame: the same for left clicks that highlight the icon under the pointer and
//     clear the highlight again (pointer moved away by a key between clicks).
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "tests/shell_bench/bench.h"
#include "tests/shell_window/window_fixture.h"
#include "tests/shell_window/x_reader.h"

namespace shell_bench {
namespace {

using shell_window::Rgb;
using shell_window::XReader;

constexpr char kTitle[] = "ZENOBAR - ZB_C";
constexpr uint32_t kMenuBarBlue = 0x0000AA;

void SleepMs(double ms) {
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<long>(ms * 1000)));
}

struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Where two read-backs of the same rectangle differ, in the rectangle's coordinates.
Box Difference(const Rgb& a, const Rgb& b) {
    Box box{a.width, a.height, -1, -1};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y))
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
    return box;
}

// CPU time of a process so far.
struct Cpu {
    double statMs = 0;     // utime + stime of the whole process
    double threadsMs = 0;  // time on the CPU of all its threads
    double mainMs = 0;     // time on the CPU of its main thread
    long switches = 0;     // context switches of all its threads
    int threads = 0;
};

// Time on the CPU (nanoseconds, first field of schedstat) and context switches of one task.
void AddTask(const std::string& task, Cpu& cpu, bool main) {
    std::ifstream sched(task + "/schedstat");
    double ns = 0;
    if (sched >> ns) {
        cpu.threadsMs += ns / 1e6;
        if (main) cpu.mainMs = ns / 1e6;
    }
    std::ifstream status(task + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.find("ctxt_switches:") != std::string::npos)
            cpu.switches += std::stol(line.substr(line.find(':') + 1));
    ++cpu.threads;
}

Cpu ReadCpu(pid_t pid) {
    Cpu cpu;
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream stat(proc + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t nameEnd = text.rfind(')');
    if (nameEnd != std::string::npos) {
        std::istringstream fields(text.substr(nameEnd + 2));
        std::string field;
        long utime = 0, stime = 0;
        // Fields from 3 (state) on; utime and stime are fields 14 and 15.
        for (int n = 3; n <= 15 && fields >> field; ++n) {
            if (n == 14) utime = std::stol(field);
            if (n == 15) stime = std::stol(field);
        }
        cpu.statMs = 1000.0 * static_cast<double>(utime + stime) / sysconf(_SC_CLK_TCK);
    }
    std::error_code ignored;
    for (const auto& task : std::filesystem::directory_iterator(proc + "/task", ignored))
        AddTask(task.path().string(), cpu, task.path().filename() == std::to_string(pid));
    return cpu;
}

// Real X input: keys and buttons through XTest, and the keyboard focus.
class Input {
  public:
    ~Input() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    bool open(const std::string& name) {
        display_ = XOpenDisplay(name.c_str());
        int event = 0, error = 0, major = 0, minor = 0;
        return display_ != nullptr && XTestQueryExtension(display_, &event, &error, &major, &minor);
    }
    void focus(unsigned long window) {
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
        XSync(display_, False);
    }
    void key(KeySym sym) {
        const KeyCode code = XKeysymToKeycode(display_, sym);
        XTestFakeKeyEvent(display_, code, True, 0);
        XTestFakeKeyEvent(display_, code, False, 0);
        XFlush(display_);
    }
    void click() {
        XTestFakeButtonEvent(display_, 1, True, 0);
        XTestFakeButtonEvent(display_, 1, False, 0);
        XFlush(display_);
    }

  private:
    Display* display_ = nullptr;
};

// The shell running in its window.
class Session {
  public:
    Session(const shell_window::Installation& zb, const std::string& display, XReader& reader)
        : reader_(reader) {
        startedMs_ = NowMs();
        process_ =
            console_test::start({ZB_BIN_DIR "/zb_c", "E"},
                                zb.environment("window", {{"DISPLAY", display}}), zb.zbDir());
    }
    ~Session() {
        ::kill(process_.pid, SIGTERM);  // the window takes it as a power-off
        console_test::finish(process_);
    }
    pid_t pid() const { return process_.pid; }
    unsigned long window() const { return window_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Waits for the window and its first page; gives the times after the start. The window
    // is looked for again while it cannot be read: the window library may make it anew when
    // it sets up its renderer.
    bool up(double& windowMs, double& pageMs) {
        const double giveUpMs = startedMs_ + 10000;
        windowMs = -1;
        Rgb corner;
        for (;;) {
            window_ = reader_.findWindow(kTitle);
            if (window_ != 0 && windowMs < 0) windowMs = NowMs() - startedMs_;
            if (window_ != 0 && reader_.grab(window_, 0, 0, 4, 4, corner) &&
                corner.at(2, 2) == kMenuBarBlue)
                break;
            if (NowMs() > giveUpMs) return false;
        }
        pageMs = NowMs() - startedMs_;
        return reader_.size(window_, width_, height_);
    }

  private:
    XReader& reader_;
    console_test::Process process_;
    double startedMs_ = 0;
    unsigned long window_ = 0;
    int width_ = 0, height_ = 0;
};

// Milliseconds from `since` to the first read-back of `box` that differs from `before`;
// -1 when none comes within `timeoutMs`.
double UntilChanged(XReader& reader, unsigned long window, const Box& box, const Rgb& before,
                    double since, double timeoutMs) {
    Rgb now;
    while (NowMs() - since < timeoutMs) {
        if (reader.grab(window, box.left, box.top, box.width(), box.height(), now) &&
            now.pixels != before.pixels)
            return NowMs() - since;
    }
    return -1;
}

Box Grow(const Box& b, int by, int width, int height) {
    return {std::max(0, b.left - by), std::max(0, b.top - by), std::min(width - 1, b.right + by),
            std::min(height - 1, b.bottom + by)};
}

void StartFigures(Session& s, XReader& reader) {
    double windowMs = 0, pageMs = 0;
    if (!s.up(windowMs, pageMs)) {
        std::printf("  the window or its page never came\n");
        return;
    }
    // The clock's corner: the left third of the window below the menu bar.
    const Box corner{0, s.height() / 10, s.width() / 3 - 1, s.height() * 9 / 10};
    Rgb first;
    reader.grab(s.window(), corner.left, corner.top, corner.width(), corner.height(), first);
    int dark = 0;
    for (uint32_t p : first.pixels) dark += p == 0;
    const double pageAtMs = NowMs();
    const double hands = UntilChanged(reader, s.window(), corner, first, pageAtMs, 3000);
    std::printf("  start: window after %.1f ms, first page presented after %.1f ms\n", windowMs,
                pageMs);
    if (dark == 0)
        std::printf(
            "         its clock's dial is empty; hands, numerals and date come %.0f ms "
            "later\n",
            hands);
    else
        std::printf("         its clock's dial is drawn; the corner next changes %.0f ms later\n",
                    hands);
}

void IdleFigures(Session& s, pid_t xserver, int idleSec, const char* style) {
    const Cpu shell0 = ReadCpu(s.pid()), x0 = ReadCpu(xserver);
    const double t0 = NowMs();
    SleepMs(idleSec * 1000.0);
    const double wall = NowMs() - t0;
    const Cpu shell1 = ReadCpu(s.pid()), x1 = ReadCpu(xserver);
    const auto percent = [wall](double ms) { return 100 * ms / wall; };
    std::printf(
        "  idle %d s, %s clock: shell %.2f%% of a core by utime+stime (%.0f ms; "
        "target under 1%%)\n",
        idleSec, style, percent(shell1.statMs - shell0.statMs), shell1.statMs - shell0.statMs);
    std::printf(
        "         on the CPU: %.2f%% all %d threads, %.2f%% the main thread; "
        "%.1f context switches/s; X server %.2f%%\n",
        percent(shell1.threadsMs - shell0.threadsMs), shell1.threads,
        percent(shell1.mainMs - shell0.mainMs),
        1000.0 * static_cast<double>(shell1.switches - shell0.switches) / wall,
        percent(x1.threadsMs - x0.threadsMs));
}

std::mt19937 g_random(20240108);
double Pause() {
    return std::uniform_real_distribution<double>(120, 300)(g_random);
}

void KeyFigures(Session& s, XReader& reader, Input& input, int trials) {
    const Box right{s.width() / 3, 0, s.width() - 1, s.height() - 1};
    // Column D, row 3: an empty part of the page, away from the clock and the icons.
    input.key(XK_d);
    input.key(XK_3);
    SleepMs(300);
    Rgb before, after;
    reader.grab(s.window(), right.left, right.top, right.width(), right.height(), before);
    input.key(XK_Right);
    SleepMs(300);
    reader.grab(s.window(), right.left, right.top, right.width(), right.height(), after);
    Box moved = Difference(before, after);
    if (moved.empty()) {
        std::printf("  key to frame: the pointer did not move on Right\n");
        return;
    }
    moved = Grow({moved.left + right.left, moved.top, moved.right + right.left, moved.bottom}, 2,
                 s.width(), s.height());
    std::vector<double> ms;
    int lost = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SleepMs(Pause());
        reader.grab(s.window(), moved.left, moved.top, moved.width(), moved.height(), before);
        const double sent = NowMs();
        input.key(trial % 2 == 0 ? XK_Left : XK_Right);
        const double took = UntilChanged(reader, s.window(), moved, before, sent, 1000);
        if (took < 0)
            ++lost;
        else
            ms.push_back(took);
    }
    std::printf("  key to presented frame: %s%s (target under 16.7 ms)\n",
                Describe(Summarize(ms)).c_str(),
                lost > 0 ? (", " + std::to_string(lost) + " never shown").c_str() : "");
}

void ClickFigures(Session& s, XReader& reader, Input& input, int trials) {
    const Box column{s.width() * 3 / 4, 0, s.width() - 1, s.height() - 1};
    // Column G, row 5: the marker icon.
    input.key(XK_g);
    input.key(XK_5);
    SleepMs(300);
    Rgb before, after;
    reader.grab(s.window(), column.left, column.top, column.width(), column.height(), before);
    input.click();
    SleepMs(1500);  // long enough for a click that waits for the next clock second
    reader.grab(s.window(), column.left, column.top, column.width(), column.height(), after);
    Box cell = Difference(before, after);
    if (cell.empty()) {
        std::printf("  click to frame: the click highlighted nothing\n");
        return;
    }
    cell = {cell.left + column.left, cell.top, cell.right + column.left, cell.bottom};
    std::vector<double> ms;
    int lost = 0;
    bool lit = true;
    for (int trial = 0; trial < trials; ++trial) {
        input.key(lit ? XK_a : XK_g);  // off the icon to clear the highlight, back on to set it
        SleepMs(Pause() + 200);
        reader.grab(s.window(), cell.left, cell.top, cell.width(), cell.height(), before);
        const double sent = NowMs();
        input.click();
        const double took = UntilChanged(reader, s.window(), cell, before, sent, 2000);
        if (took < 0)
            ++lost;
        else
            ms.push_back(took);
        lit = !lit;
    }
    std::printf("  click to presented frame: %s%s (target under 16.7 ms)\n",
                Describe(Summarize(ms)).c_str(),
                lost > 0 ? (", " + std::to_string(lost) + " never shown").c_str() : "");
}

// The root page's clock style, the first letter of its header: 'A' analog, 'D' digital.
void SetClockStyle(const shell_window::Installation& zb, char style) {
    std::fstream page(zb.zbDir() + "/ZB01.DAT", std::ios::in | std::ios::out | std::ios::binary);
    page.seekp(0);
    page.put(style);
}

}  // namespace

bool WindowFigures(int idleSec, int trials) {
    std::printf("In the window under Xvfb (zb_c E, default installation, real X events):\n");
    if (!shell_window::onPath("Xvfb")) {
        std::printf("  needs Xvfb\n");
        return false;
    }
    shell_window::XServer x;
    shell_window::Installation zb;
    XReader reader;
    Input input;
    if (!x.start() || !reader.open(x.display()) || !input.open(x.display())) {
        std::printf("  no X server with XTest could start\n");
        return false;
    }
    const std::string error = zb.make('E');
    if (!error.empty()) {
        std::printf("  no installation: %s\n", error.c_str());
        return false;
    }
    {
        Session s(zb, x.display(), reader);
        StartFigures(s, reader);
        if (s.window() == 0) return false;
        std::printf("  window %dx%d for the 640x350 page\n", s.width(), s.height());
        SleepMs(1500);
        IdleFigures(s, x.pid(), idleSec, "analog");
        input.focus(s.window());
        KeyFigures(s, reader, input, trials);
        ClickFigures(s, reader, input, std::max(2, trials / 4));
    }
    SetClockStyle(zb, 'D');
    Session s(zb, x.display(), reader);
    double windowMs = 0, pageMs = 0;
    if (!s.up(windowMs, pageMs)) return false;
    SleepMs(2500);
    IdleFigures(s, x.pid(), idleSec, "digital");
    return true;
}

}  // namespace shell_bench
