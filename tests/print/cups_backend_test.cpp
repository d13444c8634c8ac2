// The CUPS backend: a server that cannot be reached answers "no printer" within seconds, and a
// scheduler of the test's own receives jobs on its default queue (else its first) as PDF, with
// the document's name, and cancels them on AbortDoc.

#include <gtest/gtest.h>

#include <chrono>

#include "cups_client.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/print/print_result.h"
#include "platform/print/printer.h"
#include "private_cupsd.h"

namespace {

using print_test::ClosedPort;
using print_test::CupsClient;
using print_test::FindJob;
using print_test::JobOnServer;
using print_test::WaitForJob;

class CupsScheduler : public ::testing::Test {
protected:
    // Nothing runs until a test calls Start with the queues it wants. As a fixture member it
    // outlives the test body's locals, among them the printer DC.
    print_test::OwnScheduler m_scheduler;
};

// One page with one line of 12-point text; answers the job's id.
int PrintOnePage(gdi::HDC dc, const std::string& text) {
    base::Result<int32_t> job = print::StartDoc(dc, "DizadAza");
    EXPECT_TRUE(job.Ok());
    // A fatal gtest assertion needs a function returning void, so the failure is recorded above
    // and 0 is returned by hand.
    if (!job)
        return 0;
    gdi::LogFont description;
    // At 600 pixels an inch, 12 points are 12 * 600 / 72 = 100 pixels.
    description.lfHeight = -100;
    description.SetFaceName("Arial");
    gdi::HFONT font = gdi::CreateFontIndirect(description);
    EXPECT_TRUE(print::StartPage(dc).Ok());
    gdi::HFONT previous = gdi::SelectObject(dc, font);
    gdi::TextOut(dc, 600, 600, text);
    // The font is taken out of the DC before it is deleted below.
    gdi::SelectObject(dc, previous);
    EXPECT_TRUE(print::EndPage(dc).Ok());
    EXPECT_TRUE(print::EndDoc(dc).Ok());
    gdi::DeleteObject(font);
    return *job;
}

TEST(CupsBackend, AServerThatIsNotThereAnswersNoPrinterWithinSeconds) {
    // The client settings must stay in force while the printer is opened, so the object is named
    // and lives to the end of the test.
    CupsClient client("127.0.0.1:" + std::to_string(ClosedPort()));
    auto started = std::chrono::steady_clock::now();
    base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
    auto took = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(dc.Error(), print::kNoPrinter);
    EXPECT_LT(took, std::chrono::seconds(10));
}

TEST_F(CupsScheduler, TheDefaultQueueReceivesTheJobAsPdf) {
    // Start answers a reason when it could not bring up a scheduler; the test is then skipped, not
    // failed.
    if (std::optional<std::string> reason = m_scheduler.Start({{"alpha", false}, {"beta", true}}))
        GTEST_SKIP() << *reason;
    base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
    ASSERT_TRUE(dc.Ok()) << m_scheduler.Cupsd().ErrorLog();
    // The queue's A4 with quarter-inch margins.
    EXPECT_EQ(dc->PageWidth(), 4961 - 300);
    EXPECT_EQ(dc->PageHeight(), 7016 - 300);
    EXPECT_EQ(gdi::GetDeviceCaps(dc->Get(), gdi::PHYSICALOFFSETX), 150);
    EXPECT_EQ(gdi::GetDeviceCaps(dc->Get(), gdi::PHYSICALOFFSETY), 150);
    int job = PrintOnePage(dc->Get(), "Cross stitch sampler");
    std::optional<JobOnServer> done = WaitForJob(job, IPP_JSTATE_COMPLETED);
    ASSERT_TRUE(done) << m_scheduler.Cupsd().ErrorLog();
    // The wait may end on its time limit with the job in an earlier state, so the state is checked
    // again.
    EXPECT_EQ(done->state, IPP_JSTATE_COMPLETED) << m_scheduler.Cupsd().ErrorLog();
    EXPECT_EQ(done->destination, "beta");
    EXPECT_EQ(done->title, "DizadAza");
    EXPECT_EQ(print_test::PdfInfoField(m_scheduler.Cupsd().OutputOf("beta"), "Pages"), "1")
        << m_scheduler.Cupsd().ErrorLog();
    std::optional<std::string> text = print_test::PdfText(m_scheduler.Cupsd().OutputOf("beta"));
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("Cross stitch sampler"), std::string::npos) << *text;
    // The other queue must have no output file, which shows that the job went to the default
    // alone.
    EXPECT_FALSE(print_test::ReadWholeFile(m_scheduler.Cupsd().OutputOf("alpha")));
}

TEST_F(CupsScheduler, WithoutADefaultTheFirstQueueIsUsed) {
    // Neither queue is marked as default, so the order of the list decides.
    if (std::optional<std::string> reason = m_scheduler.Start({{"alpha", false}, {"beta", false}}))
        GTEST_SKIP() << *reason;
    base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
    ASSERT_TRUE(dc.Ok()) << m_scheduler.Cupsd().ErrorLog();
    int job = PrintOnePage(dc->Get(), "First queue");
    std::optional<JobOnServer> done = WaitForJob(job, IPP_JSTATE_COMPLETED);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->destination, "alpha");
}

TEST_F(CupsScheduler, AbortDocCancelsTheJobOnTheServer) {
    if (std::optional<std::string> reason = m_scheduler.Start({{"beta", true}}))
        GTEST_SKIP() << *reason;
    base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
    ASSERT_TRUE(dc.Ok()) << m_scheduler.Cupsd().ErrorLog();
    base::Result<int32_t> job = print::StartDoc(dc->Get(), "DizadAza");
    ASSERT_TRUE(job.Ok());
    // The job must be on the server as soon as StartDoc returns, before any page is drawn.
    std::optional<JobOnServer> waiting = FindJob(*job);
    ASSERT_TRUE(waiting);
    // Job states are ordered: values below cancelled belong to jobs that have not ended.
    EXPECT_LT(waiting->state, IPP_JSTATE_CANCELED);
    // The page is left open, so the abort comes in the middle of a page.
    ASSERT_TRUE(print::StartPage(dc->Get()).Ok());
    EXPECT_TRUE(print::AbortDoc(dc->Get()).Ok());
    std::optional<JobOnServer> cancelled = WaitForJob(*job, IPP_JSTATE_CANCELED);
    ASSERT_TRUE(cancelled);
    // Aborted and completed jobs have higher state values and would also end the wait, so the
    // exact state is compared.
    EXPECT_EQ(cancelled->state, IPP_JSTATE_CANCELED);
    EXPECT_FALSE(print_test::ReadWholeFile(m_scheduler.Cupsd().OutputOf("beta")));
}

} // namespace
