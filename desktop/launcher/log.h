// What the launcher and the session say goes to standard error and to a small log that a user
// who started the menu from the desktop can find: ${XDG_STATE_HOME:-~/.local/state}/zenobar/
// zenobar.log, started afresh (the old one kept as zenobar.log.1) once it passes 64 KB.
#pragma once

#include <string>

namespace launcher {

const std::string& logPath();
// Rotates the log when it has grown too big; made once at the start.
void startLog();
// One dated line in the log.
void logLine(const std::string& line);
// A descriptor that appends to the log (-1 when it cannot be written), for the session's
// standard error.
int logDescriptor();

// "zenobar: WHY" on standard error and in the log.
void warn(const std::string& why);
// The start failed: said as warn() does, and shown to a user with no terminal through a
// desktop notification (notify-send, where it is installed) that names the log; exit 1.
[[noreturn]] void fail(const std::string& why);

}  // namespace launcher
