// The internal commands. Each gets the text after its name, as DOS handed it on.
#pragma once

#include <string>
#include <vector>

namespace command {

// Directories, drives and the environment (builtins.cpp).
void cmdCd(const std::string& args);
void cmdMd(const std::string& args);
void cmdRd(const std::string& args);
void cmdSet(const std::string& args);
void cmdPath(const std::string& args);
// Screen and keyboard (builtins.cpp).
void cmdEcho(const std::string& args);
void cmdCls(const std::string& args);
void cmdPause(const std::string& args);
void cmdVer(const std::string& args);
void cmdRem(const std::string& args);
// The session's settings: the prompt, break and verify (settings.cpp).
void cmdPrompt(const std::string& args);
void cmdBreak(const std::string& args);
void cmdVerify(const std::string& args);
// The DOS clock (clock.cpp).
void cmdDate(const std::string& args);
void cmdTime(const std::string& args);
// Batch control (control.cpp).
void cmdIf(const std::string& args);
void cmdGoto(const std::string& args);
void cmdCall(const std::string& args);
void cmdShift(const std::string& args);
void cmdExit(const std::string& args);
void cmdFor(const std::string& args);  // for.cpp
// Files (files.cpp, copy.cpp, dir.cpp).
void cmdDel(const std::string& args);
void cmdRen(const std::string& args);
void cmdType(const std::string& args);
void cmdCopy(const std::string& args);
void cmdDir(const std::string& args);
void cmdVol(const std::string& args);
void cmdStart(const std::string& args);  // start.cpp

// What ver and the prompt's $V show.
// Our choice (quirk cls-dir-ver).
constexpr const char* kVersion = "ZBCMD Version 2.3";

// Helpers shared by the commands.
// The DOS clock as date and the prompt show it: "Sat 12-24-1994"; the prompt's time of day
// on the 24-hour clock, " 9:05:07.31".
std::string dateText();
std::string timeText24();
std::string firstArg(const std::string& args);  // separators skipped
bool askYes(const std::string& question);       // the answer begins with Y
// A question answered by one key, Y or N in either case, echoed; any other key asks again.
// False at the end of input.
bool askKeyYes(const std::string& question);
// Names matching a pattern (normal files only: hidden ones stay out of wildcards, as in DOS),
// all taken before any is changed.
std::vector<std::string> matches(const std::string& pattern);
// Splits arguments into names and one-letter switches ("a/p" is a name and a switch); false,
// with the DOS message, for a switch not in `allowed`.
bool takeSwitches(const std::string& args, const std::string& allowed,
                  std::vector<std::string>& names, std::string& switches);

}  // namespace command
