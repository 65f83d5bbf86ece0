// ZBDEL's parts: the program's main, and the removal that the fuzz target drives too.
#pragma once

#include <string>

namespace zbdel {

// The exit codes.
constexpr int kDone = 0;
constexpr int kWrongCall = 1;
constexpr int kSubMenuNotEmpty = 2;
constexpr int kNoBatchFile = 3;

// The current directory at start (the installation directory): ZBFREE.DAT is opened through it.
extern std::string currentDirectory;

// A type letter and two upper-case hexadecimal digits naming a code 1..254, never the root
// page S01; a fourth character is ignored as the shell's callers always did.
bool validIconId(const std::string& arg);

// Frees the icon's code and removes its sections (or its page), all files or none; the result
// is the exit code.
int FreeIconSlot(const std::string& arg);

}  // namespace zbdel
