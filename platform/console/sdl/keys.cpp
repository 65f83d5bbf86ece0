#include "platform/console/sdl/keys.h"

namespace console::sdl {
namespace {

using keymap::HostKey;

struct Named {
    SDL_Keycode sym;
    HostKey key;
};
constexpr Named kKeys[] = {
    {SDLK_RETURN, HostKey::kEnter},  {SDLK_KP_ENTER, HostKey::kEnter},
    {SDLK_ESCAPE, HostKey::kEsc},    {SDLK_BACKSPACE, HostKey::kBackspace},
    {SDLK_TAB, HostKey::kTab},       {SDLK_F1, HostKey::kF1},
    {SDLK_F2, HostKey::kF2},         {SDLK_F3, HostKey::kF3},
    {SDLK_F4, HostKey::kF4},         {SDLK_F5, HostKey::kF5},
    {SDLK_F6, HostKey::kF6},         {SDLK_F7, HostKey::kF7},
    {SDLK_F8, HostKey::kF8},         {SDLK_F9, HostKey::kF9},
    {SDLK_F10, HostKey::kF10},       {SDLK_F11, HostKey::kF11},
    {SDLK_F12, HostKey::kF12},       {SDLK_UP, HostKey::kUp},
    {SDLK_DOWN, HostKey::kDown},     {SDLK_LEFT, HostKey::kLeft},
    {SDLK_RIGHT, HostKey::kRight},   {SDLK_HOME, HostKey::kHome},
    {SDLK_END, HostKey::kEnd},       {SDLK_PAGEUP, HostKey::kPgUp},
    {SDLK_PAGEDOWN, HostKey::kPgDn}, {SDLK_INSERT, HostKey::kIns},
    {SDLK_DELETE, HostKey::kDel},
};
// The number pad's cursor block (Num Lock off).
constexpr Named kPad[] = {
    {SDLK_KP_8, HostKey::kUp},       {SDLK_KP_2, HostKey::kDown}, {SDLK_KP_4, HostKey::kLeft},
    {SDLK_KP_6, HostKey::kRight},    {SDLK_KP_7, HostKey::kHome}, {SDLK_KP_1, HostKey::kEnd},
    {SDLK_KP_9, HostKey::kPgUp},     {SDLK_KP_3, HostKey::kPgDn}, {SDLK_KP_0, HostKey::kIns},
    {SDLK_KP_PERIOD, HostKey::kDel},
};

}  // namespace

std::optional<keymap::HostPress> hostPress(const SDL_Keysym& keysym) {
    keymap::HostPress press;
    press.shift = (keysym.mod & KMOD_SHIFT) != 0;
    press.ctrl = (keysym.mod & KMOD_CTRL) != 0;
    // AltGr (the mode key) types characters; it is no Alt.
    press.alt = (keysym.mod & KMOD_ALT) != 0 && (keysym.mod & KMOD_MODE) == 0;
    if (keysym.sym >= 32 && keysym.sym < 127) {
        press.key = HostKey::kChar;
        press.ch = static_cast<char>(keysym.sym);
        return press;
    }
    for (const Named& k : kKeys)
        if (k.sym == keysym.sym) return press.key = k.key, press;
    if ((keysym.mod & KMOD_NUM) == 0)
        for (const Named& k : kPad)
            if (k.sym == keysym.sym) return press.key = k.key, press;
    return std::nullopt;
}

}  // namespace console::sdl
