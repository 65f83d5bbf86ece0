// The session's window on a Wayland compositor (WAYLAND_DISPLAY): an xdg-shell toplevel whose
// frame the compositor draws where it offers to (xdg-decoration), libdecor otherwise; the page
// drawn by the host into shared-memory buffers of the surface's size in the output's pixels
// (the output's whole scale, or its fractional one through the viewporter where offered);
// keys through xkbcommon, named as on X11; the pointer held through pointer locking and
// relative motion where offered, from plain motion otherwise. Only the page rows that changed
// since a buffer's last picture are drawn into it, and a new picture goes out when the
// compositor has taken the last one (frame callbacks) (quirk wayland-window).
#pragma once

#include <memory>
#include <string>

#include "platform/console/window/presenter.h"

namespace console::window {

namespace wayland {
struct Wl;
}

class WlWindow : public Presenter {
  public:
    WlWindow();
    ~WlWindow() override;
    bool connect(std::string& error) override;
    int fd() const override;
    bool open(const std::string& title, int pageWidthPx, Scaling scaling,
              std::string& error) override;
    bool isOpen() const override;
    bool shown() const override;
    void close() override;
    void setTitle(const std::string& title) override;
    void show(const View& view) override;
    void toggleFullScreen() override;
    void raise() override;
    std::string activationToken(const std::string& appId) override;
    bool capture(bool on) override;
    bool next(Event& e) override;
    bool pending() const override;
    void flush() override;
    void hungUp() override;
    bool lost() const override;
    const Rect& place() const override;
    int pageWidth() const override;
    int pageHeight() const override;

  private:
    void frameItOurselves();
    std::unique_ptr<wayland::Wl> wl_;
};

}  // namespace console::window
