// Batch files as DOS ran them: one line at a time from disk, the file opened again at the saved
// offset for every line; labels, goto, call and chaining.
#pragma once

#include <string>
#include <vector>

namespace command {

// Runs the batch file at `path` (a full DOS path) with %0.. in `args`. Inside a running batch a
// plain batch command replaces it (chaining); `call` runs it to its end and comes back.
void startBatch(const std::string& path, std::vector<std::string> args, bool call);
// Jumps within the innermost batch; "Label not found" ends that batch.
void gotoLabel(const std::string& label);
// Drops %1 so that %2 becomes %1 (and so on).
void shiftArgs();
// A Ctrl-C since the last look. Inside a batch file it asks "Terminate batch job (Y/N)?", and
// Y ends every batch file. True when the running batch files, or the command typed at the
// prompt, should stop.
bool takeBreak();
// Shows a command about to run as echo on shows it: a blank line, the prompt, the command.
void echoCommand(const std::string& text);

// Reading a batch file (exposed for the tests of the line reader).
enum class LineResult { kLine, kEnd, kMissing };
// The line that starts at `offset`, cut to the DOS line bound; `offset` moves past its end.
LineResult readBatchLine(const std::string& path, uint32_t& offset, std::string& line);

}  // namespace command
