// Text printed on real outputs of the print layer: a PDF file read back by poppler (pages, text,
// a right tab, a keyed frame), a print server that is not there, and a scheduler of the test's
// own that receives the text control's PrintDoc as PDF.

#include "hypertext/engine/support/test_engine.h"
#include "hypertext/print/print_range.h"
#include "imaging/conversion/dib_access.h"
#include "imaging/frames/packed_dib.h"
#include "platform/print/print_result.h"
#include "print/cups_client.h"
#include "print/test_files.h"
#include "support/print/recording_printer.h"
#include "tests/hypertext/control/text_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using hypertext::DefaultPrinterAccess;
using hypertext::PrintRange;
using hypertext_test::DocumentBuilder;
using hypertext_test::TestEngine;

// Rows of 8 characters after a first line of 9: "Sampler\r\n", "Row 01\r\n" ...
constexpr int kRows = 60;

// Gives 9 + 60 x 8 + 9 = 498 characters. The two-digit row numbers keep the rows equally long and
// make "01" and "60" separate words to search for in the PDF.
std::string SamplerText() {
    std::string text = "Sampler\r\n";
    for (int row = 1; row <= kRows; ++row) {
        char line[16];
        std::snprintf(line, sizeof line, "Row %02d\r\n", row);
        text += line;
    }
    // The last line has no line break and holds the tab, so the number after it can be measured
    // against the right tab stop.
    return text + "Total\t987";
}

// An 80 x 40 frame: its left half the key colour (magenta), its right half blue.
void LoadHalfKeyedFrame(hypertext::TextEngine& engine) {
    // A failed ASSERT leaves just this helper, not the test that called it, which is also why the
    // helper returns void.
    ASSERT_TRUE(engine.SetFrameSlots(1));
    base::Result<imaging::GlobalPtr<imaging::PackedDib>> frame = imaging::CreateBlankDib(80, 40, 24);
    ASSERT_TRUE(frame);
    imaging::PackedDib* dib = frame->get();
    for (int32_t y = 0; y < 40; ++y) {
        // The row address comes from the helper, so the loop need not know the row order or
        // padding of the bitmap. A 24-bit pixel is stored as blue, green, red: full blue with full
        // red is magenta, and full blue alone is the right half.
        uint8_t* row = imaging::DibRow(dib, imaging::DibBits(dib), y);
        for (int32_t x = 0; x < 80; ++x) {
            row[3 * x] = 0xFF;                           // blue
            row[3 * x + 1] = 0x00;                       // green
            row[3 * x + 2] = x < 40 ? uint8_t{0xFF} : 0; // red
        }
    }
    // The frame is handed over to the engine here, so dib must not be used after this line.
    ASSERT_TRUE(engine.LoadFrameImage(0, std::move(frame).Value()));
}

// Finds the first box whose word matches exactly, or gives null. The pointer leads into the
// caller's vector, so it holds just as long as that vector is alive and unchanged.
const print_test::WordBox* FindWord(const std::vector<print_test::WordBox>& words, const std::string& word) {
    auto found = std::find_if(words.begin(), words.end(),
                              [&](const print_test::WordBox& box) { return box.word == word; });
    return found == words.end() ? nullptr : &*found;
}

TEST(PrintOnAPdfFile, TheDocumentsPagesTextTabAndKeyedFrameComeBack) {
    print_test::ScratchFolder folder;
    std::string pdf = folder / "sampler.pdf";
    // This variable sends the default printer's output to the file, so it has to be in place
    // before PrintRange opens the printer. The folder is declared first and therefore outlives it.
    print_test::ScopedEnvironment file(print::kPrintFileVariable, pdf);
    std::string text = SamplerText();
    hypertext::ParagraphFormat paragraph =
        hypertext_test::Paragraph(0, static_cast<int32_t>(text.size()) - 1);
    // Tab stops are in twips, 1440 to the inch, so this one is four inches from the left margin.
    paragraph.tabStops[0] = 4 * 1440;
    paragraph.tabKinds = 1; // right
    TestEngine engine(400, 300);
    LoadHalfKeyedFrame(*engine);
    ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(0, 1, 5, 0));
    // The fake face is replaced by a real one, because the words have to be found again in the PDF
    // and their positions measured.
    ASSERT_TRUE(engine.Load(
        DocumentBuilder(text).NoFonts().AddFont(hypertext_test::Font("Arial", 12)).Paragraph(paragraph)));
    // One inch all round: 600 printer pixels, 72 points.
    engine->Settings().printMargins = hypertext::Margins{96, 96, 96, 96};
    // Without an inset the frame takes exactly its own height on paper, 40 x 600 / 96 = 250
    // printer pixels, which the page break and the sampled pixels below count on.
    engine->Settings().imageInset = 0;
    // The end of the range is the index of the last character, not one past it.
    ASSERT_EQ(PrintRange(*engine, 0, static_cast<int32_t>(text.size()) - 1, DefaultPrinterAccess()), 1);

    // 12-point lines of about 112 printer pixels, the frame 250 high: 49 rows on the first A4
    // page, the rest on the second.
    EXPECT_EQ(print_test::PdfInfoField(pdf, "Pages"), "2");
    EXPECT_EQ(print_test::PdfInfoField(pdf, "Title"), "DizadAza");
    std::optional<std::vector<print_test::WordBox>> words = print_test::PdfWords(pdf);
    ASSERT_TRUE(words);
    struct Expected {
        const char* word;
        int page;
    };
    for (const Expected& expected : {Expected{"Sampler", 1}, Expected{"01", 1}, Expected{"60", 2},
                                     Expected{"Total", 2}, Expected{"987", 2}}) {
        SCOPED_TRACE(expected.word);
        const print_test::WordBox* box = FindWord(*words, expected.word);
        // Stops before a missing word is dereferenced; the position checks after the loop rely on
        // the same words having been found here.
        ASSERT_TRUE(box);
        EXPECT_EQ(box->page, expected.page);
    }
    // Lines start at the left margin; the right tab stop, four inches from it, ends "987".
    EXPECT_NEAR(FindWord(*words, "Sampler")->xMin, 72.0, 0.5);
    EXPECT_NEAR(FindWord(*words, "Total")->xMin, 72.0, 0.5);
    // A right tab stop fixes where the text ends, so the right edge is measured: 72 + 288 = 360
    // points.
    EXPECT_NEAR(FindWord(*words, "987")->xMax, 72.0 + 4 * 72.0, 0.5);

    // The frame, 500 x 250 printer pixels centred below the first line, at 72 dpi: its keyed
    // half is paper, its other half blue.
    std::optional<print_test::PageImage> page = print_test::RenderPdfPage(pdf, 1, 72);
    ASSERT_TRUE(page);
    // Makes sure that both sampled columns lie inside the picture before they are read.
    ASSERT_GT(page->width, 330);
    // At 72 dpi a pixel is a point. The frame is 60 x 30 points, centred on a page about 595 wide,
    // so it runs from about 268 to 328 with the halves meeting near 298. Columns 312 and 282 are
    // the middles of the blue and the keyed half, and row 100 lies well inside the frame below the
    // first line.
    EXPECT_EQ(page->At(312, 100), 0x0000FFu);
    EXPECT_EQ(page->At(282, 100), 0xFFFFFFu);
}

TEST(PrintOnAPrintServer, AServerThatIsNotThereGivesNoJobWithinSeconds) {
    print_test::CupsClient client("127.0.0.1:" + std::to_string(print_test::ClosedPort()));
    TestEngine engine;
    ASSERT_TRUE(engine.Load(DocumentBuilder("Cross stitch")));
    // A steady clock, so that a change of the system time during the test cannot alter the
    // measured wait.
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(PrintRange(*engine, 0, 11, DefaultPrinterAccess()), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    // No job could start: there is no printer to start it on.
    EXPECT_EQ(DefaultPrinterAccess().OpenDefaultPrinter().Error(), print::kNoPrinter);
}

using hypertext::kTextPrintDoc;
using hypertext::kTextPrintPartDoc;
using hypertext::kTextRichText;
using text_test::TextTest;

TEST_F(TextTest, PrintDocPrintsOnThePrintLayersDefaultPrinter) {
    print_support::RecordingPrinter printer(print::A4Medium());
    // The backend must be in force before the control prints, since the control asks for the
    // default printer by itself.
    print::ScopedPrintBackend backend(printer);
    AddText();
    EXPECT_EQ(Call(kTextPrintDoc), base::S_OK);
    EXPECT_TRUE(printer.Log().empty()) << "no text: the printer is not even opened";
    LoadText("abc");
    EXPECT_EQ(Call(kTextPrintDoc), base::S_OK);
    // The log is split in two: the job's calls are compared exactly, while the text line is
    // searched for its quoted characters alone, so its position and face do not matter here.
    std::vector<std::string> calls, texts;
    for (const std::string& line : printer.Log())
        (line.rfind("text ", 0) == 0 ? texts : calls).push_back(line);
    EXPECT_EQ(calls, (std::vector<std::string>{"open", "startdoc \"DizadAza\" job 1", "startpage 1",
                                               "endpage 1", "enddoc", "release"}));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("\"abc\""), std::string::npos) << texts[0];
}

// Ten characters, then a line of text in a face with outlines, so that the PDF carries it.
const char* const kSamplerRtf =
    "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs24 0123456789Cross stitch "
    "sampler\\par}";

TEST_F(TextTest, PrintPartDocWritesThePartAskedForToThePdfFile) {
    print_test::ScratchFolder folder;
    std::string pdf = folder / "part.pdf";
    print_test::ScopedEnvironment file(print::kPrintFileVariable, pdf);
    AddText();
    ASSERT_EQ(Put(kTextRichText, com::Variant::FromString(kSamplerRtf)), base::S_OK);
    // Index 10 is the first character after the ten digits, so the digits must be missing from the
    // PDF. The length is far greater than the text and is cut to what is there.
    EXPECT_EQ(Call(kTextPrintPartDoc, {com::Variant::FromI4(10), com::Variant::FromI4(1000000)}), base::S_OK);
    EXPECT_EQ(print_test::PdfInfoField(pdf, "Pages"), "1");
    EXPECT_EQ(print_test::PdfInfoField(pdf, "Title"), "DizadAza");
    std::optional<std::string> text = print_test::PdfText(pdf);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("Cross stitch sampler"), std::string::npos) << *text;
    EXPECT_EQ(text->find("0123456789"), std::string::npos) << *text;
}

// The control reports success even when nothing could be printed, so the time taken and the absent
// file are the other things to check.
TEST_F(TextTest, PrintDocSucceedsWhenThereIsNoPrinterToPrintOn) {
    struct Case {
        const char* name;
        bool serverNotThere;
        bool fileInAMissingFolder;
    };
    const Case cases[] = {
        {"a print server that is not there", true, false},
        {"a print file in a folder that is not there", false, true},
    };
    AddText();
    ASSERT_EQ(Put(kTextRichText, com::Variant::FromString(kSamplerRtf)), base::S_OK);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Held in an optional outside the if, so that the client lasts until both print calls are
        // done; the variable below is held the same way.
        std::optional<print_test::CupsClient> client;
        if (row.serverNotThere)
            client.emplace("127.0.0.1:" + std::to_string(print_test::ClosedPort()));
        print_test::ScratchFolder folder;
        // The subfolder is not created, so the file cannot be opened for writing.
        std::string missing = folder / "not-there/out.pdf";
        std::optional<print_test::ScopedEnvironment> file;
        if (row.fileInAMissingFolder)
            file.emplace(print::kPrintFileVariable, missing);
        auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(Call(kTextPrintDoc), base::S_OK);
        EXPECT_EQ(Call(kTextPrintPartDoc, {com::Variant::FromI4(0), com::Variant::FromI4(5)}), base::S_OK);
        // One limit covers both calls, PrintDoc and PrintPartDoc.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
        EXPECT_FALSE(print_test::ReadWholeFile(missing));
    }
}

TEST_F(TextTest, PrintDocSendsTheDocumentToTheDefaultQueueAsPdf) {
    print_test::OwnScheduler scheduler;
    // A machine where the scheduler cannot be started skips the test with the reason given, rather
    // than failing it.
    if (std::optional<std::string> reason = scheduler.Start({{"tavelin", true}}))
        GTEST_SKIP() << *reason;
    AddText();
    ASSERT_EQ(Put(kTextRichText, com::Variant::FromString(kSamplerRtf)), base::S_OK);
    EXPECT_EQ(Call(kTextPrintDoc), base::S_OK);
    std::vector<print_test::JobOnServer> jobs = print_test::JobsOnServer();
    // Exactly one job, checked before the first is used; the server's error log is added to the
    // message because the cause would be found there.
    ASSERT_EQ(jobs.size(), 1u) << scheduler.Cupsd().ErrorLog();
    // Printing returns once the job is handed over, while the scheduler works on it separately, so
    // the output is read after the job has completed.
    std::optional<print_test::JobOnServer> done = print_test::WaitForJob(jobs[0].id, IPP_JSTATE_COMPLETED);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->state, IPP_JSTATE_COMPLETED) << scheduler.Cupsd().ErrorLog();
    EXPECT_EQ(done->title, "DizadAza");
    std::string output = scheduler.Cupsd().OutputOf("tavelin");
    EXPECT_EQ(print_test::PdfInfoField(output, "Pages"), "1") << scheduler.Cupsd().ErrorLog();
    std::optional<std::string> text = print_test::PdfText(output);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("Cross stitch sampler"), std::string::npos) << *text;
}

} // namespace
