// The command processor zbcmd, our COMSPEC:
//   zbcmd /C LINE          runs one command line and ends with its errorlevel
//   zbcmd FILE.BAT [args]  runs a batch file (any command line given without /C runs so)
//   zbcmd                  a session: C:\AUTOEXEC.BAT when there is one, then the prompt
//                          until `exit` or the end of input
#pragma once

#include <string>

namespace command {

// Runs the processor on a DOS command tail; gives the exit code.
int runProcessor(const std::string& tail);

// True when `word` (any case) names one of the processor's own commands (cd, dir, type, ...),
// which a command line can never hand on to a program of that name.
bool isInternalCommand(const std::string& word);

}  // namespace command
