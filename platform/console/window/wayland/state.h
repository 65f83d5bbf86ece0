// The Wayland window's state, shared by its parts: wlwindow.cpp (the connection, the outputs,
// the toplevel and its frame), input.cpp (keyboard and pointer), buffers.cpp (the pictures).
#pragma once

#include <libdecor.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <time.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "fractional-scale-v1-client.h"
#include "platform/console/window/presenter.h"
#include "platform/console/window/scale.h"
#include "pointer-constraints-unstable-v1-client.h"
#include "presentation-time-client.h"
#include "relative-pointer-unstable-v1-client.h"
#include "viewporter-client.h"
#include "xdg-activation-v1-client.h"
#include "xdg-decoration-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"
#include "xdg-shell-client.h"

namespace console::window::wayland {

struct Output {
    wl_output* output = nullptr;
    uint32_t name = 0;
    int scale = 1;                  // its whole scale
    int widthPx = 0, heightPx = 0;  // its current mode
    zxdg_output_v1* xdg = nullptr;  // its size as windows see it (xdg-output), where offered
    int logicalWidth = 0, logicalHeight = 0;
};

struct Wl;

// One shared-memory picture; the compositor reads it from attach until release.
struct Buffer {
    Wl* wl = nullptr;
    wl_buffer* buffer = nullptr;
    uint32_t* pixels = nullptr;  // XRGB, widthPx a line
    size_t bytes = 0;
    int widthPx = 0, heightPx = 0;
    bool busy = false;   // with the compositor
    bool stale = false;  // of a size no longer wanted: freed when the compositor lets go
    int64_t usedUs = 0;  // when it last took a picture
    View page;           // the page it shows (empty: nothing drawn yet)
};

struct Wl {
    // The connection and the compositor's globals (null where not offered).
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_seat* seat = nullptr;
    zxdg_decoration_manager_v1* decorations = nullptr;
    zxdg_output_manager_v1* xdgOutputs = nullptr;
    zwp_relative_pointer_manager_v1* relativePointers = nullptr;
    zwp_pointer_constraints_v1* constraints = nullptr;
    wp_viewporter* viewporter = nullptr;
    wp_fractional_scale_manager_v1* fractionalScales = nullptr;
    xdg_activation_v1* activation = nullptr;
    std::vector<Output> outputs;
    int pollFd = -1;    // epoll over the connection and the key repeat timer
    int repeatFd = -1;  // timerfd
    bool lost = false;
    bool wantWrite = false;  // the connection's buffer is full: wait until it drains

    // The window.
    wl_surface* surface = nullptr;
    xdg_surface* xdg = nullptr;  // our own toplevel, where the compositor draws the frame
    xdg_toplevel* toplevel = nullptr;
    zxdg_toplevel_decoration_v1* decoration = nullptr;
    bool ownFrameWanted = false;  // the compositor asks us to draw the frame after all
    libdecor* decor = nullptr;    // libdecor's toplevel, where the frame is ours to draw
    libdecor_frame* frame = nullptr;
    wp_viewport* viewport = nullptr;
    wp_fractional_scale_v1* fractional = nullptr;
    wl_callback* frameDone = nullptr;  // the compositor has not yet shown the last picture
    bool replaced = false;             // and a picture has already replaced it before it was shown
    std::string title;
    bool configured = false, fullscreen = false;
    bool shown = false;         // a picture has gone to the compositor
    int width = 0, height = 0;  // the surface's size (logical units)
    int pendingWidth = 0, pendingHeight = 0;
    int windowedWidth = 0, windowedHeight = 0;  // the size it had before full screen
    bool pendingFullscreen = false;
    std::vector<wl_output*> entered;  // the outputs the surface is on
    int scale120 = 0;                 // the fractional scale offered (in 120ths), or 0

    // The pictures.
    std::vector<std::unique_ptr<Buffer>> buffers;
    std::array<int, 4> layoutOf = {};        // the page's and the buffer's sizes of the layout
    View wanted;                             // the page to show
    View committed;                          // the page the compositor has been given last
    std::array<int, 4> committedFrame = {};  // its buffer's size and the surface's
    bool mustCommit = false;                 // a configuration to answer with a picture
    bool dirty = false;
    Rect place;  // where the page shows, in the surface's units
    Scaling scaling = Scaling::kSharp;
    Scaler scaler;  // the page in the buffers' pixels

    // Input.
    wl_keyboard* keyboard = nullptr;
    wl_pointer* pointer = nullptr;
    xkb_context* xkb = nullptr;
    xkb_keymap* keymap = nullptr;
    xkb_state* keys = nullptr;
    int repeatRate = 25, repeatDelayMs = 600;
    uint32_t repeatKey = 0;  // the key that repeats (0: none)
    Event repeatEvent;
    uint32_t pointerSerial = 0;  // the pointer's last enter
    uint32_t inputSerial = 0;    // the user's last key or button press (activation tokens)
    bool pointerIn = false;
    double pointerX = 0, pointerY = 0;
    double motionX = 0, motionY = 0;  // fractions of relative motion not yet reported
    bool captured = false;
    zwp_relative_pointer_v1* relative = nullptr;
    zwp_locked_pointer_v1* locked = nullptr;
    wl_cursor_theme* cursorTheme = nullptr;
    wl_surface* cursorSurface = nullptr;

    std::deque<Event> events;  // what happened, for the host's next()

    // The pictures' times (frametimes.cpp), only when asked for.
    FILE* frameTimes = nullptr;
    wp_presentation* presentation = nullptr;
    clockid_t presentationClock = CLOCK_MONOTONIC;
    int64_t keyUs = 0;     // the first key pressed since the last picture went (0: none)
    int64_t wantedUs = 0;  // the first new page the host gave since then (0: none)
};

// input.cpp
void bindSeat(Wl& wl, uint32_t name, uint32_t version);
bool setCapture(Wl& wl, bool on);
void dropInput(Wl& wl);
void repeatKeys(Wl& wl);  // the repeat timer has run out

// buffers.cpp
// Shows `wl.wanted` when the compositor is ready for a picture; otherwise when it is.
void present(Wl& wl);
void freeBuffers(Wl& wl);
// The buffers' scale: output pixels for each surface unit.
double bufferScale(const Wl& wl);

// frametimes.cpp
int64_t nowUs();                               // the monotonic clock
void bindPresentation(Wl& wl, uint32_t name);  // when ZB_FRAME_TIMES asks for the times
void unbindPresentation(Wl& wl);
void keyPressed(Wl& wl);
void pictureWanted(Wl& wl);
// The picture drawn from `drawUs` on goes to the compositor now.
void timeCommit(Wl& wl, int64_t drawUs);

}  // namespace console::window::wayland
