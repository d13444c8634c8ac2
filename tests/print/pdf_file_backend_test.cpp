// The PDF-file backend, chosen when KAVRO_PRINT_FILE names a file: jobs read back with poppler's
// pdfinfo and pdftotext, and jobs that do not finish leave the earlier file alone.

#include <gtest/gtest.h>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/print/print_result.h"
#include "platform/print/printer.h"
#include "support/print/recording_printer.h"
#include "test_files.h"

namespace {

using print_test::PdfInfoField;
using print_test::PdfText;

// The members build on one another in this order: the folder is made, the path is formed inside
// it, and the variable is set to that path before a test body opens a printer. They go in reverse,
// so the variable is put back before the folder is removed.
class PdfFileBackend : public ::testing::Test {
protected:
    print_test::ScratchFolder m_folder;
    std::string m_path = m_folder / "out.pdf";
    print_test::ScopedEnvironment m_file{"KAVRO_PRINT_FILE", m_path};

    // Prints one page per text, each at one inch from the top left in 12-point Arial.
    static void PrintPages(gdi::HDC dc, const std::vector<std::string>& pages) {
        gdi::LogFont description;
        // At 600 pixels per inch, 12 points are 12 / 72 * 600 = 100 pixels. The minus sign asks
        // for the height of the characters rather than of the whole cell.
        description.lfHeight = -100;
        description.SetFaceName("Arial");
        gdi::HFONT font = gdi::CreateFontIndirect(description);
        // A failed ASSERT_TRUE returns from this helper only; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(print::StartDoc(dc, "DizadAza").Ok());
        for (const std::string& text : pages) {
            ASSERT_TRUE(print::StartPage(dc).Ok());
            gdi::HFONT previous = gdi::SelectObject(dc, font);
            gdi::SetBkMode(dc, gdi::TRANSPARENT);
            ASSERT_TRUE(gdi::TextOut(dc, 600, 600, text));
            // The font is taken out of the context again, so that it is no longer selected when it
            // is deleted after the job.
            gdi::SelectObject(dc, previous);
            ASSERT_TRUE(print::EndPage(dc).Ok());
        }
        ASSERT_TRUE(print::EndDoc(dc).Ok());
        gdi::DeleteObject(font);
    }
};

// The second text is split after \x80 because a hexadecimal escape takes in every hex digit that
// follows it, and the 5 would become part of the number.
TEST_F(PdfFileBackend, EachPageCarriesItsTextUnderTheJobsTitle) {
    base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
    ASSERT_TRUE(dc.Ok());
    // A4 at 600 pixels per inch: 210 / 25.4 * 600 = 4960.6 and 297 / 25.4 * 600 = 7015.7, both
    // rounded to the nearest pixel. With no margins the printable page is the whole sheet, hence
    // the offset of 0 below.
    EXPECT_EQ(dc->PageWidth(), 4961);
    EXPECT_EQ(dc->PageHeight(), 7016);
    EXPECT_EQ(gdi::GetDeviceCaps(dc->Get(), gdi::PHYSICALOFFSETX), 0);
    // Windows-1252 bytes come back as their characters.
    PrintPages(dc->Get(), {"Needle and thread", "Caf\xE9 \x80"
                                                "5 \x93quoted\x94"});
    EXPECT_EQ(PdfInfoField(m_path, "Pages"), "2");
    EXPECT_EQ(PdfInfoField(m_path, "Title"), "DizadAza");
    // The size follows from the whole pixels, not from the millimetres: 4961 * 72 / 600 = 595.32
    // and 7016 * 72 / 600 = 841.92 points.
    EXPECT_EQ(PdfInfoField(m_path, "Page size"), "595.32 x 841.92 pts (A4)");
    std::optional<std::string> text = PdfText(m_path);
    ASSERT_TRUE(text);
    size_t first = text->find("Needle and thread");
    // pdftotext puts a form feed after a page, so finding it between the two texts shows that they
    // are on separate pages and in order.
    size_t pageBreak = text->find('\f');
    size_t second = text->find("Café €5 “quoted”");
    EXPECT_NE(first, std::string::npos) << *text;
    EXPECT_NE(second, std::string::npos) << *text;
    EXPECT_LT(first, pageBreak);
    EXPECT_LT(pageBreak, second);
    // The job was written under a name of its own and then took the file's name.
    EXPECT_EQ(print_test::FolderEntries(m_folder.Path()), std::vector<std::string>{"out.pdf"});
}

TEST_F(PdfFileBackend, FramesAreEmbeddedWithoutSmoothing) {
    base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
    ASSERT_TRUE(dc.Ok());
    gdi::HDC frame = gdi::CreateCompatibleDC(gdi::HDC());
    gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(frame, 8, 8);
    gdi::HBITMAP previous = gdi::SelectObject(frame, bitmap);
    ASSERT_TRUE(print::StartDoc(dc->Get(), "DizadAza").Ok());
    ASSERT_TRUE(print::StartPage(dc->Get()).Ok());
    gdi::SetStretchBltMode(dc->Get(), gdi::COLORONCOLOR);
    EXPECT_TRUE(gdi::StretchBlt(dc->Get(), 100, 100, 800, 800, frame, 0, 0, 8, 8, gdi::SRCCOPY));
    EXPECT_TRUE(print::TransparentStretchBlt(dc->Get(), 1000, 100, 800, 800, frame, 0, 0, 8, 8, 0xFF00FF));
    // The page is still open here; EndDoc has to end it before the file can be read.
    ASSERT_TRUE(print::EndDoc(dc->Get()).Ok());
    std::optional<std::string> pdf = print_test::ReadWholeFile(m_path);
    ASSERT_TRUE(pdf);
    EXPECT_NE(pdf->find("/Subtype /Image"), std::string::npos);
    EXPECT_EQ(pdf->find("/Interpolate true"), std::string::npos);
    gdi::SelectObject(frame, previous);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDC(frame);
}

TEST_F(PdfFileBackend, UnfinishedJobsLeaveTheEarlierFileAsItWas) {
    base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
    ASSERT_TRUE(dc.Ok());
    PrintPages(dc->Get(), {"Kept"});
    std::optional<std::string> kept = print_test::ReadWholeFile(m_path);
    ASSERT_TRUE(kept);

    ASSERT_TRUE(print::StartDoc(dc->Get(), "DizadAza").Ok());
    ASSERT_TRUE(print::StartPage(dc->Get()).Ok());
    EXPECT_TRUE(print::AbortDoc(dc->Get()).Ok());
    EXPECT_EQ(print_test::ReadWholeFile(m_path), kept);

    // A document without pages prints nothing.
    ASSERT_TRUE(print::StartDoc(dc->Get(), "DizadAza").Ok());
    EXPECT_TRUE(print::EndDoc(dc->Get()).Ok());
    EXPECT_EQ(print_test::ReadWholeFile(m_path), kept);

    // Releasing the printer in the middle of a job aborts it.
    ASSERT_TRUE(print::StartDoc(dc->Get(), "DizadAza").Ok());
    ASSERT_TRUE(print::StartPage(dc->Get()).Ok());
    dc->Reset();
    EXPECT_EQ(print_test::ReadWholeFile(m_path), kept);
    // The folder is listed last, so a working file left behind by any of the three unfinished jobs
    // would show up beside out.pdf.
    EXPECT_EQ(print_test::FolderEntries(m_folder.Path()), std::vector<std::string>{"out.pdf"});
}

TEST_F(PdfFileBackend, AFileThatCannotBeMadeFailsStartDoc) {
    // This replaces the fixture's value for the length of the test. The folder "missing" does not
    // exist, so no file can be created at that path.
    print_test::ScopedEnvironment file("KAVRO_PRINT_FILE", m_folder / "missing/out.pdf");
    base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
    ASSERT_TRUE(dc.Ok());
    // Opening the printer does not report the bad path; the error comes with the job.
    EXPECT_EQ(print::StartDoc(dc->Get(), "DizadAza").Error(), print::kOutputFailed);
    // The failed StartDoc left no job open, so there is nothing to end.
    EXPECT_EQ(print::EndDoc(dc->Get()).Error(), print::kJobOutOfOrder);
}

TEST_F(PdfFileBackend, ABackendPutInForceComesFirst) {
    print_support::RecordingPrinter printer(print::MediumFromHundredthsOfMm({21590, 27940, 0, 0, 0, 0}));
    {
        print::ScopedPrintBackend backend(printer);
        base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
        ASSERT_TRUE(dc.Ok());
        // The width tells which backend answered: 215.9 / 25.4 * 600 = 5100 for this medium,
        // against 4961 for the file backend's A4.
        EXPECT_EQ(dc->PageWidth(), 5100);
    }
    // The context was declared after the backend, so it went first at the end of the block and its
    // release still reached the recording printer.
    EXPECT_EQ(printer.Log(), (std::vector<std::string>{"open", "release"}));
    base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
    ASSERT_TRUE(dc.Ok());
    EXPECT_EQ(dc->PageWidth(), 4961);
}

} // namespace
