// The one seam between the programs' machine and the host: where pixels, keys, mouse motion,
// tones and time come from and go to. Nothing here names the display; the backends live in
// channel/ (the session's window, whose host program is in window/) and headless/. The
// interface is frame- and event-based: every program of a session shares one window.
//
// Backend choice (at program start, from the settings in config.h): ZB_VIDEO=window|headless
// ("sdl" is an old spelling of window); without it window when a display is there (DISPLAY or
// WAYLAND_DISPLAY set), else headless. "window" is the session's window, which one
// host process (zbwindow, on the X display) owns for the whole session and every program of the
// session draws into (channel/protocol.h). A text-only program never
// opens the window: it comes up when a program of the session shows a page, and from then on
// every program's text screen shows in it.
//
// Sessions. All programs started from one top-level run form a session: the first program
// (one that finds no ZB_SESSION in its environment) makes a session id and exports it in
// ZB_SESSION, which child programs inherit. A top-level run thus always starts fresh; setting
// ZB_SESSION by hand chains several top-level runs into one session. The session carries the
// clock (real-time clocks count from the session's start) and, in a scripted run, the state
// of the script: position, virtual time, unread keys, buttons, motion and the text screen, in
// a file "zb-session-<id>.state" in the session's folder of this user's alone
// (session::folder) shared by the session's programs (each
// continues where the last one stopped) and removed by the program that made the session.
//
// Headless script (ZB_VIDEO=headless, ZB_SCRIPT=file; commands in headless/script.h): input
// commands are handed over one at a time, each when the program next waits for input
// (waitEvent or readKey); `snap FILE` is taken at that moment, FILE relative to the script's
// folder. `wait MS` lets MS virtual milliseconds pass before the next command; delayMs counts
// towards it but never takes a command. A program that waits for input when the script has
// ended is powered off; one that polls input a million times without waiting is powered off
// too (it could never see time pass). ZB_SCRIPT is ignored by the window backend.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console/palette.h"

namespace console {

// ---- Time ---------------------------------------------------------------------------------
// Milliseconds of local wall time since 1970-01-01 00:00:00, as the host clock shows it, or,
// with ZB_CLOCK="YYYY-MM-DD HH:MM:SS", that start plus the virtual time that has passed (in a
// headless run only the script's `wait` lets it pass). The DOS clock adds its own offset.
int64_t clockMs();

// ---- Screen -------------------------------------------------------------------------------
// A colour-index framebuffer that the graphics library owns; the console presents it.
struct Screen {
    const uint8_t* pixels = nullptr;  // widthPx * heightPx colour numbers, row-major
    int widthPx = 0;
    int heightPx = 0;
    int colours = 16;  // 2: colour 0 black, 1 white; 16: the standard palette
    // The colour each colour number shows, as the display's palette registers hold it (16
    // entries, owned like the pixels by the graphics library, which may change them and then
    // calls screenChanged); nullptr: the standard colours of `colours`.
    const Rgb* palette = nullptr;
};
// The colour that colour number `index` of `screen` shows.
inline Rgb shownColour(const Screen& screen, uint8_t index) {
    if (screen.palette == nullptr) return paletteColour(screen.colours, index);
    return screen.palette[index & (screen.colours == 2 ? 1 : 15)];
}

// Shows `screen` as the visible page from now on (opens the window if needed). The buffer must
// stay valid until the next call or closeScreen().
void openScreen(const Screen& screen);
// Tells the console that the visible page changed; it is presented at the next poll or wait.
void screenChanged();
// Back to text mode: the window (if any) shows the 80x25 text screen.
void closeScreen();
bool screenOpen();
// Size of the visible page: the graphics page, or 640x200 for the text screen (the range of
// mouse positions).
void screenSize(int& widthPx, int& heightPx);

// ---- Input --------------------------------------------------------------------------------
// A BIOS key: code 0 with `scan` for extended keys, else the character code.
struct Key {
    uint8_t code = 0;
    uint8_t scan = 0;
};
bool keyWaiting();  // presents a pending frame, pumps events, never blocks
Key readKey();      // blocks (sleeping) until a key comes
struct MouseState {
    bool present = false;
    int buttons = 0;  // bit 0 left, bit 1 right
};
// The buttons now; a click released before this call still shows as pressed once.
MouseState mouseState();
// Whether a mouse is there at all (without reading the buttons).
bool mousePresent();
// Motion counters since the last call (interrupt 33h function 11), in mickeys = pixels.
void takeMotion(int& dx, int& dy);

// Sleeps until an input event comes or `timeoutMs` passes (a headless run advances its
// virtual clock by what the script allows). Programs call it when a poll found nothing.
void waitEvent(int timeoutMs);

// ---- Text screen --------------------------------------------------------------------------
// Text written while no graphics screen is open: always copied to standard output; a window
// that is open shows it as an 80x25 text screen.
void writeText(const std::string& text);
// Blanks the console's text screen and puts its cursor at the top left (standard output
// gets nothing).
void clearText();

// ---- Sound --------------------------------------------------------------------------------
void toneOn(int frequencyHz);
void toneOff();
// Lets `ms` milliseconds pass on the console's clock (sleep in a window, virtual in a scripted
// run). The program is busy meanwhile: the window is not served and no script command comes.
void delayMs(int ms);

// ---- Child programs ---------------------------------------------------------------------
// Called (as a DOS exec hook) with true before a child program starts and with false when it
// has ended: the child takes the screen, the keyboard and the mouse over (in the window, a DOS
// child shows its own screen; a host program leaves the window showing this program's text
// screen), and hands them back when it ends.
void runningChild(bool starting);

// ---- Host programs ------------------------------------------------------------------------
// An activation token of the session's window for a host program about to start beside the
// menu, whose desktop app id is `appId` ("" when not known): the Wayland desktop's way of
// letting the new program come to the front, with the focus that the user's last key or click
// gave the window. "" where there is none: no window open, a display system without such
// tokens (X11 has startup notification instead), a compositor that offers none or does not
// answer within half a second.
std::string activationToken(const std::string& appId);

// ---- Trace --------------------------------------------------------------------------------
// One line to ZB_TRACE (when set): "start NAME ARGS", "end NAME CODE", "tone HZ MS" (written
// when the tone ends; MS on the console's clock), "snap FILE", and whatever else a backend
// reports.
void trace(const std::string& line);

// ---- Capabilities -------------------------------------------------------------------------
// What the console in use offers now (a window can come up while a program runs: the window
// of the session opens when its first program shows a page).
struct Capabilities {
    bool scripted = false;  // input comes from a headless script (ZB_VIDEO=headless, ZB_SCRIPT)
    bool keyboard = false;  // keys come from the console (a script or the session's window);
                            // otherwise a text program reads the terminal
    bool window = false;    // the session's window is open
};
Capabilities capabilities();

// ---- Program lifetime ---------------------------------------------------------------------
// Every program calls beginProgram first (trace "start NAME ARGS") and ends through
// endProgram, which runs the exit hooks (latest first), traces "end NAME CODE", closes the
// window and exits the process. It is the only place where a program ends.
void beginProgram(const std::string& name, const std::string& args);
void atExit(void (*hook)());
[[noreturn]] void endProgram(int code);

// Ends the program as a power-off would (window closed, script exhausted): a line on standard
// error and exit code 255, which every caller reads as "nothing done, leave".
[[noreturn]] void powerOff(const std::string& why);
// The session could not show its screen (no window could be opened): powered off as above,
// with the reason written into the session's file "failed" where the launcher has made it
// (it tells this from a user's Quit).
[[noreturn]] void failedToShow(const std::string& why);

// SIGTERM and SIGHUP (and SIGINT where no terminal sends it) end the program as closing the
// window does, from catchStops() on: a program waiting for a child passes the signal on to
// it, and powers off as soon as it looks again (stopRequested). The window console catches
// them for good, a program for the time it waits for a child; otherwise they end the program
// as the host's default does (a text program's terminal is given back by the keyboard).
void catchStops();
bool stopRequested();
// The child this program waits for (0: none); a stop signal is passed on to it.
void childRunning(int pid);

}  // namespace console
