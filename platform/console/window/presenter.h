// What the session host needs of its window, whatever the display system under it (X11 in
// xwindow.*, Wayland in wayland/): open one window for the session, show the visible page
// (only its changed rows), take the window's events, name it, put it full screen, hold the
// pointer, close it. Each display system is one presenter; backends.h picks one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/keymap.h"
#include "platform/console/palette.h"
#include "platform/console/window/scale.h"

namespace console::window {

// One picture: the page and its colours.
struct View {
    std::vector<uint8_t> pixels;
    int widthPx = 0, heightPx = 0;
    Rgb palette[16] = {};
};

// What happened at the window, in the host's terms.
struct Event {
    enum Kind {
        kNone,
        kKey,
        kModifier,
        kMotion,
        kButton,
        kFocusLost,
        kClose,
        kRedraw
    } kind = kNone;
    std::optional<keymap::HostPress> press;  // kKey: the key, when the PC keyboard has it
    std::string text;                        // kKey: what the layout types (plain keys)
    bool repeat = false;                     // kKey: held down
    bool f12 = false, altEnter = false;      // kKey: the window's own keys
    bool ctrlAlt = false;                    // kModifier: Ctrl and Alt are both down now
    int dx = 0, dy = 0;                      // kMotion (host pixels, only while captured)
    int button = 0;                          // kButton: 1 left, 2 right
    bool down = false;                       // kButton
};

class Presenter {
  public:
    virtual ~Presenter() = default;
    // Connects to the display. False with `error`.
    virtual bool connect(std::string& error) = 0;
    // What the host polls for the display's events (readable when next() has some).
    virtual int fd() const = 0;
    // Opens the window sized for a page `pageWidthPx` wide, drawn at its size by `scaling`.
    virtual bool open(const std::string& title, int pageWidthPx, Scaling scaling,
                      std::string& error) = 0;
    virtual bool isOpen() const = 0;
    // The window is on the screen with its first picture.
    virtual bool shown() const = 0;
    virtual void close() = 0;
    virtual void setTitle(const std::string& title) = 0;
    // Draws what changed from the last picture (everything after resize or expose).
    virtual void show(const View& view) = 0;
    virtual void toggleFullScreen() = 0;
    // To the front, with the focus (as far as the desktop lets a window take it).
    virtual void raise() = 0;
    // An activation token for a program about to start (app id `appId`, "" for none), made
    // from the window and the user's last input on it; "" where the display system has none
    // to give (within half a second).
    virtual std::string activationToken(const std::string& appId) = 0;
    // Holds the pointer (hidden, confined, relative motion) or lets it go; whether it is held.
    virtual bool capture(bool on) = 0;
    // The next event that is already there; false when there is none.
    virtual bool next(Event& e) = 0;
    // Whether events have been read from the display already and wait to be taken: read while
    // a picture was sent, they no longer make the display's descriptor readable.
    virtual bool pending() const = 0;
    // Sends what is buffered to the display.
    virtual void flush() = 0;
    // The display's connection has closed: the window is given up without another word to
    // the display.
    virtual void hungUp() = 0;
    virtual bool lost() const = 0;
    // Where the page shows, in the units of the pointer's motion.
    virtual const Rect& place() const = 0;
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;
};

}  // namespace console::window
