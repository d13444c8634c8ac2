/*
 * Starts a program with its own arguments, environment and redirected streams, then follows it
 * with waitpid until it ends. The system hands out an end status once, so it is stored in
 * m_status, which also marks the process as reaped: from then on its pid may belong to another
 * process and is left alone. RunToEnd joins start, bounded wait and clean-up for programs that
 * should finish by themselves.
 */
#include "tests/smoke/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "platform/base/hresult.h"

extern char** environ;

namespace smoke {

namespace {

// The "=" must follow directly: DISPLAY matches "DISPLAY=:0" but not "DISPLAY_MODE=1". The size
// test keeps that index inside the entry.
bool NamesVariable(const std::string& entry, const std::string& name) {
    return entry.size() > name.size() && entry.compare(0, name.size(), name) == 0 &&
           entry[name.size()] == '=';
}

// The test's environment without the variables that choose a display or would be set anew.
std::vector<std::string> ChildEnvironment(const ChildSetup& setup) {
    std::vector<std::string> dropped = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    // Without this a name given in the setup could stand twice in the list, and which value the
    // program sees would be uncertain.
    for (const auto& [name, value] : setup.environment)
        dropped.push_back(name);
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        bool keep = true;
        for (const std::string& name : dropped)
            keep = keep && !NamesVariable(variable, name);
        if (keep)
            variables.push_back(variable);
    }
    for (const auto& [name, value] : setup.environment)
        variables.push_back(name + "=" + value);
    return variables;
}

} // namespace

base::Result<ChildProcess> ChildProcess::Start(const ChildSetup& setup) {
    if (setup.arguments.empty())
        return base::Failure{base::E_FAIL};
    // argv and envp take writable pointers into these strings, so both lists are complete before
    // the pointers are taken and stay untouched until the spawn returns.
    std::vector<std::string> arguments = setup.arguments;
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = ChildEnvironment(setup);
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = setup.logFile.empty() ? "/dev/null" : setup.logFile;
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // The actions run in the order they were added: standard error copies standard output only
    // after that has been opened on the log.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return base::Failure{base::E_FAIL};
    return ChildProcess(pid);
}

ChildProcess::~ChildProcess() {
    // A moved-from object has pid 0, and kill(0, ...) would signal the test's whole process group.
    if (m_pid == 0 || m_status)
        return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
}

std::optional<int> ChildProcess::WaitForEnd(std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!m_status && m_pid != 0) {
        int status = 0;
        const pid_t ended = waitpid(m_pid, &status, WNOHANG);
        // WNOHANG gives 0 while the program runs. The deadline comes after this check, so a bound
        // of 0 still asks once; an interrupted call is simply tried again.
        if (ended == m_pid)
            m_status = status;
        else if (ended < 0 && errno != EINTR)
            m_status = -1; // not ours to wait for any more
        else if (std::chrono::steady_clock::now() >= deadline)
            break;
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return m_status;
}

bool ChildProcess::Running() {
    // This may reap the program, but the status is stored, so a later WaitForEnd still returns it.
    return !WaitForEnd(std::chrono::milliseconds(0));
}

base::Result<int> RunToEnd(const ChildSetup& setup, std::chrono::milliseconds bound) {
    base::Result<ChildProcess> child = ChildProcess::Start(setup);
    if (!child.Ok())
        return base::Failure{child.Error()};
    const std::optional<int> status = child->WaitForEnd(bound);
    // On a timeout, returning destroys child, which kills the program. A stored -1 fails WIFEXITED
    // as well.
    if (!status || !WIFEXITED(*status))
        return base::Failure{base::E_FAIL};
    return WEXITSTATUS(*status);
}

} // namespace smoke
