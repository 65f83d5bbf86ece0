// The window backend. Supports: the visible page or the 80x25 text screen in a resizable
// window (4:3, whole-number scale, Alt+Enter full screen); host keys as BIOS keys; the host
// pointer hidden and captured while a graphics page is shown, its relative motion as motion
// counters in page pixels, left and right buttons; square-wave tones; F12 snapshots (PNG, in
// ZB_SNAPDIR or the current folder); closing the window powers the program off. Between polls
// the program sleeps in SDL's event wait. A program that never opens a screen opens no window.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "platform/console/backend.h"
#include "platform/console/front.h"
#include "platform/console/keymap.h"
#include "platform/console/sdl/audio.h"
#include "platform/console/sdl/keys.h"
#include "platform/console/sdl/window.h"
#include "platform/console/session.h"

namespace console::backend {
namespace {

// A changed page is shown at most this often while the program keeps polling; a program that
// goes to wait always has it shown first.
constexpr Uint64 kFrameInterval_ms = 8;
// Keys that the program has not read yet (the BIOS buffer held 15).
constexpr size_t kKeyBuffer = 32;

class Sdl final : public Backend {
  public:
    void pageShown() override {
        openWindow();
        dirty_ = true;
        capture(hasFocus());
    }
    void pageChanged() override { dirty_ = true; }
    void textShown() override {
        dirty_ = true;
        capture(false);
    }
    void textChanged() override { dirty_ = true; }

    bool keyWaiting() override {
        pump();
        presentIfDue();
        return !keys_.empty();
    }

    Key readKey() override {
        if (!window_.isOpen()) powerOff("no keyboard: no window is open");
        while (keys_.empty()) waitEvent(1000);
        const Key key = keys_.front();
        keys_.pop_front();
        return key;
    }

    MouseState mouseState() override {
        pump();
        const int buttons = buttons_ | clicked_;
        clicked_ = 0;
        return MouseState{window_.isOpen(), buttons};
    }

    bool mousePresent() const override { return window_.isOpen(); }

    void takeMotion(int& dx, int& dy) override {
        pump();
        dx = motion_dx_;
        dy = motion_dy_;
        motion_dx_ = motion_dy_ = 0;
    }

    void waitEvent(int timeout_ms) override {
        speaker_.idle();
        if (!window_.isOpen()) {
            SDL_Delay(static_cast<Uint32>(std::max(0, timeout_ms)));
            return;
        }
        present();
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, std::max(0, timeout_ms)) != 0) {
            handle(event);
            pump();
        }
        present();
    }

    void toneOn(int frequency_hz) override { speaker_.on(frequency_hz); }
    void toneOff() override { speaker_.off(); }
    void delayMs(int ms) override {
        present();
        SDL_Delay(static_cast<Uint32>(ms));
    }

    int64_t elapsedMs() override { return session::wallNowMs() - session::startWallMs(); }
    bool scripted() const override { return false; }
    bool ownsKeyboard() const override { return window_.isOpen(); }

    // While a child program runs, its own window is the one that counts.
    void runningChild(bool starting) override {
        if (!window_.isOpen()) return;
        if (starting) {
            capture(false);
            window_.show(false);
            pump();
        } else {
            window_.show(true);
            dirty_ = true;
            buttons_ = clicked_ = 0;
        }
    }

    void shutdown() override {
        speaker_.close();
        window_.close();
        SDL_Quit();
    }

  private:
    void openWindow() {
        if (window_.isOpen()) return;
        std::string error;
        if (!window_.open("ZENOBAR - " + programName(), front::display().page.width_px, error))
            powerOff("cannot open a window: " + error);
        SDL_StartTextInput();
    }

    bool hasFocus() const { return window_.isOpen() && SDL_GetKeyboardFocus() == window_.handle(); }

    // The host pointer is hidden and held in the window while a graphics page is shown there.
    void capture(bool on) {
        on = on && front::display().graphics;
        if (on == captured_ || !window_.isOpen()) return;
        captured_ = on;
        SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
        SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
    }

    void present() {
        if (!dirty_ || !window_.isOpen()) return;
        window_.present(front::visiblePage(true));
        dirty_ = false;
        last_present_ms_ = SDL_GetTicks64();
    }

    void presentIfDue() {
        if (dirty_ && SDL_GetTicks64() - last_present_ms_ >= kFrameInterval_ms) present();
    }

    void pump() {
        if (!window_.isOpen()) return;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) handle(event);
    }

    void pushKey(Key key) {
        if (keys_.size() < kKeyBuffer) keys_.push_back(key);
    }

    void snapshot() {
        const char* dir = std::getenv("ZB_SNAPDIR");
        const std::string folder = dir != nullptr && *dir ? dir : ".";
        std::string base = programName();
        for (char& c : base) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (int n = 1; n < 10000; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "-%04d.png", n);
            const std::string path = folder + "/" + base + name;
            if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
                std::fclose(f);
                continue;
            }
            front::snap(path, path);
            return;
        }
    }

    void keyDown(const SDL_KeyboardEvent& e) {
        const SDL_Keysym& k = e.keysym;
        const bool alt = (k.mod & KMOD_ALT) != 0;
        if ((k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER) && alt) {
            if (!e.repeat) window_.toggleFullScreen();
            swallow_text_ = true;
            return;
        }
        if (k.sym == SDLK_F12 && (k.mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT)) == 0) {
            if (!e.repeat) snapshot();
            swallow_text_ = true;
            return;
        }
        const auto press = sdl::hostPress(k);
        // Plain characters come as text input, which knows the keyboard's layout.
        swallow_text_ = press.has_value() &&
                        !(press->key == keymap::HostKey::kChar && !press->ctrl && !press->alt);
        if (!swallow_text_) return;
        if (const auto key = keymap::biosKey(*press)) pushKey(*key);
    }

    void text(const char* typed) {
        if (swallow_text_) {
            swallow_text_ = false;
            return;
        }
        for (const char* p = typed; *p != 0; ++p) {
            const unsigned char c = static_cast<unsigned char>(*p);
            if (c >= 32 && c < 127) pushKey(Key{c, 0});
        }
    }

    // Host pixels to page pixels, keeping the fractions for the next motion.
    void motion(int xrel, int yrel) {
        const sdl::Rect& place = window_.lastPlace();
        if (!captured_ || place.w <= 0 || place.h <= 0) return;
        frac_x_ += static_cast<double>(xrel) * window_.lastPageWidth() / place.w;
        frac_y_ += static_cast<double>(yrel) * window_.lastPageHeight() / place.h;
        const double whole_x = std::trunc(frac_x_), whole_y = std::trunc(frac_y_);
        motion_dx_ += static_cast<int>(whole_x);
        motion_dy_ += static_cast<int>(whole_y);
        frac_x_ -= whole_x;
        frac_y_ -= whole_y;
    }

    void button(Uint8 which, bool down) {
        const int bit = which == SDL_BUTTON_LEFT ? 1 : which == SDL_BUTTON_RIGHT ? 2 : 0;
        buttons_ = down ? buttons_ | bit : buttons_ & ~bit;
        // A click released before the program looked still shows as pressed once.
        if (down) clicked_ |= bit;
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:  // closing the window comes first as its own event; this is a signal
                powerOff("stopped by a signal");
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        powerOff("the window was closed");
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        capture(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        capture(false);
                        buttons_ = clicked_ = 0;
                        break;
                    default:
                        break;
                }
                dirty_ = true;  // exposed, resized, shown: draw again
                break;
            case SDL_KEYDOWN:
                keyDown(e.key);
                break;
            case SDL_TEXTINPUT:
                text(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                motion(e.motion.xrel, e.motion.yrel);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (!captured_ && e.type == SDL_MOUSEBUTTONDOWN)
                    capture(true);
                else
                    button(e.button.button, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            default:
                break;
        }
    }

    sdl::Window window_;
    sdl::Speaker speaker_;
    std::deque<Key> keys_;
    bool dirty_ = false, captured_ = false, swallow_text_ = false;
    Uint64 last_present_ms_ = 0;
    int buttons_ = 0, clicked_ = 0, motion_dx_ = 0, motion_dy_ = 0;
    double frac_x_ = 0, frac_y_ = 0;
};

}  // namespace

Backend* makeSdl() {
    return new Sdl();
}

}  // namespace console::backend
