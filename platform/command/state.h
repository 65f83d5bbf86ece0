// The command processor's one global record: the errorlevel, the echo state, the stack of
// running batch files and the request to end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace command {

// DOS kept at most 127 characters of a command line, typed or read from a batch file; the rest
// of a longer line is dropped.
constexpr size_t kLineBound = 127;

// A running batch file. Like DOS we keep only its name and the byte offset of the next line:
// the file is opened again for every line, so a rewrite between two commands is seen.
struct BatchContext {
    std::string path;               // full DOS path, fixed when the batch starts
    uint32_t offset = 0;            // where the next line starts
    std::vector<std::string> args;  // %0, %1, ... (shift drops the first)
};

struct CommandState {
    int errorLevel = 0;  // exit code of the last program
    bool echoOn = true;
    std::vector<BatchContext> batches;  // innermost last; call pushes, a plain .BAT replaces
    bool exitRequested = false;
    int exitCode = 0;
};

extern CommandState g_state;

bool inBatch();

}  // namespace command
