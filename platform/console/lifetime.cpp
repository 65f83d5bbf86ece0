// Program lifetime and the trace: the one place where a program of the suite ends.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/console/backend.h"
#include "platform/console/config.h"
#include "platform/console/console.h"
#include "platform/console/session.h"

namespace console {
namespace {
std::string g_program = "?";
std::vector<void (*)()> g_hooks;
bool g_ending = false;

volatile sig_atomic_t g_stop = 0;
volatile pid_t g_child = 0;

void onStop(int) {
    g_stop = 1;
    const pid_t child = g_child;
    if (child > 0) ::kill(child, SIGTERM);
}

}  // namespace

void catchStops() {
    struct sigaction sa {
    }, before{};
    sa.sa_handler = onStop;  // no SA_RESTART: a wait is broken off
    sigemptyset(&sa.sa_mask);
    for (const int s : {SIGTERM, SIGHUP}) ::sigaction(s, &sa, nullptr);
    // At a terminal Ctrl-C is the DOS key that ends the running child, not the session.
    if (!::isatty(0) && ::sigaction(SIGINT, nullptr, &before) == 0 && before.sa_handler == SIG_DFL)
        ::sigaction(SIGINT, &sa, nullptr);
}

namespace backend {
const std::string& programName() {
    return g_program;
}
}  // namespace backend

void trace(const std::string& line) {
    const std::string& path = config::get().trace;
    if (path.empty()) return;
    if (FILE* f = std::fopen(path.c_str(), "a")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

void beginProgram(const std::string& name, const std::string& args) {
    g_program = name;
    config::load();
    session::join();  // before any child can be started, so that children share the session
    // A DOS command tail starts with the blank after the program's name: the line has one
    // (quirk trace-start-line).
    const size_t from = args.find_first_not_of(" \t");
    trace(from == std::string::npos ? "start " + name : "start " + name + " " + args.substr(from));
    // The backend starts now: a bad script stops the program before it acts, and the window
    // host of the session is found (or started) before any child could need it.
    backend::start();
}

void atExit(void (*hook)()) {
    g_hooks.push_back(hook);
}

void endProgram(int code) {
    if (!g_ending) {
        g_ending = true;
        while (!g_hooks.empty()) {
            auto hook = g_hooks.back();
            g_hooks.pop_back();
            hook();
        }
        backend::shutdown();
        trace("end " + g_program + " " + std::to_string(code & 0xFF));
    }
    std::fflush(stdout);
    std::exit(code & 0xFF);
}

bool stopRequested() {
    return g_stop != 0;
}

void childRunning(int pid) {
    g_child = pid;
    if (pid > 0 && g_stop) ::kill(pid, SIGTERM);
}

void failedToShow(const std::string& why) {
    // Only where the launcher of the session has made the file and waits to read it.
    std::string error;
    const std::string failed = session::filePath("failed", error);
    if (FILE* f = failed.empty() ? nullptr : std::fopen(failed.c_str(), "r+")) {
        std::fprintf(f, "%s\n", why.c_str());
        std::fclose(f);
    }
    powerOff(why);
}

void powerOff(const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", g_program.c_str(), why.c_str());
    endProgram(255);
}

}  // namespace console
