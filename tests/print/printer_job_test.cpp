// Printer contexts and job calls on the recording backend: the medium's capabilities, the job's
// order, drawing only on open pages, failures that end a job exactly once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"
#include "platform/print/print_result.h"
#include "platform/print/printer.h"
#include "support/print/recording_printer.h"

namespace {

using Lines = std::vector<std::string>;

// US Letter with quarter-inch margins: 5100 x 6600 pixels, 150 of margin all round.
print::Medium LetterWithMargins() {
    // The sizes are in hundredths of a millimetre, 2540 to the inch: 21590 * 600 / 2540 = 5100 and
    // 635 * 600 / 2540 = 150.
    return print::MediumFromHundredthsOfMm({21590, 27940, 635, 635, 635, 635});
}

// The printer is declared before the backend that refers to it, so it outlives the time in which
// the backend is in force. Tests that read m_printer.Log() while their context is still alive see
// no "release" line; those that expect one reset the context first.
class PrinterJob : public ::testing::Test {
protected:
    print_support::RecordingPrinter m_printer{LetterWithMargins()};
    print::ScopedPrintBackend m_backend{m_printer};

    // ASSERT_TRUE needs a function that returns void, so a failure is recorded with EXPECT_TRUE
    // and the caller gets an empty context, which tests as false.
    print::PrinterDC Open() {
        base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
        EXPECT_TRUE(dc.Ok());
        return dc.Ok() ? std::move(*dc) : print::PrinterDC();
    }
    static void Fill(gdi::HDC dc, const gdi::Rect& rect) {
        gdi::FillRect(dc, rect, gdi::HBRUSH(gdi::GetStockObject(gdi::BLACK_BRUSH).value));
    }
};

// The six input numbers are width, height and the left, top, right and bottom margins; the
// expected ones are the sheet, the offset of the printable area and its size. In the uneven case
// the margins become 80, 99, 118 and 300 pixels, so 4961 - 80 - 118 = 4763 and 7016 - 99 - 300 =
// 6617. In the case that leaves nothing, the side margins add up to 22000 on a sheet 21000 wide.
TEST(PrinterMedium, SizesInPrinterPixels) {
    struct Case {
        const char* name;
        print::MediumInHundredthsOfMm size;
        print::Medium expected;
    } cases[] = {
        {"letter, quarter-inch margins",
         {21590, 27940, 635, 635, 635, 635},
         {5100, 6600, 150, 150, 4800, 6300}},
        {"A4 with uneven margins", {21000, 29700, 340, 420, 500, 1270}, {4961, 7016, 80, 99, 4763, 6617}},
        {"margins that leave nothing are dropped",
         {21000, 29700, 11000, 0, 11000, 0},
         {4961, 7016, 0, 0, 4961, 7016}},
        {"negative margins are dropped", {21000, 29700, -10, 0, 0, 0}, {4961, 7016, 0, 0, 4961, 7016}},
        {"no size is A4", {0, 0, 0, 0, 0, 0}, {4961, 7016, 0, 0, 4961, 7016}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // One unusable margin drops the other margins with it, and the whole sheet becomes
        // printable, rather than the one value being corrected.
        EXPECT_EQ(print::MediumFromHundredthsOfMm(row.size), row.expected);
    }
}

TEST_F(PrinterJob, ContextReportsThePrintableAreaAndTheSheet) {
    print::PrinterDC dc = Open();
    ASSERT_TRUE(dc);
    // The context's page is the printable area: 5100 - 2 * 150 = 4800 and 6600 - 2 * 150 = 6300.
    // The table below tells it apart from the sheet, which the PHYSICAL values describe.
    EXPECT_EQ(dc.PageWidth(), 4800);
    EXPECT_EQ(dc.PageHeight(), 6300);
    struct Cap {
        int32_t index;
        int32_t value;
    } caps[] = {{gdi::TECHNOLOGY, gdi::DT_RASPRINTER},
                {gdi::HORZRES, 4800},
                {gdi::VERTRES, 6300},
                {gdi::LOGPIXELSX, 600},
                {gdi::LOGPIXELSY, 600},
                {gdi::PHYSICALWIDTH, 5100},
                {gdi::PHYSICALHEIGHT, 6600},
                {gdi::PHYSICALOFFSETX, 150},
                {gdi::PHYSICALOFFSETY, 150},
                {gdi::BITSPIXEL, 24}};
    for (const Cap& cap : caps) {
        SCOPED_TRACE(cap.index);
        EXPECT_EQ(gdi::GetDeviceCaps(dc.Get(), cap.index), cap.value);
    }
}

// Coordinates count from the corner of the printable area, not of the sheet. The second fill
// therefore ends at 4800, 6300 in the log, although it asked for 5000, 7000.
TEST_F(PrinterJob, JobCallsAndDrawingComeInOrder) {
    print::PrinterDC dc = Open();
    base::Result<int32_t> job = print::StartDoc(dc.Get(), "DizadAza");
    ASSERT_TRUE(job.Ok());
    EXPECT_EQ(*job, 1);
    ASSERT_TRUE(print::StartPage(dc.Get()).Ok());
    Fill(dc.Get(), gdi::Rect{10, 20, 30, 40});
    ASSERT_TRUE(print::EndPage(dc.Get()).Ok());
    ASSERT_TRUE(print::StartPage(dc.Get()).Ok());
    // Drawing is clipped to the printable area.
    Fill(dc.Get(), gdi::Rect{4790, 6290, 5000, 7000});
    ASSERT_TRUE(print::EndPage(dc.Get()).Ok());
    ASSERT_TRUE(print::EndDoc(dc.Get()).Ok());
    // A second job on the same context.
    job = print::StartDoc(dc.Get(), "DizadAza");
    ASSERT_TRUE(job.Ok());
    // Job numbers go on counting across the jobs of one context. This second job has no pages, and
    // the backend still sees its start and its end.
    EXPECT_EQ(*job, 2);
    ASSERT_TRUE(print::EndDoc(dc.Get()).Ok());
    // The context is released before the log is read, so that "release" is its last line.
    dc.Reset();
    EXPECT_EQ(m_printer.Log(),
              (Lines{"open", "startdoc \"DizadAza\" job 1", "startpage 1", "fill 10,20,30,40 #000000 rop F0",
                     "endpage 1", "startpage 2", "fill 4790,6290,4800,6300 #000000 rop F0", "endpage 2",
                     "enddoc", "startdoc \"DizadAza\" job 2", "enddoc", "release"}));
}

// The three fills fall before the document, between StartDoc and the first page, and after the
// page has ended. None of them may leave a line in the log, and none makes the next job call fail.
TEST_F(PrinterJob, DrawingOutsideAPageIsDropped) {
    print::PrinterDC dc = Open();
    Fill(dc.Get(), gdi::Rect{0, 0, 5, 5});
    ASSERT_TRUE(print::StartDoc(dc.Get(), "DizadAza").Ok());
    Fill(dc.Get(), gdi::Rect{0, 0, 5, 5});
    ASSERT_TRUE(print::StartPage(dc.Get()).Ok());
    ASSERT_TRUE(print::EndPage(dc.Get()).Ok());
    Fill(dc.Get(), gdi::Rect{0, 0, 5, 5});
    // SetPixel reports the dropped pixel through its result, where the fills above are checked by
    // the log alone.
    EXPECT_EQ(gdi::SetPixel(dc.Get(), 1, 1, 0x0000FF), gdi::CLR_INVALID);
    ASSERT_TRUE(print::EndDoc(dc.Get()).Ok());
    EXPECT_EQ(m_printer.Log(),
              (Lines{"open", "startdoc \"DizadAza\" job 1", "startpage 1", "endpage 1", "enddoc"}));
}

// The log at the end is half of the test: a refused call must not reach the backend, so it holds
// the lines of the accepted calls alone.
TEST_F(PrinterJob, CallsOutOfOrderAreRefusedAndChangeNothing) {
    print::PrinterDC dc = Open();
    EXPECT_EQ(print::StartPage(dc.Get()).Error(), print::kJobOutOfOrder);
    EXPECT_EQ(print::EndPage(dc.Get()).Error(), print::kJobOutOfOrder);
    EXPECT_EQ(print::EndDoc(dc.Get()).Error(), print::kJobOutOfOrder);
    EXPECT_EQ(print::AbortDoc(dc.Get()).Error(), print::kJobOutOfOrder);
    ASSERT_TRUE(print::StartDoc(dc.Get(), "DizadAza").Ok());
    // The refused second StartDoc leaves the first document open, as the accepted StartPage below
    // shows.
    EXPECT_EQ(print::StartDoc(dc.Get(), "Other").Error(), print::kJobOutOfOrder);
    EXPECT_EQ(print::EndPage(dc.Get()).Error(), print::kJobOutOfOrder);
    ASSERT_TRUE(print::StartPage(dc.Get()).Ok());
    EXPECT_EQ(print::StartPage(dc.Get()).Error(), print::kJobOutOfOrder);
    // EndDoc ends the open page first, so what was drawn on it is kept.
    ASSERT_TRUE(print::EndDoc(dc.Get()).Ok());
    EXPECT_EQ(m_printer.Log(),
              (Lines{"open", "startdoc \"DizadAza\" job 1", "startpage 1", "endpage 1", "enddoc"}));
}

// Each script runs on an open context and may leave its document open; the loop then releases the
// context. The expected log shows one ending for a document that started, be it "enddoc", "enddoc
// failed" or "abortdoc", and none for one that did not.
TEST_F(PrinterJob, EveryWayOutEndsTheJobOnce) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to this plain function pointer and get what
        // they need as arguments. An ASSERT_TRUE that fails inside one returns from the script
        // only, and the loop still compares the log.
        void (*script)(print_support::RecordingPrinter& printer, gdi::HDC dc);
        Lines expected;
    } cases[] = {
        {"a failed StartDoc starts nothing to end",
         [](print_support::RecordingPrinter& printer, gdi::HDC dc) {
             printer.FailStartDoc(print::kJobRefused);
             EXPECT_EQ(print::StartDoc(dc, "DizadAza").Error(), print::kJobRefused);
             // With no document open the abort is refused, and the log goes straight from the
             // failed start to the release.
             EXPECT_EQ(print::AbortDoc(dc).Error(), print::kJobOutOfOrder);
         },
         {"open", "startdoc \"DizadAza\" failed", "release"}},
        {"a failed StartPage leaves the document for the caller to end",
         [](print_support::RecordingPrinter& printer, gdi::HDC dc) {
             // The 2 is the page that fails: page 1 starts and ends normally first.
             printer.FailStartPage(2, print::kOutputFailed);
             ASSERT_TRUE(print::StartDoc(dc, "DizadAza").Ok());
             ASSERT_TRUE(print::StartPage(dc).Ok());
             ASSERT_TRUE(print::EndPage(dc).Ok());
             EXPECT_EQ(print::StartPage(dc).Error(), print::kOutputFailed);
             // The failed page did not close the document, so the abort is accepted; the release
             // that follows must not abort it again.
             EXPECT_TRUE(print::AbortDoc(dc).Ok());
         },
         {"open", "startdoc \"DizadAza\" job 1", "startpage 1", "endpage 1", "startpage 2 failed", "abortdoc",
          "release"}},
        {"releasing the context aborts an open document",
         [](print_support::RecordingPrinter&, gdi::HDC dc) {
             ASSERT_TRUE(print::StartDoc(dc, "DizadAza").Ok());
             ASSERT_TRUE(print::StartPage(dc).Ok());
         },
         {"open", "startdoc \"DizadAza\" job 1", "startpage 1", "abortdoc", "release"}},
        {"a failed EndDoc still ends the document",
         [](print_support::RecordingPrinter& printer, gdi::HDC dc) {
             printer.FailEndDoc(print::kJobRefused);
             ASSERT_TRUE(print::StartDoc(dc, "DizadAza").Ok());
             EXPECT_EQ(print::EndDoc(dc).Error(), print::kJobRefused);
             // The document counts as ended although its end failed, so a second attempt is out of
             // order, and releasing the context adds no "abortdoc".
             EXPECT_EQ(print::EndDoc(dc).Error(), print::kJobOutOfOrder);
         },
         {"open", "startdoc \"DizadAza\" job 1", "enddoc failed", "release"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A fresh printer for every row, put in force over the fixture's own, starts with an empty
        // log and job number 1. Lines from an earlier row cannot mix in.
        print_support::RecordingPrinter printer(LetterWithMargins());
        print::ScopedPrintBackend backend(printer);
        base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
        ASSERT_TRUE(dc.Ok());
        row.script(printer, dc->Get());
        // The release has to come before the comparison, since what it does to an open document is
        // part of the expected log.
        dc->Reset();
        EXPECT_EQ(printer.Log(), row.expected);
    }
}

TEST_F(PrinterJob, NoPrinterIsAnErrorValue) {
    m_printer.FailOpen(print::kNoPrinter);
    base::Result<print::PrinterDC> dc = print::OpenDefaultPrinter();
    EXPECT_EQ(dc.Error(), print::kNoPrinter);
}

// What kind of context it is gets checked before the order of calls: the memory context has no job
// either, yet the error is kNotPrinter and not kJobOutOfOrder. The null handle gets the same
// answer.
TEST_F(PrinterJob, JobCallsOnOtherContextsAreRefused) {
    gdi::HDC memory = gdi::CreateCompatibleDC(gdi::HDC());
    EXPECT_EQ(print::StartDoc(memory, "DizadAza").Error(), print::kNotPrinter);
    EXPECT_EQ(print::StartPage(memory).Error(), print::kNotPrinter);
    EXPECT_EQ(print::EndPage(memory).Error(), print::kNotPrinter);
    EXPECT_EQ(print::EndDoc(memory).Error(), print::kNotPrinter);
    EXPECT_EQ(print::AbortDoc(memory).Error(), print::kNotPrinter);
    EXPECT_EQ(print::StartDoc(gdi::HDC(), "DizadAza").Error(), print::kNotPrinter);
    gdi::DeleteDC(memory);
}

TEST_F(PrinterJob, KeyedFrameTransferGoesToThePageInDevicePixels) {
    print::PrinterDC dc = Open();
    gdi::HDC frame = gdi::CreateCompatibleDC(gdi::HDC());
    gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(frame, 4, 3);
    gdi::HBITMAP previous = gdi::SelectObject(frame, bitmap);
    ASSERT_TRUE(print::StartDoc(dc.Get(), "DizadAza").Ok());
    ASSERT_TRUE(print::StartPage(dc.Get()).Ok());
    // The origin moves the target: 10 + 100 = 110 and 20 + 200 = 220 for the top left, then 40
    // wide and 30 high gives 150, 250 in the log.
    gdi::SetViewportOrgEx(dc.Get(), 100, 200, nullptr);
    EXPECT_TRUE(print::TransparentStretchBlt(dc.Get(), 10, 20, 40, 30, frame, 0, 0, 4, 3, 0xFF00FF));
    // Neither end may be any other kind of context, and sizes must be positive.
    EXPECT_FALSE(print::TransparentStretchBlt(frame, 0, 0, 4, 3, frame, 0, 0, 4, 3, 0xFF00FF));
    // In turn the target is a memory context, the source is the printer, and the width is 0. The
    // log below holds a single transfer, so these refused calls drew nothing.
    EXPECT_FALSE(print::TransparentStretchBlt(dc.Get(), 0, 0, 4, 3, dc.Get(), 0, 0, 4, 3, 0xFF00FF));
    EXPECT_FALSE(print::TransparentStretchBlt(dc.Get(), 0, 0, 0, 3, frame, 0, 0, 4, 3, 0xFF00FF));
    ASSERT_TRUE(print::EndDoc(dc.Get()).Ok());
    EXPECT_EQ(m_printer.Log(),
              (Lines{"open", "startdoc \"DizadAza\" job 1", "startpage 1",
                     "transfer 110,220,150,250 <- 0,0,4,3 rop CC key #FF00FF", "endpage 1", "enddoc"}));
    // The first bitmap goes back into the frame, so that the test's own is not selected when it is
    // deleted.
    gdi::SelectObject(frame, previous);
    gdi::DeleteObject(bitmap);
    gdi::DeleteDC(frame);
}

} // namespace
