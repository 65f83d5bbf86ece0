// Carrying out command lines: pipes and redirections, internal commands, drive changes and
// programs.
#pragma once

#include <string>

namespace command {

// One command line as typed or read from a batch file (after % substitution).
void runLine(const std::string& line);
// One command without pipes or redirections. With `call`, a batch file returns when done.
void runCommand(const std::string& text, bool call = false);
// The prompt as the PROMPT variable describes it with its $ codes; without one the current
// drive and directory, then ">" (settings.cpp).
std::string prompt();

}  // namespace command
