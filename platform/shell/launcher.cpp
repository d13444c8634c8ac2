/*
 * Builds a null-ended argument vector, spawns the program and leaves a detached thread to collect
 * its exit. Success means only that the program started, since its exit status is dropped.
 */
#include "platform/shell/launcher.h"

#include "platform/shell/shell_errors.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace shell {

base::Result<void> SpawnLauncher::Launch(const std::vector<std::string>& arguments,
                                         const std::string& workingFolder) {
    if (arguments.empty() || arguments[0].empty())
        return base::Failure{kOpenerFailed};
    // The pointers borrow the strings of arguments, which outlive the spawn call; the program gets
    // its own copy.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return base::Failure{kOpenerFailed};
    if (!workingFolder.empty() &&
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str()) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return base::Failure{kOpenerFailed};
    }
    pid_t child = 0;
    // posix_spawnp returns the error number itself and does not report through errno.
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return base::Failure{kOpenerFailed};
    // The opener may run for a while (it can wait for the browser): collect it off this thread.
    std::thread([child] {
        // child is captured by value because the thread outlives this call. A wait broken by a
        // signal is tried again.
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

} // namespace shell
