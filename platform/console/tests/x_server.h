// A virtual X server of a test's own, for the window tests of the console and of the shell.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/console/tests/run_helpers.h"

namespace console_test {

// Whether `program` is an executable on the PATH.
bool onPath(const std::string& program);

// Xvfb on a display number it chooses itself (-displayfd), so that servers started at the same
// moment never share one. A server counts as started once it has told its number and still
// runs a moment later (one that lost a race for the number dies at once). Stopped by the
// destructor.
class XServer {
  public:
    ~XServer();
    // Starts the server with a screen of `screen`; false when none could start.
    bool start(const std::string& screen = "800x600x24");
    const std::string& display() const { return display_; }
    pid_t pid() const { return pid_; }
    // Ends the server (as the destructor does).
    void stop();

  private:
    bool launch(const std::string& screen);
    pid_t pid_ = -1;
    std::string display_;
};

// Starts `server` for a window test: "" once it runs, otherwise why the test cannot run here
// (Xvfb and xdotool are needed, and a server that starts), for the test to skip with.
std::string startForWindowTest(XServer& server);
// Runs xdotool with `args` on the server's display, in `folder`.
Outcome xdotool(const XServer& server, std::vector<std::string> args, const std::string& folder);

}  // namespace console_test
