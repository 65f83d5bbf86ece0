// Start to the first complete frame, headless, on the default installation of each display.
//
// The shell's trace goes to a named pipe that the benchmark reads as the lines come, each line
// timed on arrival: the fork, "start NAME" (the program runs), "snap" twice, "end". The script
// asks for a snapshot at the shell's first wait for input, which comes only after the whole
// page is drawn: the figure runs from the fork to that snapshot written, an upper bound that
// holds one snapshot's cost (given too: the time of a second snapshot taken right after).
// A second script first lets the clock's first second pass (virtual time), so that its frame
// also holds the clock's hands.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "tests/shell_bench/bench.h"
#include "tests/shell_window/window_fixture.h"

namespace shell_bench {

std::vector<Line> RunTraced(const std::string& program, char display,
                            const shell_window::Installation& zb, int pipeFd,
                            const std::string& pipePath) {
    const auto env = zb.environment("headless", {{"ZB_SCRIPT", zb.file("script.txt")},
                                                 {"ZB_CLOCK", "2024-01-08 10:00:00"},
                                                 {"ZB_TRACE", pipePath}});
    const double start = NowMs();
    const console_test::Process p =
        console_test::start({ZB_BIN_DIR "/" + program, std::string(1, display)}, env, zb.zbDir());
    std::vector<Line> lines;
    std::string pending;
    // The programs it starts (ZBADD, ZBDEL) trace their own start and end within its run.
    int running = 0;
    bool ended = false;
    while (!ended) {
        pollfd ready{pipeFd, POLLIN, 0};
        if (::poll(&ready, 1, 10000) != 1) break;
        char buffer[512];
        const ssize_t n = ::read(pipeFd, buffer, sizeof buffer);
        if (n <= 0) break;
        const double at = NowMs() - start;
        pending.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            lines.push_back({at, pending.substr(0, end)});
            if (lines.back().text.rfind("start ", 0) == 0) ++running;
            if (lines.back().text.rfind("end ", 0) == 0) ended = --running <= 0;
            pending.erase(0, end + 1);
        }
    }
    console_test::finish(p);
    return lines;
}

const Line* Find(const std::vector<Line>& lines, const std::string& prefix, int nth) {
    for (const Line& line : lines)
        if (line.text.rfind(prefix, 0) == 0 && nth-- == 0) return &line;
    return nullptr;
}

namespace {

struct Figures {
    std::vector<double> started, frame, snapshot;
};

void Measure(const std::string& program, char display, const shell_window::Installation& zb,
             const std::string& script, int runs, int pipeFd, const std::string& pipePath,
             Figures& out) {
    std::ofstream(zb.file("script.txt")) << script;
    for (int run = 0; run < runs; ++run) {
        const auto lines = RunTraced(program, display, zb, pipeFd, pipePath);
        const Line *begun = Find(lines, "start "), *first = Find(lines, "snap "),
                   *second = Find(lines, "snap ", 1);
        if (begun == nullptr || first == nullptr || second == nullptr) {
            std::printf("  %s %c: the run gave no snapshots\n", program.c_str(), display);
            return;
        }
        out.started.push_back(begun->ms);
        out.frame.push_back(first->ms);
        out.snapshot.push_back(second->ms - first->ms);
    }
}

}  // namespace

void HeadlessFirstFrame(int runs) {
    std::printf(
        "Headless, fork to the first complete frame, written as a snapshot (target under 20 "
        "ms):\n");
    struct Shell {
        const char* program;
        char display;
    };
    for (const Shell& shell :
         {Shell{"zb_c", 'E'}, Shell{"zb_c", 'V'}, Shell{"zb_g", 'G'}, Shell{"zb_h", 'H'}}) {
        shell_window::Installation zb;
        const std::string error = zb.make(shell.display);
        if (!error.empty()) {
            std::printf("  %s %c: no installation: %s\n", shell.program, shell.display,
                        error.c_str());
            continue;
        }
        const std::string pipePath = zb.file("trace.pipe");
        if (::mkfifo(pipePath.c_str(), 0600) != 0) {
            std::perror("mkfifo");
            return;
        }
        // Held open for writing too, so that the pipe never reads as ended between writers.
        const int fd = ::open(pipePath.c_str(), O_RDWR);
        Figures page, hands;
        Measure(shell.program, shell.display, zb, "snap a.png\nsnap b.png\n", runs, fd, pipePath,
                page);
        Measure(shell.program, shell.display, zb, "wait 1000\nsnap a.png\nsnap b.png\n", runs, fd,
                pipePath, hands);
        ::close(fd);
        std::printf("  %s %c: page %s\n", shell.program, shell.display,
                    Describe(Summarize(page.frame)).c_str());
        std::printf("          with the clock's hands %s\n",
                    Describe(Summarize(hands.frame)).c_str());
        std::printf("          of which the program's start (fork to its first trace line) %s\n",
                    Describe(Summarize(page.started)).c_str());
        std::printf("          and one snapshot %s\n", Describe(Summarize(page.snapshot)).c_str());
    }
}

}  // namespace shell_bench
