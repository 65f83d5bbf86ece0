// A Wayland compositor of a test's own: Debian's weston, headless (its pixman renderer draws
// the output in memory) or in a window of an X server, with its screenshooter and its log of
// every protocol message, on a socket in a runtime folder of the test's own.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "platform/console/tests/run_helpers.h"
#include "tests/shell_window/x_reader.h"

namespace wayland_window {

// An output of `width` x `height` in the compositor's units, `scale` output pixels each.
struct Output {
    int width = 1024, height = 768, scale = 1;
};

class Weston {
  public:
    Weston() = default;
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;
    ~Weston();
    // Starts weston with one output; on the X display `xDisplay` when given, else headless;
    // with its desktop shell, or the shell module `shell`. "" once it serves, else why it
    // cannot run here (for the test to skip with).
    std::string start(const Output& output, const std::string& xDisplay = "",
                      const std::string& shell = "");
    // The time weston leaves itself to repaint before the output's next frame (its
    // repaint-window, 7 ms unless set), for the starts after.
    void setRepaintWindow(int ms) { repaintWindowMs_ = ms; }
    // Ends it (as the destructor does).
    void stop();
    pid_t pid() const { return pid_; }
    // What a client needs to reach it.
    std::map<std::string, std::string> environment() const;
    // The protocol log so far.
    std::string log() const;
    // The output as it shows now, 0xRRGGBB; false when no screenshot came.
    bool screenshot(shell_window::Rgb& out);

  private:
    console_test::TempDir dir_;
    std::string runtime_, socket_;
    pid_t pid_ = -1;
    int shots_ = 0;
    int repaintWindowMs_ = 0;  // 0: weston's own
};

// Sway of the test's own, headless (pixman): a compositor that draws the windows' frames itself
// (xdg-decoration), changes an output's scale while it runs and resizes windows when told
// (swaymsg), takes keys from a virtual keyboard (wtype) and shows its output (grim). Run as
// the user nobody when the test runs as root (sway refuses root).
class Sway {
  public:
    Sway() = default;
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;
    ~Sway();
    // "" once it serves, else why it cannot run here.
    std::string start(int width, int height);
    void stop();
    std::map<std::string, std::string> environment() const;
    // swaymsg with `args`: its output, and whether it succeeded.
    bool message(const std::vector<std::string>& args, std::string* out = nullptr);
    bool screenshot(shell_window::Rgb& out);
    // Types `text` on the virtual keyboard.
    bool type(const std::string& text);

  private:
    console_test::TempDir dir_;
    std::string runtime_;
    pid_t pid_ = -1;
    int shots_ = 0;
};

// The page's left edge, width and top line in `shot`: the longest run of `colour` on any line,
// and the first line that has a run that long. Width 0 when there is none.
struct Stretch {
    int x = 0, y = 0, width = 0;
};
Stretch longestRun(const shell_window::Rgb& shot, uint32_t colour);

}  // namespace wayland_window
