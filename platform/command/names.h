// File-name helpers of the file commands: wildcards, the directory part of a path, and the
// DOS way of building a target name from a wildcard template.
#pragma once

#include <string>

namespace command {

bool hasWild(const std::string& name);
// "A:\ZB0?_G.DAT" -> "A:\" and "ZB0?_G.DAT"; "A:X" -> "A:" and "X"; "X" -> "" and "X".
void splitPath(const std::string& path, std::string& dir, std::string& name);
// A directory prefix that file names can be appended to ("A:" and "SUB\" stay, "SUB" gets a
// backslash).
std::string dirPrefix(const std::string& dir);
// The name a wildcard template gives a source name, per 8.3 part: `?` takes the source's
// character at its place, `*` the rest of the source's part, anything else stands
// ("ZB0?.DAT" + "ZB01_G.DAT" -> "ZB01.DAT", "*.BAK" + "ZB.BAT" -> "ZB.BAK").
std::string wildTarget(const std::string& pattern, const std::string& source);
// The DOS devices the command processor knows by name, in any folder and with any extension
// ("CON", "nul.txt", "C:\ZB\CON"): the console (screen and keyboard) and the bit bucket.
enum class Device { kNone, kCon, kNul };
Device deviceOf(const std::string& path);
// What the keyboard gives a reading of CON: lines up to the one holding a Ctrl-Z (its text
// before the Ctrl-Z still counts) or the end of input, each ended with CR LF.
std::string readConsole();
// True when the path names an existing directory (a drive alone or its root counts).
bool isDirectory(const std::string& path);

}  // namespace command
