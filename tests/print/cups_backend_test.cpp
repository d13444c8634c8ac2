// The CUPS backend: a server that cannot be reached answers "no printer" within seconds, and a
// scheduler of the test's own receives jobs on its default queue (else its first) as PDF, with
// the document's name, and cancels them on AbortDoc.

#include <gtest/gtest.h>

#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <cups/cups.h>

#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/print/print_result.h"
#include "platform/print/printer.h"
#include "private_cupsd.h"

namespace {

using print_test::PrivateCupsd;
using print_test::ScopedEnvironment;

// A loopback port that nothing listens on.
int ClosedPort() {
    int descriptor = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    close(descriptor);
    return ntohs(address.sin_port);
}

// The environment of a CUPS client that sees only the given server: no file backend, no default
// printer of the user's own.
class CupsClient {
public:
    explicit CupsClient(const std::string& server)
        : m_server("CUPS_SERVER", server), m_home("HOME", m_folder.Path()), m_lpdest("LPDEST", std::nullopt),
          m_printer("PRINTER", std::nullopt), m_file("KAVRO_PRINT_FILE", std::nullopt) {}

private:
    print_test::ScratchFolder m_folder;
    ScopedEnvironment m_server, m_home, m_lpdest, m_printer, m_file;
};

struct JobOnServer {
    int id = 0;
    std::string destination;
    std::string title;
    ipp_jstate_t state = IPP_JSTATE_PENDING;
};

std::optional<JobOnServer> FindJob(int id) {
    cupsSetServer(nullptr);
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_IF_REQUESTED, 1,
                                5000, nullptr);
    if (!http)
        return std::nullopt;
    cups_job_t* jobs = nullptr;
    int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    std::optional<JobOnServer> found;
    for (int i = 0; i < count; ++i)
        if (jobs[i].id == id)
            found = JobOnServer{jobs[i].id, jobs[i].dest, jobs[i].title, jobs[i].state};
    cupsFreeJobs(count, jobs);
    httpClose(http);
    return found;
}

// Waits, within a generous bound, until the job reaches a state at or past the one asked for.
std::optional<JobOnServer> WaitForJob(int id, ipp_jstate_t atLeast) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::optional<JobOnServer> job;
    while (std::chrono::steady_clock::now() < deadline) {
        job = FindJob(id);
        if (job && job->state >= atLeast)
            return job;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return job;
}

// A scheduler of the test's own with a client that sees only it.
class CupsScheduler : public ::testing::Test {
protected:
    // Nothing when the scheduler runs, else why it cannot (the test is then skipped).
    std::optional<std::string> Start(const std::vector<PrivateCupsd::Queue>& queues) {
        auto started = PrivateCupsd::Start(queues);
        if (auto* reason = std::get_if<std::string>(&started))
            return *reason;
        m_cupsd = std::move(std::get<std::unique_ptr<PrivateCupsd>>(started));
        m_client.emplace(m_cupsd->Socket());
        return std::nullopt;
    }

    std::unique_ptr<PrivateCupsd> m_cupsd;
    std::optional<CupsClient> m_client;
};

// One page with one line of 12-point text; answers the job's id.
int PrintOnePage(gdi::HDC dc, const std::string& text) {
    base::Result<int32_t> job = print::StartDoc(dc, "DizadAza");
    EXPECT_TRUE(job.Ok());
    if (!job)
        return 0;
    gdi::LogFont description;
    description.lfHeight = -100;
    description.SetFaceName("Arial");
    gdi::HFONT font = gdi::CreateFontIndirect(description);
    EXPECT_TRUE(print::StartPage(dc).Ok());
    gdi::HFONT previous = gdi::SelectObject(dc, font);
    gdi::TextOut(dc, 600, 600, text);
    gdi::SelectObject(dc, previous);
    EXPECT_TRUE(print::EndPage(dc).Ok());
    EXPECT_TRUE(print::EndDoc(dc).Ok());
    gdi::DeleteObject(font);
    return *job;
}

TEST(CupsBackend, AServerThatIsNotThereAnswersNoPrinterWithinSeconds) {
    CupsClient client("127.0.0.1:" + std::to_string(ClosedPort()));
    auto started = std::chrono::steady_clock::now();
    base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(dc.Error(), print::kNoPrinter);
    EXPECT_LT(took, std::chrono::seconds(10));
}

TEST_F(CupsScheduler, TheDefaultQueueReceivesTheJobAsPdf) {
    if (std::optional<std::string> reason = Start({{"alpha", false}, {"beta", true}}))
        GTEST_SKIP() << *reason;
    base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
    ASSERT_TRUE(dc.Ok()) << m_cupsd->ErrorLog();
    // The queue's A4 with quarter-inch margins.
    EXPECT_EQ(dc->PageWidth(), 4961 - 300);
    EXPECT_EQ(dc->PageHeight(), 7016 - 300);
    EXPECT_EQ(gdi::GetDeviceCaps(dc->Get(), gdi::PHYSICALOFFSETX), 150);
    EXPECT_EQ(gdi::GetDeviceCaps(dc->Get(), gdi::PHYSICALOFFSETY), 150);
    int job = PrintOnePage(dc->Get(), "Cross stitch sampler");
    std::optional<JobOnServer> done = WaitForJob(job, IPP_JSTATE_COMPLETED);
    ASSERT_TRUE(done) << m_cupsd->ErrorLog();
    EXPECT_EQ(done->state, IPP_JSTATE_COMPLETED) << m_cupsd->ErrorLog();
    EXPECT_EQ(done->destination, "beta");
    EXPECT_EQ(done->title, "DizadAza");
    EXPECT_EQ(print_test::PdfInfoField(m_cupsd->OutputOf("beta"), "Pages"), "1") << m_cupsd->ErrorLog();
    std::optional<std::string> text = print_test::PdfText(m_cupsd->OutputOf("beta"));
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("Cross stitch sampler"), std::string::npos) << *text;
    EXPECT_FALSE(print_test::ReadWholeFile(m_cupsd->OutputOf("alpha")));
}

TEST_F(CupsScheduler, WithoutADefaultTheFirstQueueIsUsed) {
    if (std::optional<std::string> reason = Start({{"alpha", false}, {"beta", false}}))
        GTEST_SKIP() << *reason;
    base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
    ASSERT_TRUE(dc.Ok()) << m_cupsd->ErrorLog();
    int job = PrintOnePage(dc->Get(), "First queue");
    std::optional<JobOnServer> done = WaitForJob(job, IPP_JSTATE_COMPLETED);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->destination, "alpha");
}

TEST_F(CupsScheduler, AbortDocCancelsTheJobOnTheServer) {
    if (std::optional<std::string> reason = Start({{"beta", true}}))
        GTEST_SKIP() << *reason;
    base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
    ASSERT_TRUE(dc.Ok()) << m_cupsd->ErrorLog();
    base::Result<int32_t> job = print::StartDoc(dc->Get(), "DizadAza");
    ASSERT_TRUE(job.Ok());
    std::optional<JobOnServer> waiting = FindJob(*job);
    ASSERT_TRUE(waiting);
    EXPECT_LT(waiting->state, IPP_JSTATE_CANCELED);
    ASSERT_TRUE(print::StartPage(dc->Get()).Ok());
    EXPECT_TRUE(print::AbortDoc(dc->Get()).Ok());
    std::optional<JobOnServer> cancelled = WaitForJob(*job, IPP_JSTATE_CANCELED);
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->state, IPP_JSTATE_CANCELED);
    EXPECT_FALSE(print_test::ReadWholeFile(m_cupsd->OutputOf("beta")));
}

} // namespace
