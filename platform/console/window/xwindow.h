// The session's window on the X display: a page of colour numbers drawn by the host into an
// image of the window's size (shared with the X server where it can be), scaled as scale.h
// says, centred on black. Only the page rows that changed since the last picture are drawn and
// sent. No OpenGL, no
// renderer, no toolkit: the window costs what its image costs (quirk window-host-x11).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console/window/presenter.h"
#include "platform/console/window/scale.h"

namespace console::window {

class XWindow : public Presenter {
  public:
    ~XWindow() override;
    // Connects to the display (DISPLAY). False with `error`.
    bool connect(std::string& error) override;
    int fd() const override;
    // Opens the window sized for a page `pageWidthPx` wide, drawn at its size by `scaling`.
    bool open(const std::string& title, int pageWidthPx, Scaling scaling,
              std::string& error) override;
    bool isOpen() const override { return window_ != 0; }
    // The window is on the screen (it is mapped with its first picture).
    bool shown() const override { return mapped_; }
    void close() override;
    void setTitle(const std::string& title) override;
    // Draws what changed from the last picture (everything after resize or expose).
    void show(const View& view) override;
    void invalidate() { whole_ = true; }
    void toggleFullScreen() override;
    // To the front, with the focus.
    void raise() override;
    // None: an X desktop hears of a start through startup notification, which the command
    // processor sends itself (zbstartup).
    std::string activationToken(const std::string&) override { return ""; }
    // Holds the pointer (hidden, confined, relative motion) or lets it go; whether it is held.
    bool capture(bool on) override;
    // The next event that is already there; false when there is none.
    bool next(Event& e) override;
    bool pending() const override;
    // Sends what is buffered to the display.
    void flush() override;
    // The display's connection has closed (the X server has gone): the window is given up
    // without another word to the display.
    void hungUp() override { lost_ = display_ != nullptr; }
    bool lost() const override { return lost_; }
    const Rect& place() const override { return scaler_.place(); }
    int pageWidth() const override { return last_.widthPx; }
    int pageHeight() const override { return last_.heightPx; }

  private:
    bool makeImage(int width, int height);
    void freeImage();
    void put(unsigned long target, int x, int y, int w, int h);
    void send(unsigned long target, Span lines, const uint32_t* lut);
    void blackAround(unsigned long target);
    uint32_t pixel(const Rgb& c) const;
    double dpi() const;
    bool translate(void* xevent, Event& e);

    void* display_ = nullptr;  // Display*, kept out of this header
    unsigned long window_ = 0;
    void* gc_ = nullptr;
    void* image_ = nullptr;  // XImage*
    void* shm_ = nullptr;    // XShmSegmentInfo*, when the image is shared
    unsigned long deleteAtom_ = 0, blankCursor_ = 0;
    int xiOpcode_ = -1;
    static constexpr int kBandLines = 128;
    int imageWidthPx_ = 0, imageHeightPx_ = 0;    // the band drawn and sent at a time
    int windowWidthPx_ = 0, windowHeightPx_ = 0;  // the window's size the picture is laid out for
    int redShift_ = 16, greenShift_ = 8, blueShift_ = 0;
    bool whole_ = true, captured_ = false, full_ = false, lost_ = false, mapped_ = false;
    bool pictureBackground_ = false;  // the first picture is the window's background
    int savedX_ = 0, savedY_ = 0, savedWidthPx_ = 0, savedHeightPx_ = 0;
    std::vector<unsigned int> down_;  // keycodes held (a press of one is a repeat)
    View last_;                       // what the window shows
    Scaling scaling_ = Scaling::kSharp;
    Scaler scaler_;
};

}  // namespace console::window
