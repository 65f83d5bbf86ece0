// The seat's keyboard and pointer. Keys are named through xkbcommon as the X11 window names
// them (keys.h); held keys repeat at the compositor's rate from a timer of our own, as the
// compositor leaves repeating to its clients. The pointer is held, while the host says so,
// hidden and locked in place with its relative motion reported; a compositor without pointer
// locking or relative motion gets the motion of the pointer over the window instead.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/console/window/keys.h"
#include "platform/console/window/wayland/state.h"

namespace console::window::wayland {
namespace {

// Sets the repeat timer: a first expiry after delayMs, then one each intervalMs. Each time is
// split because tv_nsec must stay below a second: 1500 ms becomes 1 s and 500000000 ns. A delay of
// 0 disarms the timer whatever the interval, so a caller that wants repeats must pass at least 1.
void arm(Wl& wl, int delayMs, int intervalMs) {
    itimerspec t{};
    t.it_value.tv_sec = delayMs / 1000;
    t.it_value.tv_nsec = static_cast<long>(delayMs % 1000) * 1000000;
    t.it_interval.tv_sec = intervalMs / 1000;
    t.it_interval.tv_nsec = static_cast<long>(intervalMs % 1000) * 1000000;
    ::timerfd_settime(wl.repeatFd, 0, &t, nullptr);
}

void stopRepeat(Wl& wl) {
    // With no key set, repeatKeys queues nothing and a later release finds nothing to stop.
    wl.repeatKey = 0;
    arm(wl, 0, 0);
}

void push(Wl& wl, const Event& e) {
    wl.events.push_back(e);
}

// ---- keyboard

void keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
    Wl& wl = *static_cast<Wl*>(data);
    // Another format or an empty map leaves the present keys as they are. The descriptor is ours
    // by now and is closed on every path.
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            // The length ends at the text's terminator, or at the end of the mapping if there is
            // none.
            xkb_keymap* map =
                xkb_keymap_new_from_buffer(wl.xkb, static_cast<const char*>(text),
                                           ::strnlen(static_cast<const char*>(text), size),
                                           XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
            ::munmap(text, size);
            // The old state and map go only once the new map has compiled, so a bad one leaves the
            // keyboard working as before. The new state starts with no modifiers held until the
            // compositor reports them.
            if (map != nullptr) {
                if (wl.keys != nullptr) xkb_state_unref(wl.keys);
                if (wl.keymap != nullptr) xkb_keymap_unref(wl.keymap);
                wl.keymap = map;
                wl.keys = xkb_state_new(map);
            }
        }
    }
    ::close(fd);
}

void keyboardEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}

void keyboardLeave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
    Wl& wl = *static_cast<Wl*>(data);
    // No release reaches us for a key still held when the focus goes, so without this it would
    // repeat on.
    stopRepeat(wl);
    Event e;
    e.kind = Event::kFocusLost;
    push(wl, e);
}

// Counts a modifier as on whether it is held, latched or locked. xkbcommon gives -1 for a name the
// keymap does not have, which reads as off here. wl.keys must be set.
bool active(const Wl& wl, const char* modifier) {
    return xkb_state_mod_name_is_active(wl.keys, modifier, XKB_STATE_MODS_EFFECTIVE) > 0;
}

void key(void* data, wl_keyboard*, uint32_t serial, uint32_t, uint32_t key, uint32_t state) {
    Wl& wl = *static_cast<Wl*>(data);
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED) wl.inputSerial = serial;
    if (wl.keys == nullptr) return;
    // A release makes no event for the host. With A held and then B pressed, B is the key that
    // repeats, and letting go of A does not stop it.
    if (state != WL_KEYBOARD_KEY_STATE_PRESSED) {
        if (key == wl.repeatKey) stopRepeat(wl);
        return;
    }
    keyPressed(wl);
    // KEY_A, 30 to evdev, is looked up as 38.
    const xkb_keycode_t code = key + 8;  // evdev to XKB
    const xkb_keysym_t sym = xkb_state_key_get_one_sym(wl.keys, code);
    const xkb_keysym_t* plain = nullptr;
    // The symbol at level 0 of the layout in use is the key without modifiers: Shift and 1 on a US
    // layout give an exclamation mark in sym and the digit in plain. The array belongs to the
    // keymap and is not freed here.
    const int n = xkb_keymap_key_get_syms_by_level(
        wl.keymap, code, xkb_state_key_get_layout(wl.keys, code), 0, &plain);
    char typed[16] = {};
    xkb_state_key_get_utf8(wl.keys, code, typed, sizeof typed);
    // AltGr (the third level) is Mod5, as on X11.
    const Modifiers mods{active(wl, XKB_MOD_NAME_SHIFT), active(wl, XKB_MOD_NAME_CTRL),
                         active(wl, XKB_MOD_NAME_ALT), active(wl, "Mod5")};
    const Event e = keyEvent(sym, n > 0 ? plain[0] : sym, mods, typed);
    push(wl, e);
    // A press that may not repeat still ends the repeat of the key before it. A rate of 0 is how
    // the compositor turns repeating off.
    if (e.kind != Event::kKey || wl.repeatRate <= 0 || !xkb_keymap_key_repeats(wl.keymap, code))
        return stopRepeat(wl);
    wl.repeatKey = key;
    wl.repeatEvent = e;
    wl.repeatEvent.repeat = true;
    // A rate of 25 gives an interval of 40 ms. A delay of 0 is raised to 1 ms, since 0 would
    // disarm the timer.
    arm(wl, std::max(1, wl.repeatDelayMs), std::max(1, 1000 / wl.repeatRate));
}

void modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
               uint32_t locked, uint32_t group) {
    Wl& wl = *static_cast<Wl*>(data);
    // The state is kept here and read at the next press; the group selects the layout.
    if (wl.keys != nullptr) xkb_state_update_mask(wl.keys, depressed, latched, locked, 0, 0, group);
}

void repeatInfo(void* data, wl_keyboard*, int32_t rate, int32_t delay) {
    Wl& wl = *static_cast<Wl*>(data);
    // Values are bounded so that a negative rate means no repeats and 1000 / rate is never below 1
    // ms. A repeat already running keeps its old pace until the next press.
    wl.repeatRate = std::clamp(rate, 0, 1000);
    wl.repeatDelayMs = std::clamp(delay, 0, 10000);
}

const wl_keyboard_listener kKeyboardListener = {keymap, keyboardEnter, keyboardLeave,
                                                key,    modifiers,     repeatInfo};

// ---- pointer

// The arrow over the window, or nothing while the pointer is held.
void showCursor(Wl& wl) {
    // The compositor takes a cursor only with the serial of the pointer's last enter, so there is
    // nothing to set while the pointer is elsewhere; pointerEnter calls again.
    if (wl.pointer == nullptr || !wl.pointerIn) return;
    if (wl.cursorTheme == nullptr && !wl.captured) {  // the theme is read when first needed
        wl.cursorTheme = wl_cursor_theme_load(nullptr, 24, wl.shm);
        if (wl.cursorTheme != nullptr)
            wl.cursorSurface = wl_compositor_create_surface(wl.compositor);
    }
    // A null surface hides the pointer.
    if (wl.captured || wl.cursorSurface == nullptr)
        return wl_pointer_set_cursor(wl.pointer, wl.pointerSerial, nullptr, 0, 0);
    wl_cursor* arrow = wl_cursor_theme_get_cursor(wl.cursorTheme, "left_ptr");
    if (arrow == nullptr) arrow = wl_cursor_theme_get_cursor(wl.cursorTheme, "default");
    wl_buffer* image = arrow != nullptr ? wl_cursor_image_get_buffer(arrow->images[0]) : nullptr;
    if (image == nullptr) return wl_pointer_set_cursor(wl.pointer, wl.pointerSerial, nullptr, 0, 0);
    // The image's buffer belongs to the theme, which therefore has to outlive its use on this
    // surface.
    wl_surface_attach(wl.cursorSurface, image, 0, 0);
    wl_surface_damage(wl.cursorSurface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(wl.cursorSurface);
    wl_pointer_set_cursor(wl.pointer, wl.pointerSerial, wl.cursorSurface,
                          static_cast<int32_t>(arrow->images[0]->hotspot_x),
                          static_cast<int32_t>(arrow->images[0]->hotspot_y));
}

// Motion while the pointer is held, in whole surface units (the fractions kept).
void moved(Wl& wl, double dx, double dy) {
    if (!wl.captured) return;
    wl.motionX += dx;
    wl.motionY += dy;
    Event e;
    e.kind = Event::kMotion;
    // Cutting toward zero treats both directions alike. Two moves of 0.6 give no event and then
    // one of 1, with 0.2 kept for the next; two of -0.6 give -1 and keep -0.2.
    e.dx = static_cast<int>(std::trunc(wl.motionX));
    e.dy = static_cast<int>(std::trunc(wl.motionY));
    wl.motionX -= e.dx;
    wl.motionY -= e.dy;
    if (e.dx != 0 || e.dy != 0) push(wl, e);
}

void pointerEnter(void* data, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t x,
                  wl_fixed_t y) {
    Wl& wl = *static_cast<Wl*>(data);
    if (surface != wl.surface) return;  // libdecor's frame
    wl.pointerSerial = serial;
    wl.pointerIn = true;
    // The place of entry is where pointerMotion measures from, so coming in at another edge is not
    // reported as a jump.
    wl.pointerX = wl_fixed_to_double(x);
    wl.pointerY = wl_fixed_to_double(y);
    showCursor(wl);
}

void pointerLeave(void* data, wl_pointer*, uint32_t, wl_surface* surface) {
    Wl& wl = *static_cast<Wl*>(data);
    if (surface == wl.surface) wl.pointerIn = false;
}

void pointerMotion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
    Wl& wl = *static_cast<Wl*>(data);
    if (!wl.pointerIn) return;
    const double nx = wl_fixed_to_double(x), ny = wl_fixed_to_double(y);
    // With a relative pointer the same movement also comes through relativeMotion, and counting
    // both would double it. Otherwise going from 10.5 to 12 counts as 1.5.
    if (wl.relative == nullptr) moved(wl, nx - wl.pointerX, ny - wl.pointerY);
    wl.pointerX = nx;
    wl.pointerY = ny;
}

void pointerButton(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t button,
                   uint32_t state) {
    Wl& wl = *static_cast<Wl*>(data);
    if (state == WL_POINTER_BUTTON_STATE_PRESSED) wl.inputSerial = serial;
    // Presses on libdecor's frame are not the host's, but a held pointer's count wherever it is.
    if (!wl.pointerIn && !wl.captured) return;
    Event e;
    e.kind = Event::kButton;
    e.button = button == BTN_LEFT ? 1 : button == BTN_RIGHT ? 2 : 0;
    e.down = state == WL_POINTER_BUTTON_STATE_PRESSED;
    if (e.button != 0) push(wl, e);
}

// The wheel is not passed on, yet these handlers must exist: libwayland aborts when an event
// arrives for a null entry of a listener.
void pointerAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void pointerFrame(void*, wl_pointer*) {}
void pointerAxisSource(void*, wl_pointer*, uint32_t) {}
void pointerAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void pointerAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}

const wl_pointer_listener kPointerListener = {.enter = pointerEnter,
                                              .leave = pointerLeave,
                                              .motion = pointerMotion,
                                              .button = pointerButton,
                                              .axis = pointerAxis,
                                              .frame = pointerFrame,
                                              .axis_source = pointerAxisSource,
                                              .axis_stop = pointerAxisStop,
                                              .axis_discrete = pointerAxisDiscrete};

void relativeMotion(void* data, zwp_relative_pointer_v1*, uint32_t, uint32_t, wl_fixed_t,
                    wl_fixed_t, wl_fixed_t dx, wl_fixed_t dy) {
    // The device's own motion, without the compositor's acceleration (as X11's raw motion).
    moved(*static_cast<Wl*>(data), wl_fixed_to_double(dx), wl_fixed_to_double(dy));
}
const zwp_relative_pointer_v1_listener kRelativeListener = {relativeMotion};

void lockedOn(void*, zwp_locked_pointer_v1*) {}
// The compositor has ended the lock (another window has the pointer): as a loss of focus.
void lockedOff(void* data, zwp_locked_pointer_v1*) {
    // Only the event is queued. wl.captured stays set and the lock object stays alive until
    // setCapture(wl, false).
    Event e;
    e.kind = Event::kFocusLost;
    push(*static_cast<Wl*>(data), e);
}
const zwp_locked_pointer_v1_listener kLockedListener = {lockedOn, lockedOff};

// ---- seat

void capabilities(void* data, wl_seat* seat, uint32_t caps) {
    Wl& wl = *static_cast<Wl*>(data);
    // The event gives the full set of devices each time, so it is compared with what we hold: a
    // device is made once and dropped when it has gone.
    const bool keyboard = (caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool pointer = (caps & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (keyboard && wl.keyboard == nullptr) {
        wl.keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(wl.keyboard, &kKeyboardListener, &wl);
    } else if (!keyboard && wl.keyboard != nullptr) {
        stopRepeat(wl);
        wl_keyboard_destroy(wl.keyboard);
        wl.keyboard = nullptr;
    }
    if (pointer && wl.pointer == nullptr) {
        wl.pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(wl.pointer, &kPointerListener, &wl);
    } else if (!pointer && wl.pointer != nullptr) {
        // This has to come before the pointer is destroyed: the lock and the relative motion were
        // made from it, and showCursor still uses it.
        setCapture(wl, false);
        wl_pointer_destroy(wl.pointer);
        wl.pointer = nullptr;
        wl.pointerIn = false;
    }
}
void seatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {capabilities, seatName};

}  // namespace

void bindSeat(Wl& wl, uint32_t name, uint32_t version) {
    // Version 5 is the highest whose events the listeners above have handlers for.
    wl.seat = static_cast<wl_seat*>(
        wl_registry_bind(wl.registry, name, &wl_seat_interface, std::min(version, 5u)));
    wl_seat_add_listener(wl.seat, &kSeatListener, &wl);
    if (wl.xkb == nullptr) wl.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
}

// Returns whether the pointer is held afterwards: false also when holding was asked for without a
// pointer or a window. Asking for the present state changes nothing.
bool setCapture(Wl& wl, bool on) {
    if (on == wl.captured) return on;
    if (on && (wl.pointer == nullptr || wl.surface == nullptr)) return false;
    if (on) {
        wl.captured = true;
        wl.motionX = wl.motionY = 0;
        if (wl.relativePointers != nullptr) {
            wl.relative = zwp_relative_pointer_manager_v1_get_relative_pointer(wl.relativePointers,
                                                                               wl.pointer);
            zwp_relative_pointer_v1_add_listener(wl.relative, &kRelativeListener, &wl);
        }
        // A oneshot lock does not come back by itself once the compositor has ended it.
        if (wl.constraints != nullptr) {
            wl.locked = zwp_pointer_constraints_v1_lock_pointer(
                wl.constraints, wl.surface, wl.pointer, nullptr,
                ZWP_POINTER_CONSTRAINTS_V1_LIFETIME_ONESHOT);
            zwp_locked_pointer_v1_add_listener(wl.locked, &kLockedListener, &wl);
        }
    } else {
        wl.captured = false;
        if (wl.locked != nullptr) zwp_locked_pointer_v1_destroy(wl.locked);
        if (wl.relative != nullptr) zwp_relative_pointer_v1_destroy(wl.relative);
        wl.locked = nullptr;
        wl.relative = nullptr;
    }
    showCursor(wl);
    return on;
}

void dropInput(Wl& wl) {
    // Goes first because it destroys objects made from the pointer. Below, the cursor's surface
    // goes before the theme that owns its image, and the key state before its keymap and context.
    // The seat itself is left to the window's destructor.
    setCapture(wl, false);
    if (wl.keyboard != nullptr) wl_keyboard_destroy(wl.keyboard);
    if (wl.pointer != nullptr) wl_pointer_destroy(wl.pointer);
    if (wl.cursorSurface != nullptr) wl_surface_destroy(wl.cursorSurface);
    if (wl.cursorTheme != nullptr) wl_cursor_theme_destroy(wl.cursorTheme);
    if (wl.keys != nullptr) xkb_state_unref(wl.keys);
    if (wl.keymap != nullptr) xkb_keymap_unref(wl.keymap);
    if (wl.xkb != nullptr) xkb_context_unref(wl.xkb);
    wl.keyboard = nullptr;
    wl.pointer = nullptr;
    wl.cursorSurface = nullptr;
    wl.cursorTheme = nullptr;
    wl.keys = nullptr;
    wl.keymap = nullptr;
    wl.xkb = nullptr;
}

void repeatKeys(Wl& wl) {
    uint64_t times = 0;
    // The read gives the number of expiries since the last one and resets it; the timer does not
    // block, so with none it fails and nothing is queued. After 400 ms of a busy host at 40 ms a
    // repeat, 10 are counted and 4 queued.
    if (::read(wl.repeatFd, &times, sizeof times) != sizeof times || wl.repeatKey == 0) return;
    // A host that was busy gets a few repeats, not a flood of them.
    for (uint64_t n = 0; n < std::min<uint64_t>(times, 4); ++n) push(wl, wl.repeatEvent);
}

}  // namespace console::window::wayland
