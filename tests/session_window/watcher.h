// Watches a window's map state from outside, as a window manager would.
#pragma once

#include <string>

namespace session_window {

class Watcher {
  public:
    Watcher() = default;
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;
    ~Watcher();
    bool open(const std::string& display, unsigned long window);
    // True when the window was unmapped or destroyed since open().
    bool wentAway();

  private:
    void* display_ = nullptr;  // Display*, kept out of this header
    unsigned long window_ = 0;
    bool gone_ = false;
};

}  // namespace session_window
