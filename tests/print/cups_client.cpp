/*
 * Points the CUPS client library at a server chosen by a test and reads back the jobs that server
 * holds. A private scheduler is started first, and only then are the client settings made for its
 * socket. Job lookups go through a fresh listing on a connection of their own, and waiting repeats
 * that lookup until the job is far enough along or time runs out.
 */
#include "cups_client.h"

#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <variant>

#include <cups/cups.h>

namespace print_test {

int ClosedPort() {
    int descriptor = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still zero here, so the system picks a free one, and getsockname reads it back.
    bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    close(descriptor);
    return ntohs(address.sin_port);
}

// The folder must be declared before the HOME setting that uses its path. LPDEST and PRINTER are
// cleared because CUPS would take a default queue from them.
CupsClient::CupsClient(const std::string& server)
    : m_server("CUPS_SERVER", server), m_home("HOME", m_folder.Path()), m_lpdest("LPDEST", std::nullopt),
      m_printer("PRINTER", std::nullopt), m_file("KAVRO_PRINT_FILE", std::nullopt) {}

std::optional<std::string> OwnScheduler::Start(const std::vector<PrivateCupsd::Queue>& queues) {
    auto started = PrivateCupsd::Start(queues);
    if (auto* reason = std::get_if<std::string>(&started))
        return *reason;
    m_cupsd = std::move(std::get<std::unique_ptr<PrivateCupsd>>(started));
    m_client.emplace(m_cupsd->Socket());
    return std::nullopt;
}

std::vector<JobOnServer> JobsOnServer() {
    // Drops the server name the library remembers, so cupsServer() looks at the current settings
    // again.
    cupsSetServer(nullptr);
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                5000, nullptr);
    if (!http)
        return {};
    cups_job_t* jobs = nullptr;
    // A failed query gives -1, and the loop then adds nothing.
    int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    std::vector<JobOnServer> found;
    for (int i = 0; i < count; ++i)
        found.push_back(JobOnServer{jobs[i].id, jobs[i].dest, jobs[i].title, jobs[i].state});
    cupsFreeJobs(count, jobs);
    httpClose(http);
    return found;
}

std::optional<JobOnServer> FindJob(int id) {
    for (const JobOnServer& job : JobsOnServer())
        if (job.id == id)
            return job;
    return std::nullopt;
}

std::optional<JobOnServer> WaitForJob(int id, ipp_jstate_t atLeast) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::optional<JobOnServer> job;
    while (std::chrono::steady_clock::now() < deadline) {
        job = FindJob(id);
        if (job && job->state >= atLeast)
            return job;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // On timeout this is the last sighting, possibly empty or short of the wanted state.
    return job;
}

} // namespace print_test
