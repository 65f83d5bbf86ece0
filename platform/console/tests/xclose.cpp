// Asks an X window to close, as a window manager's close button does (WM_DELETE_WINDOW), or
// takes the keyboard focus away from every window, as clicking elsewhere on a desktop does.
//   console_xclose WINDOW-ID | --unfocus     (DISPLAY from the environment)
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    if (std::strcmp(argv[1], "--unfocus") == 0) {
        XSetInputFocus(display, None, RevertToNone, CurrentTime);
        XCloseDisplay(display);
        return 0;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, e.xclient.window, False, NoEventMask, &e);
    XCloseDisplay(display);
    return 0;
}
