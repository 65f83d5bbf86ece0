// The console's settings, read once from the environment when the program starts
// (beginProgram, or the first get() before it), so that every part of the console sees the
// same values and no trace line or poll reads the environment again. Relative file names are made
// full here: the programs of a session run in other folders than the first (session::join hands the
// full names down).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace console::config {

struct Config {
    // ZB_VIDEO: the backend's name ("window": the session's window; "headless"; "sdl" is an
    // old spelling of "window"); without it "window" when a display is there (DISPLAY or
    // WAYLAND_DISPLAY), else "headless".
    std::string video;
    bool scripted = false;  // headless with a script: input and time come from ZB_SCRIPT
    std::string script;     // ZB_SCRIPT: the headless script (full path), or empty
    // ZB_CLOCK="YYYY-MM-DD HH:MM:SS" as local milliseconds since 1970, or -1 without it.
    int64_t clockStartMs = -1;
    std::string trace;  // ZB_TRACE: the trace file (full path), or empty
    // ZB_FRAME_TIMES: where the Wayland window writes each picture's times (a measurement), or
    // empty.
    std::string frameTimes;
    std::string snapDir;  // ZB_SNAPDIR: where the window's F12 snapshots go (full path)
    // ZB_SESSION as inherited: empty when this program is the first of its session.
    std::string session;
    // ZB_WINDOW_HOST: the window host program (zbwindow); without it the one beside this
    // program, else the installed or built one.
    std::string windowHost;
    // ZB_SCALE: how the window draws the page at its size, "sharp" (the default) or "integer"
    // (see window/scale.h).
    std::string scale;
    // GDK_SCALE, else QT_SCALE_FACTOR: how many screen pixels the desktop makes of one of its
    // own, for the window's first size; 0 when neither is set.
    double desktopScale = 0;
    // ZB_WINDOW=auto|wayland|x11: the display systems the window host tries, in order. auto
    // (the default) is Wayland where WAYLAND_DISPLAY is set, then X11.
    std::vector<std::string> windows;
    std::string windowWarning;  // what was wrong with ZB_WINDOW, for the window host to say
    std::string tempDir;        // TMPDIR, or /tmp
    std::string runtimeDir;     // XDG_RUNTIME_DIR, or empty
    // ZB_SESSION_DIR as inherited: the folder the session's first program chose for the
    // session's files (session::folder).
    std::string sessionDir;
};

const Config& get();
// Reads the settings (again): the start of a program.
void load();

}  // namespace console::config
