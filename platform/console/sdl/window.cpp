#include "platform/console/sdl/window.h"

#include <algorithm>
#include <string>

#include "platform/console/palette.h"

namespace console::sdl {
namespace {

// True when the renderer just made is OpenGL on a software rasteriser.
bool rendersInSoftware() {
    if (SDL_GL_GetCurrentContext() == nullptr) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString(kGlRenderer);
    if (name == nullptr) return false;
    const std::string text(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (text.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

bool Window::open(const std::string& title, int page_w, std::string& error) {
    if (window_ != nullptr) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // The largest whole scale that leaves room for the desktop's panels.
    SDL_Rect usable{0, 0, 1024, 768};
    SDL_GetDisplayUsableBounds(0, &usable);
    int scale = 1;
    while (pageAtScale(page_w, scale + 1).w <= usable.w * 9 / 10 &&
           pageAtScale(page_w, scale + 1).h <= usable.h * 9 / 10)
        ++scale;
    const Rect size = pageAtScale(page_w, scale);
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               size.w, size.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (renderer_ != nullptr && SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr &&
        rendersInSoftware()) {
        // OpenGL drawn by the CPU (no GPU: Mesa's llvmpipe) costs several times what SDL's own
        // software renderer does for one page copy a second; an idle menu should cost nothing.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        error = SDL_GetError();
        close();
        return false;
    }
    return true;
}

bool Window::fitTextures(int page_w, int page_h, const Rect& place) {
    if (page_ == nullptr || page_w != page_w_ || page_h != page_h_) {
        if (page_ != nullptr) SDL_DestroyTexture(page_);
        page_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  page_w, page_h);
        if (page_ == nullptr) return false;
        SDL_SetTextureScaleMode(page_, SDL_ScaleModeNearest);
        page_w_ = page_w;
        page_h_ = page_h;
    }
    // Whole multiples at or above the place's size; none needed when it already is one.
    const int mw = std::max(1, (place.w + page_w - 1) / page_w);
    const int mh = std::max(1, (place.h + page_h - 1) / page_h);
    const bool even = place.w == mw * page_w && place.h == mh * page_h;
    const int want_w = even ? 0 : mw * page_w, want_h = even ? 0 : mh * page_h;
    if (want_w != scaled_w_ || want_h != scaled_h_) {
        if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
        scaled_ = nullptr;
        scaled_w_ = want_w;
        scaled_h_ = want_h;
        if (!even) {
            scaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, want_w, want_h);
            if (scaled_ != nullptr) SDL_SetTextureScaleMode(scaled_, SDL_ScaleModeLinear);
        }
    }
    return true;
}

void Window::present(const Screen& page) {
    if (renderer_ == nullptr || page.pixels == nullptr) return;
    int out_w = 0, out_h = 0;
    SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
    place_ = fitPage(page.width_px, page.height_px, out_w, out_h);
    if (!fitTextures(page.width_px, page.height_px, place_)) return;

    Uint32 lut[16];
    for (int i = 0; i < 16; ++i) {
        const Rgb c = paletteColour(page.colours, static_cast<uint8_t>(i));
        lut[i] = 0xFF000000u | (Uint32{c.r} << 16) | (Uint32{c.g} << 8) | c.b;
    }
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(page_, nullptr, &texels, &pitch) != 0) return;
    for (int y = 0; y < page.height_px; ++y) {
        const uint8_t* in = page.pixels + static_cast<size_t>(y) * page.width_px;
        auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(texels) + y * pitch);
        for (int x = 0; x < page.width_px; ++x) out[x] = lut[in[x] & 15];
    }
    SDL_UnlockTexture(page_);

    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect dest{place_.x, place_.y, place_.w, place_.h};
    if (scaled_ != nullptr && SDL_SetRenderTarget(renderer_, scaled_) == 0) {
        SDL_RenderCopy(renderer_, page_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, scaled_, nullptr, &dest);
    } else {
        SDL_RenderCopy(renderer_, page_, nullptr, &dest);
    }
    SDL_RenderPresent(renderer_);
}

void Window::toggleFullScreen() {
    if (window_ == nullptr) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::show(bool shown) {
    if (window_ == nullptr) return;
    if (shown)
        SDL_ShowWindow(window_);
    else
        SDL_HideWindow(window_);
}

void Window::close() {
    if (scaled_ != nullptr) SDL_DestroyTexture(scaled_);
    if (page_ != nullptr) SDL_DestroyTexture(page_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    scaled_ = page_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    page_w_ = page_h_ = scaled_w_ = scaled_h_ = 0;
}

}  // namespace console::sdl
