// Starting the built programs from a test as a user would: one way to spawn a program with an
// environment of its own and its standard streams in files, and one way to make the default
// installation. Header-only, so that every test folder can use it without linking anything.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace test_support {

// Starts `argv` (argv[0] the program's host path) in `folder` with exactly the environment
// `env` ("NAME=value" each), standard input from `in`, standard output and error into `out`
// and `err` (files made or emptied; "/dev/null" to drop one).
inline pid_t spawnProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                          const std::string& folder, const std::string& in, const std::string& out,
                          const std::string& err) {
    std::vector<std::string> argStrings = argv, envStrings = env;
    std::vector<char*> av, ev;
    for (std::string& s : argStrings) av.push_back(s.data());
    for (std::string& s : envStrings) ev.push_back(s.data());
    av.push_back(nullptr);
    ev.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, av[0], &actions, nullptr, av.data(), ev.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed) throw std::runtime_error("cannot start " + argv[0]);
    return pid;
}

// Waits for a spawned program: its exit code, or 1000 + the signal that killed it.
inline int waitProgram(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

// The shell command that makes the default installation with disk/make_install.sh on the
// drive folder `drive` (`args`: the display letter, and any options), without redirection.
inline std::string makeInstallCommand(const std::filesystem::path& drive, const std::string& args) {
    return "ZB_BUILD_DIR='" + std::string(ZB_BIN_DIR) + "/..' '" + ZB_SOURCE_DIR +
           "/disk/make_install.sh' '" + drive.string() + "' " + args;
}

}  // namespace test_support
