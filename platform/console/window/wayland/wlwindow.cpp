/*
 * Keeps the connection to the compositor and the one window on it, in a Wl shared with input and
 * drawing. connect gathers the globals and must succeed before open, which makes a surface under
 * either our own xdg toplevel or a libdecor frame. The compositor answers with configurations:
 * callbacks store the pending size and state, configured makes them current and present draws. The
 * host waits on fd and calls next until it returns false; next runs the callbacks that fill the
 * event queue. A failed connection sets lost, after which fd gives -1 and next returns nothing.
 */
#include "platform/console/window/wayland/wlwindow.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/console/window/wayland/state.h"

namespace console::window {

using namespace wayland;

namespace {

constexpr int kMinWidth = 320, kMinHeight = 240;
constexpr const char* kAppId = "zenobar";  // the desktop entry's name, as the X11 class

// ---- the outputs and the surface's place on them

Output* outputOf(Wl& wl, wl_output* o) {
    // The pointer returned goes into the vector, so it holds only until an output is added or
    // removed.
    for (Output& out : wl.outputs)
        if (out.output == o) return &out;
    return nullptr;
}

// A change of the surface's outputs or of their scale: the next picture is made anew.
void rescaled(Wl& wl) {
    wl.dirty = true;
    present(wl);
}

void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                    const char*, int32_t) {}
void outputMode(void* data, wl_output* o, uint32_t flags, int32_t width, int32_t height, int32_t) {
    Wl& wl = *static_cast<Wl*>(data);
    // An output may list several modes; only the one in use counts. The size is in pixels, before
    // scale and rotation.
    if (Output* out = outputOf(wl, o); out != nullptr && (flags & WL_OUTPUT_MODE_CURRENT) != 0)
        out->widthPx = width, out->heightPx = height;
}
void outputDone(void* data, wl_output* o) {
    Wl& wl = *static_cast<Wl*>(data);
    // The compositor ends a group of changes to an output with this event, so the picture is made
    // anew once for the group, and only if the window is on that output.
    if (std::find(wl.entered.begin(), wl.entered.end(), o) != wl.entered.end()) rescaled(wl);
}
void outputScale(void* data, wl_output* o, int32_t factor) {
    Wl& wl = *static_cast<Wl*>(data);
    // At least 1, as open divides by it.
    if (Output* out = outputOf(wl, o)) out->scale = std::clamp(factor, 1, 16);
}
const wl_output_listener kOutputListener = {
    .geometry = outputGeometry, .mode = outputMode, .done = outputDone, .scale = outputScale};

// The output's size in the units windows are measured in: its mode over its whole scale is too
// small on a fractional scale (1.25 is told as 2) and turned on a rotated output.
void logicalPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
void logicalSize(void* data, zxdg_output_v1* xdg, int32_t width, int32_t height) {
    Wl& wl = *static_cast<Wl*>(data);
    // The event names only the xdg-output object, so its entry is found by that.
    for (Output& out : wl.outputs)
        if (out.xdg == xdg) out.logicalWidth = width, out.logicalHeight = height;
}
void xdgOutputDone(void*, zxdg_output_v1*) {}
const zxdg_output_v1_listener kXdgOutputListener = {
    .logical_position = logicalPosition, .logical_size = logicalSize, .done = xdgOutputDone};

// Each output's xdg-output, once both it and the manager are known (in either order).
void describeOutputs(Wl& wl) {
    if (wl.xdgOutputs == nullptr) return;
    for (Output& out : wl.outputs)
        if (out.xdg == nullptr) {
            out.xdg = zxdg_output_manager_v1_get_xdg_output(wl.xdgOutputs, out.output);
            zxdg_output_v1_add_listener(out.xdg, &kXdgOutputListener, &wl);
        }
}

void surfaceEnter(void* data, wl_surface*, wl_output* o) {
    Wl& wl = *static_cast<Wl*>(data);
    // A surface across two screens is on both, so this is a list and not a single output.
    wl.entered.push_back(o);
    rescaled(wl);
}
void surfaceLeave(void* data, wl_surface*, wl_output* o) {
    Wl& wl = *static_cast<Wl*>(data);
    wl.entered.erase(std::remove(wl.entered.begin(), wl.entered.end(), o), wl.entered.end());
    rescaled(wl);
}
const wl_surface_listener kSurfaceListener = {surfaceEnter, surfaceLeave};

void preferredScale(void* data, wp_fractional_scale_v1*, uint32_t scale120) {
    Wl& wl = *static_cast<Wl*>(data);
    // In 120ths: 1.25 comes as 150. The bounds are scales of 1 and 16.
    wl.scale120 = static_cast<int>(std::clamp<uint32_t>(scale120, 120, 120 * 16));
    rescaled(wl);
}
const wp_fractional_scale_v1_listener kFractionalListener = {preferredScale};

// ---- the globals

void ping(void*, xdg_wm_base* base, uint32_t serial) {
    // A compositor may take a window that leaves this unanswered for hung. The answer is given
    // only while events are dispatched, so the host has to keep calling next.
    xdg_wm_base_pong(base, serial);
}
const xdg_wm_base_listener kWmBaseListener = {ping};

// Binds at the lower of the two versions: above the one offered is a protocol error, and above the
// one wanted could bring events the listeners have no handler for.
template <class T>
T* bind(wl_registry* registry, uint32_t name, const wl_interface* iface, uint32_t offered,
        uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, iface, std::min(offered, wanted)));
}

void global(void* data, wl_registry* registry, uint32_t name, const char* iface, uint32_t version) {
    Wl& wl = *static_cast<Wl*>(data);
    const std::string i = iface;
    // A wl_compositor older than version 4 is passed over, and connect then fails.
    if (i == wl_compositor_interface.name && version >= 4)
        wl.compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    else if (i == wl_shm_interface.name)
        wl.shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    else if (i == xdg_wm_base_interface.name) {
        wl.wmBase = bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 1);
        xdg_wm_base_add_listener(wl.wmBase, &kWmBaseListener, &wl);
    } else if (i == wl_seat_interface.name && wl.seat == nullptr)
        bindSeat(wl, name, version);
    else if (i == wl_output_interface.name && version >= 2) {
        // Outputs need version 2, the first to send their scale and the done event that outputDone
        // waits for.
        Output out;
        out.output = bind<wl_output>(registry, name, &wl_output_interface, version, 2);
        out.name = name;
        wl.outputs.push_back(out);
        // The listener is given wl and not the Output, because the vector may move its entries as
        // it grows; outputOf finds the entry again by its wl_output.
        wl_output_add_listener(out.output, &kOutputListener, &wl);
        describeOutputs(wl);
    } else if (i == zxdg_output_manager_v1_interface.name) {
        wl.xdgOutputs = bind<zxdg_output_manager_v1>(registry, name,
                                                     &zxdg_output_manager_v1_interface, version, 1);
        describeOutputs(wl);
    } else if (i == zxdg_decoration_manager_v1_interface.name)
        wl.decorations = bind<zxdg_decoration_manager_v1>(
            registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
    else if (i == zwp_relative_pointer_manager_v1_interface.name)
        wl.relativePointers = bind<zwp_relative_pointer_manager_v1>(
            registry, name, &zwp_relative_pointer_manager_v1_interface, version, 1);
    else if (i == zwp_pointer_constraints_v1_interface.name)
        wl.constraints = bind<zwp_pointer_constraints_v1>(
            registry, name, &zwp_pointer_constraints_v1_interface, version, 1);
    else if (i == wp_viewporter_interface.name)
        wl.viewporter = bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
    else if (i == xdg_activation_v1_interface.name)
        wl.activation =
            bind<xdg_activation_v1>(registry, name, &xdg_activation_v1_interface, version, 1);
    else if (i == wp_fractional_scale_manager_v1_interface.name)
        wl.fractionalScales = bind<wp_fractional_scale_manager_v1>(
            registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
    else if (i == wp_presentation_interface.name)
        bindPresentation(wl, name);
}

void globalRemove(void* data, wl_registry*, uint32_t name) {
    Wl& wl = *static_cast<Wl*>(data);
    for (auto it = wl.outputs.begin(); it != wl.outputs.end(); ++it)
        if (it->name == name) {
            // The surface's list must forget the output before the object is destroyed, or it
            // would keep a dangling pointer.
            wl.entered.erase(std::remove(wl.entered.begin(), wl.entered.end(), it->output),
                             wl.entered.end());
            if (it->xdg != nullptr) zxdg_output_v1_destroy(it->xdg);
            wl_output_destroy(it->output);
            wl.outputs.erase(it);
            rescaled(wl);
            // The erase has made the iterator invalid, so the loop may not go on. A name that is
            // no output's is ignored.
            return;
        }
}
const wl_registry_listener kRegistryListener = {global, globalRemove};

// ---- to the front: an activation token of our own, used at once

void tokenDone(void* data, xdg_activation_token_v1* token, const char* name) {
    Wl& wl = *static_cast<Wl*>(data);
    // The window may have been closed between raise and this answer; the token is destroyed either
    // way.
    if (wl.surface != nullptr) xdg_activation_v1_activate(wl.activation, name, wl.surface);
    xdg_activation_token_v1_destroy(token);
}
const xdg_activation_token_v1_listener kTokenListener = {tokenDone};

// ---- the toplevel: our own where the compositor draws the frame

// A configuration of the window's size and state has come: the next picture follows it.
// A size of 0 leaves it to the window: its own, or after full screen the one it had before.
void configured(Wl& wl) {
    // Only the step into full screen saves the size; a second configuration while full screen
    // would otherwise overwrite it with the screen's. A 960x720 window made 1920x1080 thus returns
    // to 960x720 when full screen ends with a size of 0.
    if (wl.pendingFullscreen && !wl.fullscreen) {
        wl.windowedWidth = wl.width;
        wl.windowedHeight = wl.height;
    }
    if (wl.pendingWidth > 0 && wl.pendingHeight > 0) {
        // Bounds the size that the pictures are made for.
        wl.width = std::min(wl.pendingWidth, 16384);
        wl.height = std::min(wl.pendingHeight, 16384);
    } else if (!wl.pendingFullscreen && wl.fullscreen && wl.windowedWidth > 0) {
        wl.width = wl.windowedWidth;
        wl.height = wl.windowedHeight;
    }
    // Set only now, as both tests above compare with the state before this configuration.
    wl.fullscreen = wl.pendingFullscreen;
    wl.configured = true;
    wl.dirty = true;
    // A configuration has to be answered with a commit even when the page itself has not changed.
    wl.mustCommit = true;
}

void xdgConfigure(void* data, xdg_surface* surface, uint32_t serial) {
    Wl& wl = *static_cast<Wl*>(data);
    // toplevelConfigure has already stored the size and state; this event closes the group. The
    // acknowledgement must come before the commit that follows it, so it goes ahead of present.
    xdg_surface_ack_configure(surface, serial);
    configured(wl);
    present(wl);
}
const xdg_surface_listener kXdgSurfaceListener = {xdgConfigure};

void toplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height, wl_array* states) {
    Wl& wl = *static_cast<Wl*>(data);
    wl.pendingWidth = width;
    wl.pendingHeight = height;
    // The list holds all states in force, so full screen missing from it means it has ended.
    wl.pendingFullscreen = false;
    const auto* state = static_cast<const uint32_t*>(states->data);
    // The array's size is in bytes: 8 bytes are two states.
    for (size_t n = 0; n < states->size / sizeof(uint32_t); ++n)
        if (state[n] == XDG_TOPLEVEL_STATE_FULLSCREEN) wl.pendingFullscreen = true;
}
void toplevelClose(void* data, xdg_toplevel*) {
    // The window stays open; the host gets the event through next and decides whether to close.
    Event e;
    e.kind = Event::kClose;
    static_cast<Wl*>(data)->events.push_back(e);
}
// These two are all the events of version 1, at which xdg_wm_base is bound; a higher version there
// needs handlers for its additions here.
const xdg_toplevel_listener kToplevelListener = {.configure = toplevelConfigure,
                                                 .close = toplevelClose};

// A compositor that offers its frame may still want the client to draw one (sway's `border
// csd`, for one): the window is then made again through libdecor (WlWindow::next).
void decorationConfigure(void* data, zxdg_toplevel_decoration_v1*, uint32_t mode) {
    // Only noted here: making the window again destroys this very decoration, so next does it once
    // the dispatch has returned.
    if (mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE)
        static_cast<Wl*>(data)->ownFrameWanted = true;
}
const zxdg_toplevel_decoration_v1_listener kDecorationListener = {decorationConfigure};

// ---- the toplevel through libdecor, where the frame is ours to draw

void decorError(libdecor*, libdecor_error error, const char* message) {
    std::fprintf(stderr, "zbwindow: the window's frame: %s\n", message);
}
libdecor_interface kDecorInterface = {.error = decorError};

void frameConfigure(libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
    Wl& wl = *static_cast<Wl*>(data);
    int width = 0, height = 0;
    // Without a size from the compositor, 0 lets configured choose.
    if (!libdecor_configuration_get_content_size(configuration, frame, &width, &height))
        width = height = 0;
    wl.pendingWidth = width;
    wl.pendingHeight = height;
    libdecor_window_state state = LIBDECOR_WINDOW_STATE_NONE;
    // If the state is not given, the last known full-screen state stands.
    if (libdecor_configuration_get_window_state(configuration, &state))
        wl.pendingFullscreen = (state & LIBDECOR_WINDOW_STATE_FULLSCREEN) != 0;
    // When full screen ends, libdecor (0.1) gives the frame's whole size as the content's, and the
    // window would grow by its title bar each time: a window that floats again takes the size it
    // had before, which is the one the compositor gives back.
    constexpr int kPlaced = LIBDECOR_WINDOW_STATE_MAXIMIZED | LIBDECOR_WINDOW_STATE_TILED_LEFT |
                            LIBDECOR_WINDOW_STATE_TILED_RIGHT | LIBDECOR_WINDOW_STATE_TILED_TOP |
                            LIBDECOR_WINDOW_STATE_TILED_BOTTOM;
    if (wl.fullscreen && !wl.pendingFullscreen && (state & kPlaced) == 0)
        wl.pendingWidth = wl.pendingHeight = 0;
    configured(wl);
    // libdecor is told the size configured settled on, not the one proposed. Its commit
    // acknowledges the configuration, so it must come before present sends a picture of that size.
    libdecor_state* content = libdecor_state_new(wl.width, wl.height);
    libdecor_frame_commit(frame, content, configuration);
    libdecor_state_free(content);
    present(wl);
}
void frameClose(libdecor_frame*, void* data) {
    toplevelClose(data, nullptr);
}
void frameCommit(libdecor_frame*, void* data) {
    // libdecor asks for this when changes to its frame need a commit of the window's surface to
    // take effect.
    wl_surface_commit(static_cast<Wl*>(data)->surface);
}
void frameDismissPopup(libdecor_frame*, const char*, void*) {}
libdecor_frame_interface kFrameInterface = {.configure = frameConfigure,
                                            .close = frameClose,
                                            .commit = frameCommit,
                                            .dismiss_popup = frameDismissPopup};

// ---- the connection

// Reads and handles what the compositor has sent, without waiting.
void dispatch(Wl& wl) {
    if (wl.display == nullptr || wl.lost) return;
    // The read cannot be prepared while events are still queued, so these are handled first and
    // the attempt repeated.
    while (wl_display_prepare_read(wl.display) != 0)
        if (wl_display_dispatch_pending(wl.display) < 0) return void(wl.lost = true);
    pollfd p{wl_display_get_fd(wl.display), POLLIN, 0};
    // A timeout of 0 only looks. Every prepared read must end in either a read or a cancel, which
    // is why both branches settle it.
    if (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0) {
        if (wl_display_read_events(wl.display) < 0) wl.lost = true;
    } else {
        wl_display_cancel_read(wl.display);
        // A hang-up counts only when there is nothing left to read, so the compositor's last
        // words, such as a protocol error, are taken in first.
        if ((p.revents & (POLLHUP | POLLERR)) != 0) wl.lost = true;
    }
    // Reading only queues the events; the callbacks run here.
    if (wl_display_dispatch_pending(wl.display) < 0 || wl_display_get_error(wl.display) != 0)
        wl.lost = true;
}

// Why the connection failed.
std::string failure(wl_display* display) {
    const int e = wl_display_get_error(display);
    // EPROTO stands for a request the compositor rejected, and the details are then asked for;
    // other values are plain system errors.
    if (e != EPROTO) return std::strerror(e);
    const wl_interface* iface = nullptr;
    uint32_t id = 0;
    // The code has meaning only together with the interface, so both are given, as in "protocol
    // error 3 on xdg_wm_base".
    const uint32_t code = wl_display_get_protocol_error(display, &iface, &id);
    return "protocol error " + std::to_string(code) + " on " +
           (iface != nullptr ? iface->name : "an object");
}

void watch(Wl& wl, bool writing) {
    epoll_event ev{};
    // Writability is watched only while something waits to be sent: a socket is nearly always
    // writable, and the host would be woken without end.
    ev.events = writing ? EPOLLIN | EPOLLOUT : EPOLLIN;
    ev.data.fd = wl_display_get_fd(wl.display);
    ::epoll_ctl(wl.pollFd, EPOLL_CTL_MOD, ev.data.fd, &ev);
    wl.wantWrite = writing;
}

}  // namespace

WlWindow::WlWindow() : wl_(std::make_unique<Wl>()) {}

WlWindow::~WlWindow() {
    Wl& wl = *wl_;
    // The window's objects were made from the globals below, so they go first. Without a
    // connection there is nothing more to free.
    close();
    if (wl.display == nullptr) return;
    dropInput(wl);
    for (Output& out : wl.outputs) {
        // Each xdg-output goes before the output it describes.
        if (out.xdg != nullptr) zxdg_output_v1_destroy(out.xdg);
        wl_output_destroy(out.output);
    }
    if (wl.xdgOutputs != nullptr) zxdg_output_manager_v1_destroy(wl.xdgOutputs);
    if (wl.seat != nullptr) wl_seat_destroy(wl.seat);
    if (wl.decorations != nullptr) zxdg_decoration_manager_v1_destroy(wl.decorations);
    if (wl.relativePointers != nullptr)
        zwp_relative_pointer_manager_v1_destroy(wl.relativePointers);
    if (wl.constraints != nullptr) zwp_pointer_constraints_v1_destroy(wl.constraints);
    if (wl.viewporter != nullptr) wp_viewporter_destroy(wl.viewporter);
    if (wl.fractionalScales != nullptr) wp_fractional_scale_manager_v1_destroy(wl.fractionalScales);
    if (wl.activation != nullptr) xdg_activation_v1_destroy(wl.activation);
    unbindPresentation(wl);
    if (wl.wmBase != nullptr) xdg_wm_base_destroy(wl.wmBase);
    if (wl.shm != nullptr) wl_shm_destroy(wl.shm);
    if (wl.compositor != nullptr) wl_compositor_destroy(wl.compositor);
    wl_registry_destroy(wl.registry);
    // Comes after all the objects, which cannot be destroyed once the connection has been freed.
    wl_display_disconnect(wl.display);
    if (wl.pollFd >= 0) ::close(wl.pollFd);
    if (wl.repeatFd >= 0) ::close(wl.repeatFd);
}

bool WlWindow::connect(std::string& error) {
    Wl& wl = *wl_;
    // A null name takes the compositor from the environment (WAYLAND_DISPLAY).
    wl.display = wl_display_connect(nullptr);
    // On any failure here what was already made stays in wl, and the destructor frees it.
    if (wl.display == nullptr) return error = "cannot reach the Wayland compositor", false;
    wl.registry = wl_display_get_registry(wl.display);
    wl_registry_add_listener(wl.registry, &kRegistryListener, &wl);
    // The globals, then what they say of themselves (outputs' modes and scales, the seat).
    if (wl_display_roundtrip(wl.display) < 0 || wl_display_roundtrip(wl.display) < 0)
        return error = "the Wayland compositor did not answer: " + failure(wl.display), false;
    // (Short: the reason reaches the programs in a line of the channel's.)
    if (wl.wmBase == nullptr) return error = "the Wayland compositor has no xdg-shell", false;
    // A wl_compositor that global passed over as too old ends here too.
    if (wl.compositor == nullptr || wl.shm == nullptr)
        return error = "the Wayland compositor has no wl_shm", false;
    // One epoll descriptor joins the connection and the repeat timer, so the host has a single one
    // to wait on.
    wl.pollFd = ::epoll_create1(EPOLL_CLOEXEC);
    // Not blocking, because repeatKeys reads it without knowing whether it has run out. It stays
    // disarmed until a key arms it.
    wl.repeatFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (wl.pollFd < 0 || wl.repeatFd < 0) return error = std::strerror(errno), false;
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = wl_display_get_fd(wl.display);
    ::epoll_ctl(wl.pollFd, EPOLL_CTL_ADD, ev.data.fd, &ev);
    ev.data.fd = wl.repeatFd;
    ::epoll_ctl(wl.pollFd, EPOLL_CTL_ADD, wl.repeatFd, &ev);
    return true;
}

int WlWindow::fd() const {
    return wl_->display != nullptr && !wl_->lost ? wl_->pollFd : -1;
}

bool WlWindow::open(const std::string& title, int pageWidthPx, Scaling scaling,
                    std::string& error) {
    Wl& wl = *wl_;
    // A window already open is left as it is: the new title and scaling are not taken.
    if (wl.surface != nullptr) return true;
    wl.scaling = scaling;
    if (wl.display == nullptr || wl.lost) return error = "no Wayland compositor", false;
    // The first size: the largest whole scale of the page that fits the first output as its
    // scale sees it, so that the page is as large to the eye on a dense screen.
    Rect size = firstWindow(scaling, pageWidthPx, 1, 0, 0);
    if (!wl.outputs.empty()) {
        const Output& out = wl.outputs.front();
        // The logical size is preferred: 2560 pixels at 1.25, told as 2, would count as 1280
        // units, where windows really have 2048.
        const bool logical = out.logicalWidth > 0 && out.logicalHeight > 0;
        size = firstWindow(scaling, pageWidthPx, 1,
                           logical ? out.logicalWidth : out.widthPx / out.scale,
                           logical ? out.logicalHeight : out.heightPx / out.scale);
    }
    wl.width = size.w;
    wl.height = size.h;
    wl.title = title;
    wl.surface = wl_compositor_create_surface(wl.compositor);
    wl_surface_add_listener(wl.surface, &kSurfaceListener, &wl);
    // Both or neither: a fractional scale needs a picture that is no whole multiple of the
    // surface, and the viewport is what fits it to the surface's size.
    if (wl.viewporter != nullptr && wl.fractionalScales != nullptr) {
        wl.viewport = wp_viewporter_get_viewport(wl.viewporter, wl.surface);
        wl.fractional =
            wp_fractional_scale_manager_v1_get_fractional_scale(wl.fractionalScales, wl.surface);
        wp_fractional_scale_v1_add_listener(wl.fractional, &kFractionalListener, &wl);
    }
    // The compositor's own frame where it offers one and draws it; else libdecor's.
    if (wl.decorations == nullptr || wl.ownFrameWanted)
        wl.decor = libdecor_new(wl.display, &kDecorInterface);
    // If libdecor could not start, decor is null and the window falls back to our own toplevel.
    if (wl.decor != nullptr) {
        wl.frame = libdecor_decorate(wl.decor, wl.surface, &kFrameInterface, &wl);
        libdecor_frame_set_app_id(wl.frame, kAppId);
        libdecor_frame_set_title(wl.frame, title.c_str());
        libdecor_frame_set_min_content_size(wl.frame, kMinWidth, kMinHeight);
        libdecor_frame_map(wl.frame);
    } else {
        wl.xdg = xdg_wm_base_get_xdg_surface(wl.wmBase, wl.surface);
        xdg_surface_add_listener(wl.xdg, &kXdgSurfaceListener, &wl);
        wl.toplevel = xdg_surface_get_toplevel(wl.xdg);
        xdg_toplevel_add_listener(wl.toplevel, &kToplevelListener, &wl);
        xdg_toplevel_set_app_id(wl.toplevel, kAppId);
        xdg_toplevel_set_title(wl.toplevel, title.c_str());
        xdg_toplevel_set_min_size(wl.toplevel, kMinWidth, kMinHeight);
        if (wl.decorations != nullptr && !wl.ownFrameWanted) {  // (not again if libdecor failed)
            wl.decoration =
                zxdg_decoration_manager_v1_get_toplevel_decoration(wl.decorations, wl.toplevel);
            zxdg_toplevel_decoration_v1_add_listener(wl.decoration, &kDecorationListener, &wl);
            // Only a wish: the compositor's choice comes in decorationConfigure.
            zxdg_toplevel_decoration_v1_set_mode(wl.decoration,
                                                 ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
        }
        // No picture goes with this commit, as xdg-shell forbids one before the first
        // configuration; drawing begins in xdgConfigure.
        wl_surface_commit(wl.surface);  // the first configuration answers it
    }
    flush();
    return true;
}

bool WlWindow::isOpen() const {
    return wl_->surface != nullptr;
}

bool WlWindow::shown() const {
    return wl_->shown;
}

void WlWindow::close() {
    Wl& wl = *wl_;
    if (wl.surface == nullptr) return;
    // The pointer's lock is tied to the surface and has to go before it.
    setCapture(wl, false);
    if (wl.frameDone != nullptr) wl_callback_destroy(wl.frameDone);
    // The protocols require this order: the decoration before its toplevel, that before its
    // xdg_surface, and the wl_surface last.
    if (wl.decoration != nullptr) zxdg_toplevel_decoration_v1_destroy(wl.decoration);
    if (wl.toplevel != nullptr) xdg_toplevel_destroy(wl.toplevel);
    if (wl.xdg != nullptr) xdg_surface_destroy(wl.xdg);
    if (wl.frame != nullptr) libdecor_frame_unref(wl.frame);
    if (wl.fractional != nullptr) wp_fractional_scale_v1_destroy(wl.fractional);
    if (wl.viewport != nullptr) wp_viewport_destroy(wl.viewport);
    wl_surface_destroy(wl.surface);
    freeBuffers(wl);
    if (wl.decor != nullptr) libdecor_unref(wl.decor);
    wl.frameDone = nullptr;
    wl.replaced = false;
    wl.decoration = nullptr;
    wl.toplevel = nullptr;
    wl.xdg = nullptr;
    wl.frame = nullptr;
    wl.decor = nullptr;
    wl.fractional = nullptr;
    wl.viewport = nullptr;
    wl.surface = nullptr;
    // The flags and pages are reset so that a window opened again starts afresh. Title, scaling,
    // ownFrameWanted and events still queued are kept.
    wl.configured = false;
    wl.shown = false;
    wl.entered.clear();
    wl.wanted = View{};
    wl.committed = View{};
    wl.committedFrame = {};
    if (!wl.lost) wl_display_flush(wl.display);
}

void WlWindow::setTitle(const std::string& title) {
    Wl& wl = *wl_;
    if (title == wl.title) return;
    wl.title = title;
    // Only one of the frame and our own toplevel exists at a time.
    if (wl.frame != nullptr) libdecor_frame_set_title(wl.frame, title.c_str());
    if (wl.toplevel != nullptr) xdg_toplevel_set_title(wl.toplevel, title.c_str());
}

void WlWindow::show(const View& view) {
    Wl& wl = *wl_;
    if (wl.surface == nullptr || wl.lost || view.widthPx <= 0 || view.heightPx <= 0) return;
    wl.wanted = view;
    wl.dirty = true;
    // Noted before present, which may send the picture at once.
    pictureWanted(wl);
    present(wl);
}

void WlWindow::toggleFullScreen() {
    Wl& wl = *wl_;
    // wl.fullscreen is not changed here; configured sets it when the compositor answers. The null
    // output leaves the choice of screen to the compositor.
    const bool full = !wl.fullscreen;
    if (wl.frame != nullptr)
        full ? libdecor_frame_set_fullscreen(wl.frame, nullptr)
             : libdecor_frame_unset_fullscreen(wl.frame);
    if (wl.toplevel != nullptr)
        full ? xdg_toplevel_set_fullscreen(wl.toplevel, nullptr)
             : xdg_toplevel_unset_fullscreen(wl.toplevel);
}

// Without a serial of an input event the compositor may only mark the window as wanting
// attention (focus-stealing prevention); a compositor without activation leaves it where it is.
void WlWindow::raise() {
    Wl& wl = *wl_;
    if (wl.surface == nullptr || wl.activation == nullptr || wl.lost) return;
    // The token's name comes later, so the activation itself is done in tokenDone.
    xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(wl.activation);
    xdg_activation_token_v1_add_listener(token, &kTokenListener, &wl);
    xdg_activation_token_v1_set_surface(token, wl.surface);
    xdg_activation_token_v1_commit(token);
}

bool WlWindow::capture(bool on) {
    return setCapture(*wl_, on);
}

bool WlWindow::next(Event& e) {
    Wl& wl = *wl_;
    if (wl.display == nullptr || wl.lost) return false;
    // The connection is read only when the queue is empty, so events go out in order, one a call,
    // and the host should call until false.
    if (wl.events.empty()) {
        repeatKeys(wl);
        dispatch(wl);
        // Happens once: with ownFrameWanted set, open makes no new decoration, so the second
        // condition fails from then on.
        if (wl.ownFrameWanted && wl.decoration != nullptr) frameItOurselves();
    }
    if (wl.events.empty()) return false;
    e = wl.events.front();
    wl.events.pop_front();
    return true;
}

// The window made again with libdecor's frame, at its size and state, showing its page. Once:
// libdecor asks for the compositor's frame itself and draws its own where it gets none.
void WlWindow::frameItOurselves() {
    Wl& wl = *wl_;
    // Copied first, since close clears the page and lets go of the pointer.
    const View page = wl.wanted;
    const std::string title = wl.title;
    const int width = wl.width, height = wl.height;
    const bool fullscreen = wl.fullscreen, captured = wl.captured;
    close();
    std::string error;
    if (!open(title, page.widthPx, wl.scaling, error)) return;
    // open has set the size of a first window. The old one is put back before any configuration is
    // handled, and one with a size of 0 then keeps it.
    wl.width = width;
    wl.height = height;
    if (fullscreen) libdecor_frame_set_fullscreen(wl.frame, nullptr);
    if (page.widthPx > 0) show(page);
    if (captured) setCapture(wl, true);
}

bool WlWindow::pending() const {
    // Events already read no longer wake the host through fd, so it has to look here before it
    // waits.
    return !wl_->events.empty();
}

void WlWindow::flush() {
    Wl& wl = *wl_;
    if (wl.display == nullptr || wl.lost) return;
    // What does not fit into the connection now goes when it can (the host wakes up for it).
    const bool full = wl_display_flush(wl.display) < 0;
    // EAGAIN means the socket is full: the rest stays in libwayland's buffer until a later flush,
    // which the watch for writing prompts. Any other error ends the connection.
    if (full && errno != EAGAIN) wl.lost = true;
    if (!wl.lost && full != wl.wantWrite) watch(wl, full);
}

void WlWindow::hungUp() {
    // Without a connection there is none to lose, and the flag stays false.
    wl_->lost = wl_->display != nullptr;
}

bool WlWindow::lost() const {
    return wl_->lost;
}

const Rect& WlWindow::place() const {
    // A reference into the shared state, so the caller sees it change with later pictures.
    return wl_->place;
}

int WlWindow::pageWidth() const {
    // The page last given to show, which may not have reached the screen yet.
    return wl_->wanted.widthPx;
}

int WlWindow::pageHeight() const {
    return wl_->wanted.heightPx;
}

}  // namespace console::window
