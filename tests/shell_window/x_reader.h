// Reads back what an X window shows, as a user sees it: the presented pixels, 0xRRGGBB.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace shell_window {

struct Rgb {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// One connection to an X display, kept open for repeated reads.
class XReader {
  public:
    XReader() = default;
    XReader(const XReader&) = delete;
    XReader& operator=(const XReader&) = delete;
    ~XReader();
    bool open(const std::string& display);
    // The window with this exact title among the root's children, 0 when there is none.
    unsigned long findWindow(const std::string& title);
    // Size of a window, false when it is gone.
    bool size(unsigned long window, int& width, int& height);
    // The rectangle of the window's content; false when it cannot be read (unmapped, gone).
    bool grab(unsigned long window, int x, int y, int width, int height, Rgb& out);
    bool grab(unsigned long window, Rgb& out);

  private:
    void* display_ = nullptr;  // Display*, kept out of this header
};

}  // namespace shell_window
