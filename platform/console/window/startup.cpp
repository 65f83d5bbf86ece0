// zbstartup: the X11 startup notification of a program the command processor starts beside
// the menu, so that the desktop shows it as starting (a busy pointer, a task-bar entry) until
// its first window maps, as the freedesktop.org startup notification rules say.
//
//   zbstartup new NAME BIN [WMCLASS]   announces a start; prints its id (DESKTOP_STARTUP_ID)
//   zbstartup remove ID                ends an announcement whose program did not start
//
// Exit code 0 done, 1 no X display, 2 a bad argument.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// A value of a message: in double quotes when it holds a blank, `"` and `\` escaped.
std::string quoted(const std::string& value) {
    std::string out;
    bool blank = value.empty();
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == ' ') blank = true;
        out += c;
    }
    return blank ? "\"" + out + "\"" : out;
}

// The X server's time now: the time of a property change on our own window.
Time serverTime(Display* display, Window window) {
    XSelectInput(display, window, PropertyChangeMask);
    const Atom atom = XInternAtom(display, "_ZB_STARTUP_TIME", False);
    const unsigned char none = 0;
    XChangeProperty(display, window, atom, XA_STRING, 8, PropModeReplace, &none, 0);
    XEvent event;
    XWindowEvent(display, window, PropertyChangeMask, &event);
    return event.xproperty.time;
}

// Sends a message to the root window in pieces of 20 bytes, the terminating nul included.
void broadcast(Display* display, Window window, const std::string& message) {
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    const Window root = DefaultRootWindow(display);
    const size_t length = message.size() + 1;
    for (size_t at = 0; at < length; at += 20) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.display = display;
        event.xclient.window = window;
        event.xclient.message_type = at == 0 ? begin : more;
        event.xclient.format = 8;
        for (size_t i = 0; i < 20 && at + i < length; ++i)
            event.xclient.data.b[i] = at + i < message.size() ? message[at + i] : 0;
        XSendEvent(display, root, False, PropertyChangeMask, &event);
    }
    XSync(display, False);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string verb = argc > 1 ? argv[1] : "";
    if (!((verb == "new" && (argc == 4 || argc == 5)) || (verb == "remove" && argc == 3))) {
        std::fprintf(stderr, "Usage: zbstartup new NAME BIN [WMCLASS] | zbstartup remove ID\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window window =
        XCreateWindow(display, DefaultRootWindow(display), -100, -100, 1, 1, 0, CopyFromParent,
                      InputOnly, CopyFromParent, CWOverrideRedirect, &attributes);
    std::string message;
    if (verb == "new") {
        const Time now = serverTime(display, window);
        std::string bin = argv[3];
        bin = bin.substr(bin.rfind('/') + 1);
        char host[256] = "";
        ::gethostname(host, sizeof host - 1);
        const std::string id = "zenobar/" + bin + "/" + std::to_string(::getpid()) + "-" +
                               std::to_string(std::time(nullptr)) + "-" + host + "_TIME" +
                               std::to_string(now);
        message = "new: ID=" + quoted(id) + " NAME=" + quoted(argv[2]) +
                  " SCREEN=" + std::to_string(DefaultScreen(display)) + " BIN=" + quoted(bin);
        if (argc == 5 && argv[4][0] != 0) message += " WMCLASS=" + quoted(argv[4]);
        broadcast(display, window, message);
        std::printf("%s\n", id.c_str());
    } else {
        broadcast(display, window, "remove: ID=" + quoted(argv[2]));
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
