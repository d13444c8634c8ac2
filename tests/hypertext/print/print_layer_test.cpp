// PrintRange on the print layer's default printer (the recording backend of tests/support/print
// in force): the job's calls as the layer carries them out in each outcome, each job ended once
// and the printer released, and keyed frames reaching the page as keyed transfers.

#include "hypertext/engine/support/test_engine.h"
#include "hypertext/print/print_range.h"
#include "imaging/frames/packed_dib.h"
#include "platform/print/print_result.h"
#include "support/print/recording_printer.h"

#include <gtest/gtest.h>

namespace hypertext_test {
namespace {

using hypertext::DefaultPrinterAccess;
using hypertext::PrintRange;

// A sheet of 1200 x 800 printer pixels, all of it printable.
const print::Medium kSheet{1200, 800, 0, 0, 1200, 800};

std::string Text(int32_t x, int32_t y, const std::string& bytes) {
    return "text (" + std::to_string(x) + "," + std::to_string(y) + ") \"" + bytes +
           "\" face \"Fake Metrics\" h -100 #000000";
}

TEST(PrintOnThePrintLayer, EachOutcomeEndsTheJobOnceAndReleasesThePrinter) {
    struct Case {
        const char* name;
        void (*fail)(print_support::RecordingPrinter& printer);
        int32_t printed;
        std::vector<std::string> expected;
    };
    // Lines of 16 pixels on pages of 16: the second line goes on page 2.
    const std::vector<std::string> pageOne = {"open", "startdoc \"DizadAza\" job 1", "startpage 1",
                                              Text(0, 12, "x"), "endpage 1"};
    auto then = [&](std::vector<std::string> rest) {
        std::vector<std::string> log = pageOne;
        log.insert(log.end(), rest.begin(), rest.end());
        return log;
    };
    const Case cases[] = {
        {"printed", [](print_support::RecordingPrinter&) {}, 1,
         then({"startpage 2", Text(0, 12, "y"), "endpage 2", "enddoc", "release"})},
        {"no printer",
         [](print_support::RecordingPrinter& printer) { printer.FailOpen(print::kNoPrinter); },
         0,
         {"open failed"}},
        {"StartDoc refused",
         [](print_support::RecordingPrinter& printer) { printer.FailStartDoc(print::kJobRefused); },
         0,
         {"open", "startdoc \"DizadAza\" failed", "release"}},
        {"StartPage of page 2 refused",
         [](print_support::RecordingPrinter& printer) { printer.FailStartPage(2, print::kJobRefused); }, 0,
         then({"startpage 2 failed", "abortdoc", "release"})},
        {"EndDoc refused",
         [](print_support::RecordingPrinter& printer) { printer.FailEndDoc(print::kJobRefused); }, 0,
         then({"startpage 2", Text(0, 12, "y"), "endpage 2", "enddoc failed", "release"})},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        print_support::RecordingPrinter printer(print::Medium{1200, 16, 0, 0, 1200, 16});
        row.fail(printer);
        print::ScopedPrintBackend backend(printer);
        TestEngine engine;
        ASSERT_TRUE(engine.Load(DocumentBuilder("x\r\ny\r\n")));
        EXPECT_EQ(PrintRange(*engine, 0, 5, DefaultPrinterAccess()), row.printed);
        EXPECT_EQ(printer.Log(), row.expected);
    }
}

TEST(PrintOnThePrintLayer, KeyedFramesLeaveOutThePixelsTheScreenLeavesOut) {
    struct Case {
        const char* name;
        int depth;
        int32_t style;
        base::ColorRef key;
        const char* expected;
    };
    // A 40 x 20 frame is 250 x 125 on paper, centred at 475, below the first line. The screen
    // keys an 8-bit frame by the palette index nearest to the key colour and a 16-bit one by the
    // key in five bits a channel; paper leaves out the colour those pixels stand for.
    const Case cases[] = {
        {"keyed, 24 bits", 24, hypertext::kBackTransparent, base::Rgb(0xFF, 0x00, 0xFF),
         "transfer 475,16,725,141 <- 0,0,40,20 rop CC key #FF00FF"},
        {"keyed, 8 bits: the nearest palette colour", 8, hypertext::kBackTransparent,
         base::Rgb(0xFF, 0x00, 0xFF), "transfer 475,16,725,141 <- 0,0,40,20 rop CC key #FA00FA"},
        {"keyed, 16 bits: five bits a channel", 16, hypertext::kBackTransparent, base::Rgb(0x0C, 0x84, 0xFF),
         "transfer 475,16,725,141 <- 0,0,40,20 rop CC key #0884FF"},
        {"opaque", 8, hypertext::kBackOpaque, base::Rgb(0xFF, 0x00, 0xFF),
         "transfer 475,16,725,141 <- 0,0,40,20 rop CC"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TestEngine engine(200, 200);
        ASSERT_TRUE(engine->SetFrameSlots(1));
        base::Result<imaging::GlobalPtr<imaging::PackedDib>> frame =
            imaging::CreateBlankDib(40, 20, row.depth);
        ASSERT_TRUE(frame);
        if (row.depth == 8) {
            // Black, then a magenta a little darker than the key; the rest of the table black.
            imaging::RgbQuad* table = imaging::DibColorTable(frame->get());
            table[1] = imaging::RgbQuad{0xFA, 0x00, 0xFA, 0};
        }
        ASSERT_TRUE(engine->LoadFrameImage(0, std::move(frame).Value()));
        engine->SetTransparentColor(row.key);
        engine->SetFramesBackStyle(row.style);
        ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(0, 1, 5, 0));
        ASSERT_TRUE(engine.Load(DocumentBuilder("ab\r\ncd")));
        engine->Settings().imageInset = 0;
        print_support::RecordingPrinter printer(kSheet);
        print::ScopedPrintBackend backend(printer);
        ASSERT_EQ(PrintRange(*engine, 0, 5, DefaultPrinterAccess()), 1);
        std::vector<std::string> transfers;
        for (const std::string& line : printer.Log())
            if (line.rfind("transfer", 0) == 0)
                transfers.push_back(line);
        EXPECT_EQ(transfers, std::vector<std::string>{row.expected});
    }
}

} // namespace
} // namespace hypertext_test
