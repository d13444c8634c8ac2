#pragma once
// PrivateCupsd: a CUPS scheduler of the test's own, listening only on a socket in a scratch
// folder, with queues whose device is a file there: each job's document lands in the file as it
// was sent. The queues' sheet is A4 with quarter-inch margins. Stopped (and its folder removed)
// when it goes.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <sys/types.h>

#include "test_files.h"

namespace print_test {

class PrivateCupsd {
public:
    struct Queue {
        std::string name;
        bool isDefault = false;
    };
    // The running scheduler, or why it could not run (for the test's skip message).
    static std::variant<std::unique_ptr<PrivateCupsd>, std::string> Start(const std::vector<Queue>& queues);
    ~PrivateCupsd();
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // What CUPS_SERVER is set to for the scheduler.
    const std::string& Socket() const { return m_socket; }
    // The file a queue writes its jobs to.
    std::string OutputOf(const std::string& queue) const { return m_folder / ("out/" + queue + ".pdf"); }
    std::string ErrorLog() const;

private:
    PrivateCupsd() = default;

    ScratchFolder m_folder;
    std::string m_socket;
    pid_t m_pid = 0;
};

} // namespace print_test
