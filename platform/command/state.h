// The command processor's one global record: the errorlevel, the echo, break and verify
// states, the stack of running batch files, the running for loop and the request to end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace command {

// DOS kept at most 127 characters of a command line, typed or read from a batch file; the rest
// of a longer line is dropped.
// As the system had it (quirk command-line-127).
constexpr size_t kLineBound = 127;

// A running batch file. Like DOS we keep only its name and the byte offset of the next line:
// the file is opened again for every line, so a rewrite between two commands is seen.
struct BatchContext {
    std::string path;               // full DOS path, fixed when the batch starts
    uint32_t offset = 0;            // where the next line starts
    std::vector<std::string> args;  // %0, %1, ... (shift drops the first)
    // Counts every goto and every chained file that took this place, so that a for loop can
    // tell that its batch file has gone on elsewhere.
    unsigned moves = 0;
};

struct CommandStateRecord {
    int errorLevel = 0;  // exit code of the last program
    bool echoOn = true;
    bool breakOn = false;   // BREAK and VERIFY: kept and shown; Ctrl-C is always seen, and
    bool verifyOn = false;  // every write goes to the host's file system as it is
    std::vector<BatchContext> batches;  // innermost last; call pushes, a plain .BAT replaces
    // While a for loop runs: the batch depth it runs at, plus one (0: none). A for of a called
    // batch file runs at another depth; one inside the loop's own command is refused.
    size_t forLevel = 0;
    bool exitRequested = false;
    int exitCode = 0;
};

extern CommandStateRecord CommandState;
inline CommandStateRecord& S = CommandState;

bool inBatch();

}  // namespace command
