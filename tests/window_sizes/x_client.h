// A client of the test's own on the X server: the root's properties and the windows' maps.
#pragma once

#include <cstdint>
#include <string>

namespace window_sizes {

class XClient {
  public:
    XClient() = default;
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;
    ~XClient();
    bool open(const std::string& display);
    // The X resources as the desktop sets them (xrdb).
    void setResources(const std::string& text);
    // Whether a window manager has said it runs (the EWMH check window).
    bool managed();
    // From now on, each top-level window made is read the moment it becomes visible.
    void watchMaps();
    // The colour at (4, 4) of the window titled `title` made since watchMaps, read as soon as
    // it became visible; false when none did within `ms`.
    bool firstMappedColour(const std::string& title, int ms, uint32_t& colour);

  private:
    void* d_ = nullptr;  // Display*, kept out of this header
};

}  // namespace window_sizes
