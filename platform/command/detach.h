// Host programs started beside the menu, as a desktop starts them: in a session and process
// group of their own, reading nothing, writing into the programs' log, left running when the
// menu ends. Only their first moments are watched, so that a start that fails is seen.
#pragma once

#include <string>
#include <vector>

namespace command::host {

struct Detached {
    enum class Outcome {
        kRunning,     // still running when the watch ended, or ended well within it
        kNotStarted,  // the folder or the program could not be entered or loaded (`error`)
        kFailed,      // ended within the watch with a failure (`exitCode` or `signal`)
    };
    Outcome outcome = Outcome::kRunning;
    int error = 0;          // errno, for kNotStarted
    bool inFolder = false;  // kNotStarted: it was the folder that could not be entered
    int exitCode = 0, signal = 0;
};

// Starts the host file `program` with `argv` and `env` in `folder`, standard output and error
// going to `logFd` (standard input from /dev/null), and waits at most `watchMs` for it to
// end. The program is never a child of this process: a short-lived watcher forks it and
// reports, so nothing is left to reap.
Detached startDetached(const std::string& program, const std::vector<std::string>& argv,
                       const std::vector<std::string>& env, const std::string& folder, int logFd,
                       int watchMs);

// The programs' log, `${XDG_STATE_HOME:-~/.local/state}/zenobar/programs.log` (folders made as
// needed, a log beyond 1 MB moved to programs.log.1 first), opened to append; -1 with
// `path` still set when it cannot be opened.
int openProgramLog(std::string& path);

// A start announced to the X desktop (the startup notification rules) by zbstartup beside this
// program, named `name`, of the host file `program`, whose window will have the class `wmClass`
// where that is given: the start's id for DESKTOP_STARTUP_ID, or "" when there is no X display
// or no helper. withdrawStart takes back the announcement of a program that did not start.
std::string announceStart(const std::string& name, const std::string& program,
                          const std::string& wmClass);
void withdrawStart(const std::string& id);

}  // namespace command::host
