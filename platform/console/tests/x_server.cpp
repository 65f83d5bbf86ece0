// A virtual X server of a test's own.
#include "platform/console/tests/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace console_test {

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string list = path != nullptr ? path : "/usr/bin:/bin";
    size_t begin = 0;
    while (begin <= list.size()) {
        size_t end = list.find(':', begin);
        if (end == std::string::npos) end = list.size();
        if (::access((list.substr(begin, end - begin) + "/" + program).c_str(), X_OK) == 0)
            return true;
        begin = end + 1;
    }
    return false;
}

std::string startForWindowTest(XServer& server) {
    if (!onPath("Xvfb") || !onPath("xdotool")) return "needs Xvfb and xdotool";
    if (!server.start()) return "no X server could start";
    return "";
}

Outcome xdotool(const XServer& server, std::vector<std::string> args, const std::string& folder) {
    args.insert(args.begin(), {"/usr/bin/env", "xdotool"});
    return run(args, {{"DISPLAY", server.display()}}, folder);
}

XServer::~XServer() {
    stop();
}

// A server counts as started once it has told its display number and still runs a moment
// later (one that lost a race for the number dies at once).
bool XServer::start(const std::string& screen) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (launch(screen)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (::waitpid(pid_, nullptr, WNOHANG) == 0) return true;
            pid_ = -1;
        }
        stop();
    }
    return false;
}

bool XServer::launch(const std::string& screen) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        const int none = ::open("/dev/null", O_WRONLY);
        ::dup2(none, 1);
        ::dup2(none, 2);
        // The server keeps only its own descriptors: one that outlived its test must not hold
        // the test's files (or a lock its runner holds) open.
        ::dup2(fds[1], 3);
        ::syscall(SYS_close_range, 4u, ~0u, 0u);
        // No reset when the last client goes: the next program of the test comes to the same
        // server, not to one that is starting again.
        ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-noreset", "-screen", "0", screen.c_str(),
                 "-nolisten", "tcp", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The server writes its number and the newline apart, and dies of SIGPIPE on the newline
    // when the pipe is closed before it: read up to the newline.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (number.find('\n') == std::string::npos && ::poll(&p, 1, 10000) == 1 &&
           ::read(fds[0], &c, 1) == 1)
        number += c;
    ::close(fds[0]);
    display_ = ":" + std::to_string(std::atoi(number.c_str()));
    return number.find('\n') != std::string::npos;
}

void XServer::stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace console_test
