// The session's window and what it shows: a page of colour numbers drawn straight into the
// window's surface (no renderer, so no OpenGL context is ever made), at the display's 4:3
// aspect and a whole multiple of the page width (fit.h), nearest-neighbour, centred on black.
// Only the page rows that changed since the last picture are drawn and sent to the display.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console/palette.h"
#include "platform/console/sdl/fit.h"

namespace console::sdl {

// One picture: the page (copied by the caller) and its colours.
struct View {
    std::vector<uint8_t> pixels;
    int width_px = 0, height_px = 0;
    Rgb palette[16] = {};
};

class Presenter {
  public:
    ~Presenter() { close(); }
    // Opens the window sized for a page `page_w` wide. False with `error` on failure.
    bool open(const std::string& title, int page_w, std::string& error);
    bool isOpen() const { return window_ != nullptr; }
    void close();
    void setTitle(const std::string& title);
    // Draws what changed from the last picture (everything after resize or expose).
    void show(const View& view);
    // The whole window must be drawn again (resized, exposed, full screen).
    void invalidate() { whole_ = true; }
    void toggleFullScreen();
    SDL_Window* handle() const { return window_; }
    // Where the page shows, and its size: the scale of mouse motion.
    const Rect& place() const { return place_; }
    int pageWidth() const { return last_.width_px; }
    int pageHeight() const { return last_.height_px; }

  private:
    void layout(SDL_Surface* surface, const View& view);
    void drawRow(SDL_Surface* target, int row, const uint32_t* lut);

    SDL_Window* window_ = nullptr;
    SDL_Surface* shadow_ = nullptr;  // 32 bits a pixel, when the window's surface has fewer
    View last_;                      // what the window shows
    bool whole_ = true;
    int surface_w_ = 0, surface_h_ = 0;
    Rect place_;
    std::vector<int> column_of_;   // page column of each window column of the place
    std::vector<int> first_line_;  // first window line of each page row (and one past the last)
};

}  // namespace console::sdl
