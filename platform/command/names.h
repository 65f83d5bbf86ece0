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
// True when the path names an existing directory (a drive alone or its root counts).
bool isDirectory(const std::string& path);

}  // namespace command
