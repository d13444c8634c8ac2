#pragma once
// Programs the smoke test starts: the program under test, the disc builder drawing one picture,
// and xdotool. Each runs with the test's environment, less the display variables, plus the
// variables given; its output goes to a log file or nowhere. Waits are bounded by time.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/result.h"

namespace smoke {

struct ChildSetup {
    std::vector<std::string> arguments; // the program first, found on PATH
    std::vector<std::pair<std::string, std::string>> environment;
    // Standard output and error are appended to this file; empty: they are dropped.
    std::string logFile;
};

// A started program. The destructor kills it (SIGKILL) if it still runs, and reaps it.
class ChildProcess {
public:
    // E_FAIL when the program cannot be started.
    [[nodiscard]] static base::Result<ChildProcess> Start(const ChildSetup& setup);
    ChildProcess(ChildProcess&& other) noexcept
        : m_pid(std::exchange(other.m_pid, 0)), m_status(other.m_status) {}
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ~ChildProcess();

    // The wait status once the program has ended, nullopt while it still runs after `bound`.
    std::optional<int> WaitForEnd(std::chrono::milliseconds bound);
    bool Running();

private:
    explicit ChildProcess(pid_t pid) : m_pid(pid) {}
    pid_t m_pid = 0;
    std::optional<int> m_status;
};

// Runs a program to its end within `bound`; its exit status, or E_FAIL when it cannot be
// started, is killed by a signal or does not end in time.
[[nodiscard]] base::Result<int> RunToEnd(const ChildSetup& setup, std::chrono::milliseconds bound);

} // namespace smoke
