// PrintRange on a recording printer at 600 dpi with a 96-dpi screen: where text, links and frames
// land on the page, page breaks, the job's calls in every outcome, and the screen layout kept.

#include "hypertext/engine/support/test_engine.h"
#include "hypertext/print/print_range.h"
#include "imaging/frames/packed_dib.h"
#include "platform/gdi/device_context.h"
#include "recording_printer.h"

#include <gtest/gtest.h>

namespace hypertext_test {
namespace {

using hypertext::PrintRange;

// The fake face at 12 points on a 600-dpi printer.
std::string Text(int32_t x, int32_t y, const std::string& bytes) {
    // The height comes from 12 x 600 / 72 = 100 and is negative because GDI then takes it as the
    // character height without the internal leading. The y is the baseline, 12 below the top of
    // the line's cell.
    return "text (" + std::to_string(x) + "," + std::to_string(y) + ") \"" + bytes +
           "\" face \"Fake Metrics\" h -100 #000000";
}

// Puts the calls of a successful one-page job around the given lines. Jobs with more pages or a
// failure write out their whole log instead.
std::vector<std::string> Job(std::vector<std::string> middle) {
    std::vector<std::string> job = {"StartDoc \"DizadAza\"", "StartPage"};
    job.insert(job.end(), middle.begin(), middle.end());
    job.push_back("EndPage");
    job.push_back("EndDoc");
    return job;
}

void SetPrintMargins(hypertext::TextEngine& engine, int32_t left, int32_t right, int32_t top,
                     int32_t bottom) {
    // The values are screen pixels at 96 dpi; PrintRange scales them by 600 / 96 = 6.25. The order
    // is left, right, top, bottom.
    engine.Settings().printMargins = hypertext::Margins{left, right, top, bottom};
}

void LoadFrame(hypertext::TextEngine& engine, int32_t width, int32_t height) {
    // The frame goes into slot 0, the one slot there is. A failed ASSERT leaves this helper but
    // not the calling test.
    ASSERT_TRUE(engine.SetFrameSlots(1));
    base::Result<imaging::GlobalPtr<imaging::PackedDib>> frame = imaging::CreateBlankDib(width, height, 24);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(engine.LoadFrameImage(0, std::move(frame).Value()));
}

TEST(PrintRange, PrintMarginsAreScaledFromTheScreenToThePrinter) {
    struct Case {
        const char* name;
        int32_t leftPixels;
        int32_t expectedX;
    };
    // 1440 twips are 96 screen pixels, 600 printer pixels; 990 twips are 66 pixels, 412.5 on paper.
    const Case cases[] = {{"one inch", 96, 600}, {"66 pixels", 66, 412}, {"none", 0, 0}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TestEngine engine;
        ASSERT_TRUE(engine.Load(DocumentBuilder("abc def")));
        SetPrintMargins(*engine, row.leftPixels, 0, 8, 0);
        RecordingPrinter printer(2000, 800);
        EXPECT_EQ(PrintRange(*engine, 0, 6, printer), 1);
        // The top margin of 8 screen pixels is 50 printer pixels; the baseline lies 12 below it.
        EXPECT_EQ(printer.Log(), Job({Text(row.expectedX, 62, "abc def")}));
        // The printer's device context must no longer exist once PrintRange has returned.
        EXPECT_FALSE(gdi::LookupContext(printer.LastContext()));
    }
}

TEST(PrintRange, LinkBevelsAreScaledToThePrinter) {
    TestEngine engine;
    // Characters 3 to 6 are "link". At 8 pixels a character it starts at 24 and ends at 56.
    ASSERT_TRUE(engine.Load(DocumentBuilder("ab link").Link(3, 6, 7, 1)));
    engine->Settings().linkBevel = hypertext::BevelWidths{1, 2, 3, 4};
    RecordingPrinter printer(2000, 800);
    ASSERT_EQ(PrintRange(*engine, 0, 6, printer), 1);
    // "link" from x 24, 32 wide; the cell from 0 to 16; bevel widths 6, 12, 18 and 25 on paper.
    std::vector<std::string> polygons = printer.Lines("polygon");
    ASSERT_EQ(polygons.size(), 2u);
    // The widths 6.25, 12.5, 18.75 and 25 lose their fractions. Sideways the bevel lies outside
    // the text: 24 - 12 = 12 and 56 + 18 = 74. Vertically it lies inside the cell: the inner top
    // is 0 + 6 and the inner bottom 16 - 25 = -9, above the top, because the scaled bottom width
    // is more than the height of the cell.
    EXPECT_EQ(polygons[0], "polygon (12,16) (12,0) (74,0) (56,6) (24,6) (24,-9) #C0C0C0");
}

TEST(PrintRange, APartOfTheTextIsCutToTheTextsEnd) {
    std::string text;
    // 500 characters without a space, so the lines have to break inside the run and no character
    // is lost at a break.
    for (int i = 0; i < 50; ++i)
        text += "abcdefghij";
    TestEngine engine;
    ASSERT_TRUE(engine.Load(DocumentBuilder(text)));
    RecordingPrinter printer(1200, 800);
    ASSERT_EQ(PrintRange(*engine, 10, 1000000, printer), 1);
    std::string printed;
    for (const std::string& line : printer.Lines("text ")) {
        // Takes what stands between the first two quotes; the face name is quoted as well, but
        // comes later in the entry.
        size_t open = line.find('"');
        printed += line.substr(open + 1, line.find('"', open + 1) - open - 1);
    }
    EXPECT_EQ(printed, text.substr(10));
    // 150 characters fill the 1200 pixels of a line.
    EXPECT_EQ(printer.Lines("text ").size(), 4u);
}

TEST(PrintRange, LinesBreakToANewPageAtTheBottomMargin) {
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "x\r\n";
    TestEngine engine(200, 2000);
    ASSERT_TRUE(engine.Load(DocumentBuilder(text)));
    // Both margins are 8 x 6.25 = 50 printer pixels, so the text area runs from 50 to 750.
    SetPrintMargins(*engine, 0, 0, 8, 8);
    RecordingPrinter printer(1200, 800);
    ASSERT_EQ(PrintRange(*engine, 0, static_cast<int32_t>(text.size()) - 1, printer), 1);
    // Lines stack by their cell height from y 50; a line prints while its top is above 750.
    std::vector<std::string> log = printer.Log();
    std::vector<std::string> expected = {"StartDoc \"DizadAza\"", "StartPage"};
    for (int i = 0; i < 44; ++i)
        expected.push_back(Text(0, 62 + 16 * i, "x"));
    expected.push_back("EndPage");
    expected.push_back("StartPage");
    for (int i = 0; i < 16; ++i)
        expected.push_back(Text(0, 62 + 16 * i, "x"));
    expected.push_back("EndPage");
    expected.push_back("EndDoc");
    EXPECT_EQ(log, expected);
}

TEST(PrintRange, FramesAreStretchedCentredAndStartANewPageWhenTheyDoNotFit) {
    // On the 800-pixel page the frame starts at 16 + 25 = 41 and ends at 166; another inset of 25
    // and the baseline's 12 put "cd" at 203. On the 150-pixel page it would end at 166, so it
    // moves to a new page, where it starts at 0 without the upper inset.
    struct Case {
        const char* name;
        int32_t pageHeight;
        // The first character to print. Starting at 4, the "c", leaves out "ab" but still prints
        // the frame standing before it. That frame keeps its inset, since no page was opened for
        // it, and it runs past the page's 100 pixels, so "cd" goes to the next page.
        int32_t first;
        std::vector<std::string> expected;
    };
    // A 40 x 20 frame is 250 x 125 on paper, centred at 475; the inset of 4 pixels is 25. Frames
    // are keyed by default, with magenta as the key.
    const Case cases[] = {
        {"fits below the first line", 800, 0,
         Job({Text(0, 12, "ab"), "transfer 475,41,725,166 <- 0,0,40,20 rop CC key #FF00FF",
              Text(0, 203, "cd")})},
        {"too tall for the rest of the page",
         150,
         0,
         {"StartDoc \"DizadAza\"", "StartPage", Text(0, 12, "ab"), "EndPage", "StartPage",
          "transfer 475,0,725,125 <- 0,0,40,20 rop CC key #FF00FF", "EndPage", "StartPage", Text(0, 12, "cd"),
          "EndPage", "EndDoc"}},
        {"taller than a page, at the top of one: no blank page first",
         100,
         4,
         {"StartDoc \"DizadAza\"", "StartPage", "transfer 475,25,725,150 <- 0,0,40,20 rop CC key #FF00FF",
          "EndPage", "StartPage", Text(0, 12, "cd"), "EndPage", "EndDoc"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TestEngine engine(200, 200);
        LoadFrame(*engine, 40, 20);
        // The first argument is the slot of the frame. The reference is set before the text is
        // loaded and still holds when the text is printed.
        ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(0, 1, 5, 0));
        ASSERT_TRUE(engine.Load(DocumentBuilder("ab\r\ncd")));
        engine->Settings().imageInset = 4;
        RecordingPrinter printer(1200, row.pageHeight);
        EXPECT_EQ(PrintRange(*engine, row.first, 5, printer), 1);
        EXPECT_EQ(printer.Log(), row.expected);
    }
}

TEST(PrintRange, FramesPrintKeyedOrOpaqueAsTheScreenDrawsThem) {
    struct Case {
        const char* name;
        int32_t style;
        base::ColorRef key;
        const char* expected;
    };
    const Case cases[] = {
        {"keyed, the key colour left as paper", hypertext::kBackTransparent, base::Rgb(1, 2, 3),
         "transfer 475,41,725,166 <- 0,0,40,20 rop CC key #010203"},
        {"opaque, every pixel", hypertext::kBackOpaque, base::Rgb(1, 2, 3),
         "transfer 475,41,725,166 <- 0,0,40,20 rop CC"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TestEngine engine(200, 200);
        LoadFrame(*engine, 40, 20);
        // The style decides whether a key is passed at all. The key here differs from the default
        // magenta, so finding it in the log shows that it was read from the engine's setting.
        engine->SetFramesBackStyle(row.style);
        engine->SetTransparentColor(row.key);
        ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(0, 1, 5, 0));
        ASSERT_TRUE(engine.Load(DocumentBuilder("ab\r\ncd")));
        engine->Settings().imageInset = 4;
        RecordingPrinter printer(1200, 800);
        ASSERT_EQ(PrintRange(*engine, 0, 5, printer), 1);
        EXPECT_EQ(printer.Lines("transfer"), std::vector<std::string>{row.expected});
    }
}

TEST(PrintRange, FrameReferencesOfNoLoadedSlotAndHiddenFramesPrintNothing) {
    TestEngine engine(200, 200);
    LoadFrame(*engine, 40, 20);
    // Just slot 0 exists, so -1 and 3 name no frame. Such references are passed over and the job
    // still succeeds with its text.
    ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(-1, 1, 5, 0));
    ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(3, 1, 5, 0));
    ASSERT_TRUE(engine.Load(DocumentBuilder("ab\r\ncd")));
    RecordingPrinter printer(1200, 800);
    ASSERT_EQ(PrintRange(*engine, 0, 5, printer), 1);
    EXPECT_TRUE(printer.Lines("transfer").empty());

    // This reference does name the loaded frame, so hiding the frames is what keeps it off the
    // paper. A second printer gives a log that holds nothing from the first job.
    ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(0, 1, 5, 0));
    engine->SetShowFrames(false);
    RecordingPrinter hidden(1200, 800);
    ASSERT_EQ(PrintRange(*engine, 0, 5, hidden), 1);
    EXPECT_TRUE(hidden.Lines("transfer").empty());
}

TEST(PrintRange, ARightTabStopIsScaledAndTheNumberEndsAtIt) {
    ParagraphFormat paragraph = Paragraph(0, 3);
    // 1440 twips are one inch, and the first stop is a right one.
    paragraph.tabStops[0] = 1440;
    paragraph.tabKinds = 1;
    TestEngine engine(300, 100);
    ASSERT_TRUE(engine.Load(DocumentBuilder("a\t12").Paragraph(paragraph)));
    SetPrintMargins(*engine, 16, 0, 0, 0);
    RecordingPrinter printer(2000, 800);
    ASSERT_EQ(PrintRange(*engine, 0, 3, printer), 1);
    // The stop lies 600 pixels right of the left margin of 100; "12" ends there.
    std::vector<std::string> texts = printer.Lines("text ");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], Text(100, 12, "a"));
    // The stop lies at 100 + 600 = 700, and "12" is 16 pixels wide, so it starts at 684.
    EXPECT_EQ(texts[1], Text(684, 12, "12"));
}

TEST(PrintRange, NothingIsPrintedForAnEmptyOrReversedRangeOrAnEmptyText) {
    TestEngine engine;
    RecordingPrinter empty(1200, 800);
    // No text has been loaded yet, so there is nothing that even a valid range could name.
    EXPECT_EQ(PrintRange(*engine, 0, 10, empty), 0);
    ASSERT_TRUE(engine.Load(DocumentBuilder("abc")));
    RecordingPrinter printer(1200, 800);
    EXPECT_EQ(PrintRange(*engine, -1, 2, printer), 0);
    EXPECT_EQ(PrintRange(*engine, 2, 1, printer), 0);
    // The last character has index 2, so a range from 3 starts past the end. An end that is too
    // great is cut, but a start that is too great prints nothing.
    EXPECT_EQ(PrintRange(*engine, 3, 5, printer), 0);
    // The range is judged before the printer is opened, so a refused range leaves no empty job
    // behind.
    EXPECT_EQ(empty.Opened() + printer.Opened(), 0);
}

TEST(PrintRange, EveryFailureEndsAStartedJobOnceAndReleasesThePrinter) {
    struct Case {
        const char* name;
        bool noPrinter;
        bool failStartDoc;
        // The number of the StartPage call to refuse, counted from 1; 0 refuses none.
        int failStartPage;
        int32_t pageWidth;
        std::vector<std::string> expected;
    };
    // The log keeps a call even when it was refused. AbortDoc appears just where StartDoc had
    // succeeded, and a refused StartPage is not followed by EndPage. In the last row the page is 6
    // pixels wide, less than one 8-pixel character, so not even "x" can be placed.
    const Case cases[] = {
        {"no printer", true, false, 0, 1200, {}},
        {"StartDoc refused", false, true, 0, 1200, {"StartDoc \"DizadAza\""}},
        {"first StartPage refused",
         false,
         false,
         1,
         1200,
         {"StartDoc \"DizadAza\"", "StartPage", "AbortDoc"}},
        {"StartPage of the second page refused",
         false,
         false,
         2,
         1200,
         {"StartDoc \"DizadAza\"", "StartPage", Text(0, 12, "x"), "EndPage", "StartPage", "AbortDoc"}},
        {"a line that cannot be fitted cancels the job",
         false,
         false,
         0,
         6,
         {"StartDoc \"DizadAza\"", "StartPage", "AbortDoc"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TestEngine engine;
        ASSERT_TRUE(engine.Load(DocumentBuilder("x\r\ny\r\n")));
        // The page is as high as one line, so "y" needs a second page and the failure on page 2
        // can be reached.
        RecordingPrinter printer(row.pageWidth, 16);
        printer.noPrinter = row.noPrinter;
        printer.failStartDoc = row.failStartDoc;
        printer.failStartPage = row.failStartPage;
        EXPECT_EQ(PrintRange(*engine, 0, 5, printer), 0);
        EXPECT_EQ(printer.Log(), row.expected);
        // Without a printer no context was ever made, so there is none to look up.
        if (!row.noPrinter) {
            EXPECT_FALSE(gdi::LookupContext(printer.LastContext()));
        }
    }
}

TEST(PrintRange, TheScreenLayoutAndItsFontsAreKept) {
    TestEngine engine(100, 100);
    ASSERT_TRUE(engine.Load(DocumentBuilder("one two three four five six seven\r\neight")));
    ASSERT_TRUE(engine->FrameRefs().Empty());
    // Paper 3000 pixels wide breaks this text quite differently from a screen of 100, where a line
    // holds about 12 characters, so a print layout left in the engine would show up in the second
    // dump.
    std::string before = DumpLayout(*engine);
    // Gives the flag a known value before the job, so the check afterwards can tell whether
    // printing left a value of its own behind.
    engine->Layout().nextLineBeginsParagraph = false;
    RecordingPrinter printer(3000, 800);
    ASSERT_EQ(PrintRange(*engine, 0, 40, printer), 1);
    EXPECT_EQ(DumpLayout(*engine), before);
    EXPECT_FALSE(engine->Layout().nextLineBeginsParagraph);
    EXPECT_EQ(engine->Layout().topLine, 0);
    // Printer fonts are made for one job and must be gone after it, while the screen fonts must
    // still be there for the next painting.
    for (const hypertext::FontEntry& entry : engine->Fonts().Entries()) {
        EXPECT_FALSE(entry.printerFont);
        EXPECT_TRUE(entry.screenFont);
    }
}

TEST(PrintRange, EachJobMeasuresThePrinterFontsAfresh) {
    TestEngine engine(300, 100);
    // Both jobs use this one engine, because widths kept from the first could do harm only there.
    // The paragraph sets no tab stops, so the default ones apply.
    ASSERT_TRUE(engine.Load(DocumentBuilder("ab\tc")));
    RecordingPrinter first(2000, 800);
    ASSERT_EQ(PrintRange(*engine, 0, 3, first), 1);
    // The same face with wider glyphs on the next printer: the stop after "ab" is the first one
    // right of 2 x 10 pixels either way, but the measured widths of the earlier job must not be
    // taken for the tab's text.
    std::vector<std::string> narrow = first.Lines("text ");
    {
        // The wide face is in force for this block alone and has to be there before the second job
        // measures its fonts.
        gdi_support::ScopedFakeMetricsFont wide(200);
        RecordingPrinter second(4000, 800);
        ASSERT_EQ(PrintRange(*engine, 0, 3, second), 1);
        std::vector<std::string> texts = second.Lines("text ");
        ASSERT_EQ(texts.size(), 2u);
        // 720 twips are 300 printer pixels; "ab" is 400 wide on the wide face, so the TAB goes to
        // the second stop at 600.
        EXPECT_EQ(texts[1], Text(600, 12, "c"));
    }
    ASSERT_EQ(narrow.size(), 2u);
    // On the narrow face "ab" ends at 16, well before the first stop, so "c" stands at 300.
    EXPECT_EQ(narrow[1], Text(300, 12, "c"));
}

} // namespace
} // namespace hypertext_test
