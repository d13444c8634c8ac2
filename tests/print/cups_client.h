#pragma once
// The client side of the CUPS tests: an environment in which the process sees one server only,
// a loopback port nothing listens on, and the jobs a server holds.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <cups/ipp.h>

#include "private_cupsd.h"
#include "test_files.h"

namespace print_test {

// A loopback port that nothing listens on.
int ClosedPort();

// The environment of a CUPS client that sees only the given server: no file backend, no default
// printer of the user's own. Put back when this goes.
class CupsClient {
public:
    explicit CupsClient(const std::string& server);

private:
    ScratchFolder m_folder;
    ScopedEnvironment m_server, m_home, m_lpdest, m_printer, m_file;
};

// A scheduler of the test's own with a client that sees only it.
class OwnScheduler {
public:
    // Nothing when the scheduler runs, else why it cannot (the test is then skipped with it).
    std::optional<std::string> Start(const std::vector<PrivateCupsd::Queue>& queues);
    PrivateCupsd& Cupsd() { return *m_cupsd; }

private:
    std::unique_ptr<PrivateCupsd> m_cupsd;
    std::optional<CupsClient> m_client;
};

struct JobOnServer {
    int id = 0;
    std::string destination;
    std::string title;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

// Every job the server in the environment holds, finished ones included; empty when it cannot
// be reached.
std::vector<JobOnServer> JobsOnServer();
std::optional<JobOnServer> FindJob(int id);
// Waits, within a generous bound, until the job reaches a state at or past the one asked for.
std::optional<JobOnServer> WaitForJob(int id, ipp_jstate_t atLeast);

} // namespace print_test
