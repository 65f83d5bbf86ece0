#include "tests/session_window/watcher.h"

#include <X11/Xlib.h>

namespace session_window {

Watcher::~Watcher() {
    if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

bool Watcher::open(const std::string& name, unsigned long window) {
    Display* d = XOpenDisplay(name.c_str());
    if (d == nullptr) return false;
    display_ = d;
    window_ = window;
    XSelectInput(d, window, StructureNotifyMask);
    XSync(d, False);
    return true;
}

bool Watcher::wentAway() {
    Display* d = static_cast<Display*>(display_);
    XSync(d, False);
    while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        if ((e.type == UnmapNotify && e.xunmap.window == window_) ||
            (e.type == DestroyNotify && e.xdestroywindow.window == window_))
            gone_ = true;
    }
    return gone_;
}

}  // namespace session_window
