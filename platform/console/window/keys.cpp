#include "platform/console/window/keys.h"

#include <X11/X.h>
#include <X11/keysym.h>

namespace console::window {
namespace {

using keymap::HostKey;

struct Named {
    unsigned long sym;
    HostKey key;
};
constexpr Named kKeys[] = {
    {XK_Return, HostKey::kEnter},
    {XK_KP_Enter, HostKey::kEnter},
    {XK_Escape, HostKey::kEsc},
    {XK_BackSpace, HostKey::kBackspace},
    {XK_Tab, HostKey::kTab},
    {XK_ISO_Left_Tab, HostKey::kTab},
    {XK_F1, HostKey::kF1},
    {XK_F2, HostKey::kF2},
    {XK_F3, HostKey::kF3},
    {XK_F4, HostKey::kF4},
    {XK_F5, HostKey::kF5},
    {XK_F6, HostKey::kF6},
    {XK_F7, HostKey::kF7},
    {XK_F8, HostKey::kF8},
    {XK_F9, HostKey::kF9},
    {XK_F10, HostKey::kF10},
    {XK_F11, HostKey::kF11},
    {XK_F12, HostKey::kF12},
    {XK_Up, HostKey::kUp},
    {XK_Down, HostKey::kDown},
    {XK_Left, HostKey::kLeft},
    {XK_Right, HostKey::kRight},
    {XK_Home, HostKey::kHome},
    {XK_End, HostKey::kEnd},
    {XK_Page_Up, HostKey::kPgUp},
    {XK_Page_Down, HostKey::kPgDn},
    {XK_Insert, HostKey::kIns},
    {XK_Delete, HostKey::kDel},
    // The number pad's cursor block (Num Lock off).
    {XK_KP_Up, HostKey::kUp},
    {XK_KP_Down, HostKey::kDown},
    {XK_KP_Left, HostKey::kLeft},
    {XK_KP_Right, HostKey::kRight},
    {XK_KP_Home, HostKey::kHome},
    {XK_KP_End, HostKey::kEnd},
    {XK_KP_Page_Up, HostKey::kPgUp},
    {XK_KP_Page_Down, HostKey::kPgDn},
    {XK_KP_Insert, HostKey::kIns},
    {XK_KP_Delete, HostKey::kDel},
};

}  // namespace

std::optional<keymap::HostPress> hostPress(unsigned long sym, unsigned long base, Modifiers mods) {
    keymap::HostPress press;
    press.shift = mods.shift;
    press.ctrl = mods.ctrl;
    press.alt = mods.alt && !mods.altGr;
    for (const Named& k : kKeys)
        if (k.sym == sym) return press.key = k.key, press;
    // Ctrl and Alt with a character key name the key by its letter; plain ones are text.
    if ((press.ctrl || press.alt) && base >= 32 && base < 127) {
        press.key = HostKey::kChar;
        press.ch = static_cast<char>(base);
        return press;
    }
    return std::nullopt;
}

Event keyEvent(unsigned long sym, unsigned long base, Modifiers mods, const std::string& typed) {
    Event e;
    const bool ctrlKey = sym == XK_Control_L || sym == XK_Control_R;
    const bool altKey = sym == XK_Alt_L || sym == XK_Alt_R || sym == XK_Meta_L || sym == XK_Meta_R;
    if (ctrlKey || altKey) {
        e.kind = Event::kModifier;
        e.ctrlAlt = (mods.ctrl || ctrlKey) && (mods.alt || altKey);
        return e;
    }
    e.kind = Event::kKey;
    e.altEnter = mods.alt && (sym == XK_Return || sym == XK_KP_Enter);
    e.f12 = sym == XK_F12 && !mods.shift && !mods.ctrl && !mods.alt;
    e.press = hostPress(sym, base, mods);
    if (!e.press) e.text = typed;
    return e;
}

}  // namespace console::window
