#include "platform/console/sdl/presenter.h"

#include <algorithm>
#include <cstring>

namespace console::sdl {

bool Presenter::open(const std::string& title, int page_w, std::string& error) {
    if (window_ != nullptr) return true;
    // The largest whole scale that leaves room for the desktop's panels.
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    int scale = 1;
    while (pageAtScale(page_w, scale + 1).w <= usable.w * 9 / 10 &&
           pageAtScale(page_w, scale + 1).h <= usable.h * 9 / 10)
        ++scale;
    const Rect size = pageAtScale(page_w, scale);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.w, size.h, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    whole_ = true;
    return true;
}

void Presenter::close() {
    if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
    shadow_ = nullptr;
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    window_ = nullptr;
    last_ = View{};
    surface_w_ = surface_h_ = 0;
}

void Presenter::setTitle(const std::string& title) {
    if (window_ != nullptr) SDL_SetWindowTitle(window_, title.c_str());
}

void Presenter::toggleFullScreen() {
    if (window_ == nullptr) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    whole_ = true;
}

void Presenter::layout(SDL_Surface* surface, const View& view) {
    surface_w_ = surface->w;
    surface_h_ = surface->h;
    place_ = fitPage(view.width_px, view.height_px, surface->w, surface->h);
    column_of_.resize(static_cast<size_t>(std::max(0, place_.w)));
    for (int x = 0; x < place_.w; ++x)
        column_of_[static_cast<size_t>(x)] =
            static_cast<int>(int64_t{x} * view.width_px / place_.w);
    // Window line y shows page row y * height / place height: page row r starts at the first
    // line whose row is r.
    first_line_.assign(static_cast<size_t>(view.height_px) + 1, place_.h);
    for (int r = 0; r <= view.height_px; ++r)
        first_line_[static_cast<size_t>(r)] = static_cast<int>(
            (int64_t{r} * place_.h + view.height_px - 1) / std::max(1, view.height_px));
    if (shadow_ != nullptr) SDL_FreeSurface(shadow_);
    shadow_ = nullptr;
    if (surface->format->BytesPerPixel != 4)
        shadow_ =
            SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_XRGB8888);
}

void Presenter::drawRow(SDL_Surface* target, int row, const uint32_t* lut) {
    const uint8_t* in = last_.pixels.data() + static_cast<size_t>(row) * last_.width_px;
    const int from = place_.y + first_line_[static_cast<size_t>(row)];
    const int to = place_.y + first_line_[static_cast<size_t>(row) + 1];
    if (from >= to) return;
    auto* line = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target->pixels) +
                                             static_cast<size_t>(from) * target->pitch) +
                 place_.x;
    for (int x = 0; x < place_.w; ++x) line[x] = lut[in[column_of_[static_cast<size_t>(x)]] & 15];
    for (int y = from + 1; y < to; ++y)
        std::memcpy(static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y) * target->pitch +
                        static_cast<size_t>(place_.x) * 4,
                    line, static_cast<size_t>(place_.w) * 4);
}

void Presenter::show(const View& view) {
    if (window_ == nullptr || view.width_px <= 0 || view.height_px <= 0) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const bool resized = surface->w != surface_w_ || surface->h != surface_h_;
    const bool other = view.width_px != last_.width_px || view.height_px != last_.height_px ||
                       std::memcmp(view.palette, last_.palette, sizeof view.palette) != 0;
    bool whole = whole_ || resized || other;
    if (whole) layout(surface, view);
    if (place_.w <= 0 || place_.h <= 0) {  // a window too small to show anything
        last_ = view;
        whole_ = false;
        return;
    }
    SDL_Surface* target = shadow_ != nullptr ? shadow_ : surface;
    uint32_t lut[16];
    for (int i = 0; i < 16; ++i)
        lut[i] =
            SDL_MapRGB(target->format, view.palette[i].r, view.palette[i].g, view.palette[i].b);
    // Changed rows, as runs of window lines.
    std::vector<SDL_Rect> runs;
    const size_t width = static_cast<size_t>(view.width_px);
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    if (whole) {
        SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        last_ = view;
    }
    for (int row = 0; row < view.height_px; ++row) {
        const uint8_t* now = view.pixels.data() + row * width;
        uint8_t* shown = last_.pixels.data() + row * width;
        if (!whole && std::memcmp(now, shown, width) == 0) continue;
        std::memcpy(shown, now, width);
        drawRow(target, row, lut);
        const int from = place_.y + first_line_[static_cast<size_t>(row)];
        const int to = place_.y + first_line_[static_cast<size_t>(row) + 1];
        if (!runs.empty() && runs.back().y + runs.back().h == from)
            runs.back().h += to - from;
        else if (to > from)
            runs.push_back(SDL_Rect{place_.x, from, place_.w, to - from});
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (whole) runs.assign(1, SDL_Rect{0, 0, surface->w, surface->h});
    if (shadow_ != nullptr)
        for (SDL_Rect r : runs) SDL_BlitSurface(shadow_, &r, surface, &r);
    if (!runs.empty())
        SDL_UpdateWindowSurfaceRects(window_, runs.data(), static_cast<int>(runs.size()));
    whole_ = false;
}

}  // namespace console::sdl
