// The window: shows a page of colour numbers at the display's 4:3 aspect, scaled by a whole
// multiple (see fit.h). Pages whose height does not scale evenly (350 or 200 lines to 4:3) are
// first enlarged by whole multiples without smoothing and then brought to size with linear
// filtering, so that every source line keeps the same thickness. Resizable; Alt+Enter toggles
// full screen (handled by the backend).
#pragma once

#include <SDL.h>

#include <string>

#include "platform/console/console.h"
#include "platform/console/sdl/fit.h"

namespace console::sdl {

class Window {
  public:
    ~Window() { close(); }
    // Opens a window sized for a page `page_w` wide. False with `error` on failure.
    bool open(const std::string& title, int page_w, std::string& error);
    bool isOpen() const { return window_ != nullptr; }
    void present(const Screen& page);
    void toggleFullScreen();
    void show(bool shown);
    void close();
    SDL_Window* handle() const { return window_; }
    // Where the last page went, and its size: the scale of mouse motion.
    const Rect& lastPlace() const { return place_; }
    int lastPageWidth() const { return page_w_; }
    int lastPageHeight() const { return page_h_; }

  private:
    bool fitTextures(int page_w, int page_h, const Rect& place);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* page_ = nullptr;    // the page at native size
    SDL_Texture* scaled_ = nullptr;  // enlarged by whole multiples, when needed
    int page_w_ = 0, page_h_ = 0, scaled_w_ = 0, scaled_h_ = 0;
    Rect place_;
};

}  // namespace console::sdl
