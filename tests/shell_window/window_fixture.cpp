#include "tests/shell_window/window_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace shell_window {

using console_test::Outcome;
using console_test::Process;

namespace {

std::string Hex2(int code) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", code);
    return text;
}

void AppendDosLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    for (const std::string& line : lines) out << line << "\r\n";
}

}  // namespace

std::string Installation::make(char display) {
    const std::map<std::string, std::string> build = {{"ZB_BUILD_DIR", ZB_BIN_DIR "/.."}};
    Outcome r = console_test::run(
        {"/bin/bash", ZB_SOURCE_DIR "/disk/make_install.sh", drive(), std::string(1, display)},
        build, dir_.file(""));
    if (r.code != 0) return "make_install.sh failed: " + r.err;

    // ZBADD as the shell's icon creation runs it: the commands in ZB.TMP, C:\ZB current, the
    // new code as exit code; the shell then writes the entry into the page.
    dir_.write("C/ZB/ZB.TMP", "touch marker\r\n");
    r = console_test::run({ZB_BIN_DIR "/zbadd", "R"}, environment("headless"), zbDir());
    std::remove(dir_.file("C/ZB/ZB.TMP").c_str());
    if (r.code < 1 || r.code > 254) return "ZBADD added no icon: " + std::to_string(r.code);
    AppendDosLines(dir_.file("C/ZB/ZB01.DAT"), {"R" + Hex2(r.code) + "SM", "Make", "marker", ""});

    r = console_test::run({ZB_BIN_DIR "/chkzb"}, environment("headless"), zbDir());
    if (r.out.find("No errors found.") == std::string::npos) return "CHKZB: " + r.out;
    return "";
}

std::map<std::string, std::string> Installation::environment(
    const std::string& video, const std::map<std::string, std::string>& more) const {
    std::map<std::string, std::string> env = {
        {"ZB_DRIVE_C", drive()}, {"ZB_VIDEO", video}, {"ZB_TRACE", dir_.file("trace.txt")}};
    for (const auto& [name, value] : more) env[name] = value;
    return env;
}

bool Eventually(int timeoutMs, bool (*predicate)(const void*), const void* context) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!predicate(context)) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

Outcome FinishWithin(const Process& process, int timeoutMs) {
    int status = 0;
    const bool ended = Eventually(
        timeoutMs, [&] { return ::waitpid(process.pid, &status, WNOHANG) == process.pid; });
    Outcome r;
    if (ended) {
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    } else {
        ::kill(process.pid, SIGKILL);
        ::waitpid(process.pid, nullptr, 0);
    }
    r.out = console_test::slurp(process.out);
    r.err = console_test::slurp(process.err);
    std::remove(process.out.c_str());
    std::remove(process.err.c_str());
    return r;
}

}  // namespace shell_window
