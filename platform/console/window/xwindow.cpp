#include "platform/console/window/xwindow.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/console/config.h"
#include "platform/console/window/keys.h"

namespace console::window {
namespace {

Display* D(void* d) {
    return static_cast<Display*>(d);
}

// A failed shared-memory attach (a display on another machine) must not end the host.
bool g_shmFailed = false;
int onError(Display*, XErrorEvent* e) {
    if (e->request_code != 0) g_shmFailed = true;
    return 0;
}

int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) mask >>= 1, ++shift;
    return shift;
}

}  // namespace

XWindow::~XWindow() {
    close();
    if (display_ != nullptr && !lost_) XCloseDisplay(D(display_));
}

bool XWindow::connect(std::string& error) {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return error = "cannot open the X display", false;
    XSetErrorHandler(onError);
    Visual* visual = DefaultVisual(D(display_), DefaultScreen(D(display_)));
    if (visual->c_class != TrueColor || DefaultDepth(D(display_), DefaultScreen(D(display_))) < 24)
        return error = "the X display has no true-colour visual of 24 bits", false;
    redShift_ = shiftOf(visual->red_mask);
    greenShift_ = shiftOf(visual->green_mask);
    blueShift_ = shiftOf(visual->blue_mask);
    deleteAtom_ = XInternAtom(D(display_), "WM_DELETE_WINDOW", False);
    int event = 0, err = 0;
    if (!XQueryExtension(D(display_), "XInputExtension", &xiOpcode_, &event, &err)) xiOpcode_ = -1;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(D(display_), True, &supported);
    return true;
}

int XWindow::fd() const {
    return display_ != nullptr && !lost_ ? ConnectionNumber(D(display_)) : -1;
}

bool XWindow::open(const std::string& title, int pageWidthPx, Scaling scaling, std::string& error) {
    if (window_ != 0) return true;
    scaling_ = scaling;
    if (display_ == nullptr) return error = "no X display", false;
    Display* d = D(display_);
    const int screen = DefaultScreen(d);
    const int sw = DisplayWidth(d, screen), sh = DisplayHeight(d, screen);
    const Rect size =
        firstWindow(scaling, pageWidthPx, outputScale(config::get().desktopScale, dpi()), sw, sh);
    XSetWindowAttributes a{};
    a.background_pixel = BlackPixel(d, screen);
    a.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                   ButtonPressMask | ButtonReleaseMask | FocusChangeMask;
    window_ = XCreateWindow(d, RootWindow(d, screen), size.x, size.y, static_cast<unsigned>(size.w),
                            static_cast<unsigned>(size.h), 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWBackPixel | CWEventMask, &a);
    if (window_ == 0) return error = "cannot make a window", false;
    XSizeHints hints{};
    hints.flags = PPosition | PMinSize;
    hints.x = size.x;
    hints.y = size.y;
    hints.min_width = 320;
    hints.min_height = 240;
    XSetWMNormalHints(d, window_, &hints);
    XClassHint cls{const_cast<char*>("zenobar"), const_cast<char*>("ZENOBAR")};
    XSetClassHint(d, window_, &cls);
    Atom protocols = deleteAtom_;
    XSetWMProtocols(d, window_, &protocols, 1);
    const long pid = ::getpid();
    XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    setTitle(title);
    gc_ = XCreateGC(d, window_, 0, nullptr);
    XSetForeground(d, static_cast<GC>(gc_), BlackPixel(d, screen));
    // An invisible pointer for while the window holds it.
    const char none[1] = {0};
    Pixmap empty = XCreateBitmapFromData(d, window_, none, 1, 1);
    XColor black{};
    blankCursor_ = XCreatePixmapCursor(d, empty, empty, &black, &black, 0, 0);
    XFreePixmap(d, empty);
    whole_ = true;
    mapped_ = false;  // with the first picture (show)
    return true;
}

// The display's dots per inch as the desktop set them (Xft.dpi among the X resources), or 0.
double XWindow::dpi() const {
    const char* resources = XResourceManagerString(D(display_));
    if (resources == nullptr) return 0;
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(resources);
    char* type = nullptr;
    XrmValue value{};
    double dpi = 0;
    if (db != nullptr && XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) &&
        value.addr != nullptr)
        dpi = std::atof(value.addr);
    if (db != nullptr) XrmDestroyDatabase(db);
    return dpi;
}

void XWindow::close() {
    if (window_ == 0) return;
    if (lost_) {
        window_ = 0;
        return;
    }
    capture(false);
    freeImage();
    Display* d = D(display_);
    XFreeGC(d, static_cast<GC>(gc_));
    XFreeCursor(d, blankCursor_);
    XDestroyWindow(d, window_);
    XFlush(d);
    window_ = 0;
    last_ = View{};
    windowWidthPx_ = windowHeightPx_ = 0;
}

void XWindow::setTitle(const std::string& title) {
    if (window_ == 0) return;
    Display* d = D(display_);
    XStoreName(d, window_, title.c_str());
    XChangeProperty(d, window_, XInternAtom(d, "_NET_WM_NAME", False),
                    XInternAtom(d, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title.data()),
                    static_cast<int>(title.size()));
}

void XWindow::freeImage() {
    if (image_ == nullptr) return;
    auto* image = static_cast<XImage*>(image_);
    if (shm_ != nullptr) {
        auto* info = static_cast<XShmSegmentInfo*>(shm_);
        XShmDetach(D(display_), info);
        XSync(D(display_), False);
        shmdt(info->shmaddr);
        delete info;
        shm_ = nullptr;
        image->data = nullptr;
    }
    XDestroyImage(image);
    image_ = nullptr;
    imageWidthPx_ = imageHeightPx_ = 0;
}

bool XWindow::makeImage(int width, int height) {
    freeImage();
    Display* d = D(display_);
    const int screen = DefaultScreen(d);
    Visual* visual = DefaultVisual(d, screen);
    const int depth = DefaultDepth(d, screen);
    if (XShmQueryExtension(d)) {
        auto* info = new XShmSegmentInfo{};
        XImage* image =
            XShmCreateImage(d, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, info,
                            static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (image != nullptr) {
            info->shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height,
                                 IPC_CREAT | 0600);
            info->shmaddr = image->data =
                info->shmid >= 0 ? static_cast<char*>(shmat(info->shmid, nullptr, 0)) : nullptr;
            info->readOnly = False;
            g_shmFailed = false;
            if (info->shmaddr != nullptr && info->shmaddr != reinterpret_cast<char*>(-1) &&
                XShmAttach(d, info)) {
                XSync(d, False);
                shmctl(info->shmid, IPC_RMID, nullptr);  // gone once both let go
                if (!g_shmFailed && image->bits_per_pixel == 32) {
                    image_ = image;
                    shm_ = info;
                    imageWidthPx_ = width;
                    imageHeightPx_ = height;
                    return true;
                }
            }
            if (info->shmaddr != nullptr && info->shmaddr != reinterpret_cast<char*>(-1))
                shmdt(info->shmaddr);
            if (info->shmid >= 0) shmctl(info->shmid, IPC_RMID, nullptr);
            image->data = nullptr;
            XDestroyImage(image);
        }
        delete info;
    }
    // A display without shared memory gets the image sent over the connection.
    char* data = static_cast<char*>(std::calloc(static_cast<size_t>(width) * height, 4));
    if (data == nullptr) return false;
    XImage* image =
        XCreateImage(d, visual, static_cast<unsigned>(depth), ZPixmap, 0, data,
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (image == nullptr || image->bits_per_pixel != 32) {
        if (image != nullptr) XDestroyImage(image);
        return false;
    }
    image_ = image;
    imageWidthPx_ = width;
    imageHeightPx_ = height;
    return true;
}

uint32_t XWindow::pixel(const Rgb& c) const {
    return (uint32_t{c.r} << redShift_) | (uint32_t{c.g} << greenShift_) |
           (uint32_t{c.b} << blueShift_);
}

void XWindow::put(unsigned long target, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return;
    auto* image = static_cast<XImage*>(image_);
    if (shm_ != nullptr)
        XShmPutImage(D(display_), target, static_cast<GC>(gc_), image, x, 0, x, y,
                     static_cast<unsigned>(w), static_cast<unsigned>(h), False);
    else
        XPutImage(D(display_), target, static_cast<GC>(gc_), image, x, 0, x, y,
                  static_cast<unsigned>(w), static_cast<unsigned>(h));
}

// The window lines `lines` drawn a band at a time and sent to `target`.
void XWindow::send(unsigned long target, Span lines, const uint32_t* lut) {
    auto* image = static_cast<XImage*>(image_);
    auto* band = reinterpret_cast<uint32_t*>(image->data);
    const size_t stride = static_cast<size_t>(image->bytes_per_line) / 4;
    const Rect& place = scaler_.place();
    for (int y = lines.from; y < lines.to; y += imageHeightPx_) {
        const int n = std::min(imageHeightPx_, lines.to - y);
        scaler_.draw(last_.pixels.data(), lut, Span{y, y + n}, band, stride, y);
        put(target, place.x, y, place.w, n);
        // The server reads the shared band: it is not drawn into again before the server is
        // done with it.
        if (shm_ != nullptr) XSync(D(display_), False);
    }
}

// Black where the page is not.
void XWindow::blackAround(unsigned long target) {
    Display* d = D(display_);
    const Rect& p = scaler_.place();
    const auto fill = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0)
            XFillRectangle(d, target, static_cast<GC>(gc_), x, y, static_cast<unsigned>(w),
                           static_cast<unsigned>(h));
    };
    fill(0, 0, windowWidthPx_, p.y);
    fill(0, p.y + p.h, windowWidthPx_, windowHeightPx_ - p.y - p.h);
    fill(0, p.y, p.x, p.h);
    fill(p.x + p.w, p.y, windowWidthPx_ - p.x - p.w, p.h);
}

void XWindow::show(const View& view) {
    if (window_ == 0 || lost_ || view.widthPx <= 0 || view.heightPx <= 0) return;
    Display* d = D(display_);
    XWindowAttributes a;
    if (XGetWindowAttributes(d, window_, &a) == 0) return;
    // The picture is drawn and sent in bands of a few lines: the host holds one band, not a
    // window's worth of pixels (30 MB at 4K).
    const bool resized = a.width != windowWidthPx_ || a.height != windowHeightPx_;
    if (resized) {
        const int w = std::max(1, a.width), band = std::clamp(a.height, 1, kBandLines);
        if ((w != imageWidthPx_ || band != imageHeightPx_) && !makeImage(w, band)) return;
        windowWidthPx_ = a.width;
        windowHeightPx_ = a.height;
    }
    const bool other = view.widthPx != last_.widthPx || view.heightPx != last_.heightPx ||
                       std::memcmp(view.palette, last_.palette, sizeof view.palette) != 0;
    const bool whole = whole_ || resized || other || !mapped_;
    whole_ = false;
    if (whole) {
        scaler_.layout(scaling_, view.widthPx, view.heightPx, windowWidthPx_, windowHeightPx_);
        last_ = view;
    }
    uint32_t lut[16];
    for (int i = 0; i < 16; ++i) lut[i] = pixel(view.palette[i]);
    // The window lines of the rows that changed, in runs sent together.
    const size_t width = static_cast<size_t>(view.widthPx);
    std::vector<Span> runs;
    for (int row = 0; row < view.heightPx; ++row) {
        const uint8_t* now = view.pixels.data() + row * width;
        uint8_t* shown = last_.pixels.data() + row * width;
        if (!whole && std::memcmp(now, shown, width) == 0) continue;
        std::memcpy(shown, now, width);
        const Span lines = scaler_.linesOf(Span{row, row + 1});
        if (lines.empty()) continue;
        if (!runs.empty() && lines.from <= runs.back().to)
            runs.back().to = std::max(runs.back().to, lines.to);
        else
            runs.push_back(lines);
    }
    // The window is mapped with its first picture as its background, so that the server shows
    // the page the moment the window appears, never an empty window first; the background is
    // black again once the window has been shown (its first Expose) (quirk first-picture).
    const unsigned long target =
        mapped_ ? window_
                : XCreatePixmap(d, window_, static_cast<unsigned>(windowWidthPx_),
                                static_cast<unsigned>(windowHeightPx_),
                                static_cast<unsigned>(DefaultDepth(d, DefaultScreen(d))));
    if (whole) blackAround(target);
    for (const Span& run : runs) send(target, run, lut);
    if (!mapped_) {
        XSetWindowBackgroundPixmap(d, window_, target);
        XFreePixmap(d, target);  // the window keeps it while it is its background
        XMapWindow(d, window_);
        mapped_ = pictureBackground_ = true;
    }
}

void XWindow::raise() {
    if (window_ == 0) return;
    Display* d = D(display_);
    const Window root = DefaultRootWindow(d);
    // The window manager is asked to activate the window (source 2: on the user's behalf, as
    // a pager asks, which focus-stealing prevention lets through); without one the window is
    // raised and given the focus directly.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window_;
    e.xclient.message_type = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XMapRaised(d, window_);
    Window wm = 0;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    if (XGetWindowProperty(d, root, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &left,
                           &data) == Success &&
        items == 1)
        wm = *reinterpret_cast<Window*>(data);
    if (data != nullptr) XFree(data);
    if (wm == 0) XSetInputFocus(d, window_, RevertToParent, CurrentTime);
    XFlush(d);
}

void XWindow::toggleFullScreen() {
    if (window_ == 0) return;
    Display* d = D(display_);
    const int screen = DefaultScreen(d);
    full_ = !full_;
    // A window manager that knows full screen is asked; without one the window covers the
    // screen by itself.
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
    const bool managed = XGetWindowProperty(d, RootWindow(d, screen), check, 0, 1, False, XA_WINDOW,
                                            &type, &format, &items, &left, &data) == Success &&
                         items == 1;
    if (data != nullptr) XFree(data);
    if (managed) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window_;
        e.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = full_ ? 1 : 0;
        e.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False));
        e.xclient.data.l[3] = 1;
        XSendEvent(d, RootWindow(d, screen), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
    } else if (full_) {
        XWindowAttributes a;
        XGetWindowAttributes(d, window_, &a);
        savedX_ = a.x, savedY_ = a.y, savedWidthPx_ = a.width, savedHeightPx_ = a.height;
        XMoveResizeWindow(d, window_, 0, 0, static_cast<unsigned>(DisplayWidth(d, screen)),
                          static_cast<unsigned>(DisplayHeight(d, screen)));
    } else {
        XMoveResizeWindow(d, window_, savedX_, savedY_, static_cast<unsigned>(savedWidthPx_),
                          static_cast<unsigned>(savedHeightPx_));
    }
    whole_ = true;
}

bool XWindow::capture(bool on) {
    if (window_ == 0 || on == captured_) return captured_ && window_ != 0;
    Display* d = D(display_);
    if (on) {
        const int grabbed =
            XGrabPointer(d, window_, True, ButtonPressMask | ButtonReleaseMask, GrabModeAsync,
                         GrabModeAsync, window_, blankCursor_, CurrentTime);
        if (grabbed != GrabSuccess) return false;
    } else {
        XUngrabPointer(d, CurrentTime);
    }
    // Relative motion is the devices' own (XInput 2 raw motion), wherever the pointer stands.
    if (xiOpcode_ >= 0) {
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        if (on) XISetMask(bits, XI_RawMotion);
        XIEventMask mask{XIAllDevices, sizeof bits, bits};
        XISelectEvents(d, DefaultRootWindow(d), &mask, 1);
    }
    XFlush(d);
    captured_ = on;
    return on;
}

void XWindow::flush() {
    if (display_ != nullptr && !lost_) XFlush(D(display_));
}

bool XWindow::next(Event& e) {
    if (display_ == nullptr || lost_) return false;
    while (XPending(D(display_)) > 0) {
        XEvent x;
        XNextEvent(D(display_), &x);
        e = Event{};
        if (translate(&x, e)) return true;
    }
    return false;
}

bool XWindow::pending() const {
    return display_ != nullptr && !lost_ && XQLength(D(display_)) > 0;
}

bool XWindow::translate(void* xevent, Event& e) {
    XEvent& x = *static_cast<XEvent*>(xevent);
    Display* d = D(display_);
    switch (x.type) {
        case GenericEvent: {
            if (x.xcookie.extension != xiOpcode_ || !XGetEventData(d, &x.xcookie)) return false;
            bool any = false;
            const auto* raw = static_cast<XIRawEvent*>(x.xcookie.data);
            // Each motion comes from the device and again from the master pointer that
            // follows it: the device's own is taken.
            if (x.xcookie.evtype == XI_RawMotion && captured_ && raw->deviceid == raw->sourceid) {
                const double* value = raw->raw_values;
                for (int i = 0; i < raw->valuators.mask_len * 8 && i < 2; ++i)
                    if (XIMaskIsSet(raw->valuators.mask, i)) {
                        (i == 0 ? e.dx : e.dy) = static_cast<int>(*value++);
                        any = true;
                    }
            }
            XFreeEventData(d, &x.xcookie);
            e.kind = Event::kMotion;
            return any && (e.dx != 0 || e.dy != 0);
        }
        case KeyPress: {
            char typed[16] = {};
            KeySym sym = 0;
            const int n = XLookupString(&x.xkey, typed, sizeof typed - 1, &sym, nullptr);
            const KeySym base = XLookupKeysym(&x.xkey, 0);
            const bool repeat =
                std::find(down_.begin(), down_.end(), x.xkey.keycode) != down_.end();
            if (!repeat) down_.push_back(x.xkey.keycode);
            const unsigned int state = x.xkey.state;
            // AltGr (the third level) is Mod5.
            e = keyEvent(sym, base,
                         Modifiers{(state & ShiftMask) != 0, (state & ControlMask) != 0,
                                   (state & Mod1Mask) != 0, (state & Mod5Mask) != 0},
                         std::string(typed, static_cast<size_t>(std::max(0, n))));
            e.repeat = repeat;
            return true;
        }
        case KeyRelease:
            down_.erase(std::remove(down_.begin(), down_.end(), x.xkey.keycode), down_.end());
            return false;
        case ButtonPress:
        case ButtonRelease:
            e.kind = Event::kButton;
            e.button = x.xbutton.button == Button1 ? 1 : x.xbutton.button == Button3 ? 2 : 0;
            e.down = x.type == ButtonPress;
            return e.button != 0;
        case FocusOut:
            if (x.xfocus.mode == NotifyGrab || x.xfocus.mode == NotifyUngrab) return false;
            down_.clear();
            e.kind = Event::kFocusLost;
            return true;
        case Expose:
            if (pictureBackground_) {
                XSetWindowBackground(d, window_, BlackPixel(d, DefaultScreen(d)));
                pictureBackground_ = false;
            }
            if (x.xexpose.count != 0) return false;
            e.kind = Event::kRedraw;
            whole_ = true;
            return true;
        case ConfigureNotify:
            e.kind = Event::kRedraw;
            return true;

        case ClientMessage:
            if (static_cast<unsigned long>(x.xclient.data.l[0]) != deleteAtom_) return false;
            e.kind = Event::kClose;
            return true;
        default:
            return false;
    }
}

}  // namespace console::window
