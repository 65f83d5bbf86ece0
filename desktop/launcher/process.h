// The launcher's children: the installation's steps (each in a process group of its own, its
// output kept), and the session. SIGTERM, SIGHUP and SIGINT to the launcher are passed on to
// the child that runs, so that a stopped launcher leaves nothing running behind it.
#pragma once

#include <string>
#include <vector>

namespace launcher {

void catchStops();
// A stop signal came.
bool stopped();

// This process's environment without the variables named, with `extra` ("NAME=value") added.
std::vector<std::string> environmentWith(const std::vector<std::string>& without,
                                         const std::vector<std::string>& extra);

// Runs a step: `argv` in `folder`, its standard output and error into `output`. The exit
// status, 128 + the signal when it was killed, -1 when it could not start.
int runStep(const std::vector<std::string>& argv, const std::string& folder,
            const std::vector<std::string>& env, std::string& output);

// Runs the session's first program with standard error on `err_fd` (or this one's when -1),
// or, with `copy_fd`, on this one's and a copy on `copy_fd`; its exit status, as runStep's.
int runSession(const std::vector<std::string>& argv, const std::string& folder,
               const std::vector<std::string>& env, int err_fd, int copy_fd = -1);

}  // namespace launcher
