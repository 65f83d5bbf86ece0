#include "tests/window_sizes/x_client.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace window_sizes {
namespace {
::Display* D(void* d) {
    return static_cast<::Display*>(d);
}
bool titled(::Display* d, Window w, const std::string& title) {
    char* name = nullptr;
    const bool same = XFetchName(d, w, &name) != 0 && name != nullptr && title == name;
    if (name != nullptr) XFree(name);
    return same;
}

}  // namespace

XClient::~XClient() {
    if (d_ != nullptr) XCloseDisplay(D(d_));
}

bool XClient::open(const std::string& name) {
    return (d_ = XOpenDisplay(name.c_str())) != nullptr;
}

void XClient::setResources(const std::string& text) {
    ::Display* d = D(d_);
    XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
    XSync(d, False);
}

bool XClient::managed() {
    ::Display* d = D(d_);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    const bool found =
        XGetWindowProperty(d, DefaultRootWindow(d),
                           XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &items, &left, &data) == Success &&
        items == 1;
    if (data != nullptr) XFree(data);
    return found;
}

void XClient::watchMaps() {
    ::Display* d = D(d_);
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
}

// Each window made on the root (a window manager reparents it later, and makes windows of its
// own) is watched for the moment it becomes visible.
bool XClient::firstMappedColour(const std::string& title, int ms, uint32_t& colour) {
    ::Display* d = D(d_);
    for (int waited = 0; waited < ms; waited += 5) {
        while (XPending(d) > 0) {
            XEvent e;
            XNextEvent(d, &e);
            // Without a window manager the window is visible once mapped; with one, once
            // its frame is. One that became visible before this client came to it tells no
            // more: it is read as it is now.
            Window w = 0;
            if (e.type == CreateNotify && e.xcreatewindow.parent == DefaultRootWindow(d) &&
                !e.xcreatewindow.override_redirect) {
                XSelectInput(d, e.xcreatewindow.window, VisibilityChangeMask);
                XWindowAttributes a;
                if (XGetWindowAttributes(d, e.xcreatewindow.window, &a) != 0 &&
                    a.map_state == IsViewable)
                    w = e.xcreatewindow.window;
            } else if (e.type == MapNotify && e.xmap.event == DefaultRootWindow(d)) {
                w = e.xmap.window;
            } else if (e.type == VisibilityNotify &&
                       e.xvisibility.state != VisibilityFullyObscured) {
                w = e.xvisibility.window;
            }
            if (w == 0 || !titled(d, w, title)) continue;
            XImage* image = XGetImage(d, w, 4, 4, 1, 1, AllPlanes, ZPixmap);
            if (image == nullptr) continue;
            colour = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
            XDestroyImage(image);
            return true;
        }
        usleep(5000);
    }
    return false;
}

}  // namespace window_sizes
