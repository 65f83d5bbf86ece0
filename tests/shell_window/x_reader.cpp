#include "tests/shell_window/x_reader.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace shell_window {
namespace {

// A window's failed read reports an X error; it must not end the reader.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

Display* X(void* display) {
    return static_cast<Display*>(display);
}

}  // namespace

XReader::~XReader() {
    if (display_ != nullptr) XCloseDisplay(X(display_));
}

bool XReader::open(const std::string& display) {
    display_ = XOpenDisplay(display.c_str());
    XSetErrorHandler(&IgnoreErrors);
    return display_ != nullptr;
}

unsigned long XReader::findWindow(const std::string& title) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(X(display_), DefaultRootWindow(X(display_)), &root, &parent, &children,
                   &count) == 0)
        return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        char* name = nullptr;
        if (XFetchName(X(display_), children[i], &name) != 0 && name != nullptr) {
            if (title == name) found = children[i];
            XFree(name);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

bool XReader::size(unsigned long window, int& width, int& height) {
    XWindowAttributes a;
    if (XGetWindowAttributes(X(display_), window, &a) == 0) return false;
    width = a.width;
    height = a.height;
    return true;
}

bool XReader::grab(unsigned long window, int x, int y, int width, int height, Rgb& out) {
    XImage* image = XGetImage(X(display_), window, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    out.width = width;
    out.height = height;
    out.pixels.resize(static_cast<size_t>(width) * height);
    // A 24-bit screen keeps each pixel in 32 bits, which is read as it is; others pixel by pixel.
    const bool direct =
        image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 && image->byte_order == LSBFirst;
    for (int row = 0; row < height; ++row) {
        uint32_t* to = &out.pixels[static_cast<size_t>(row) * width];
        const auto* from =
            reinterpret_cast<const uint32_t*>(image->data + row * image->bytes_per_line);
        for (int col = 0; col < width; ++col)
            to[col] =
                (direct ? from[col] : static_cast<uint32_t>(XGetPixel(image, col, row))) & 0xFFFFFF;
    }
    XDestroyImage(image);
    return true;
}

bool XReader::grab(unsigned long window, Rgb& out) {
    int width = 0, height = 0;
    return size(window, width, height) && grab(window, 0, 0, width, height, out);
}

}  // namespace shell_window
