// Line breaking on the fake metrics face (every byte 8 pixels, cell 16, descent 4): each case is
// a small document laid out at a width and compared with the expected layout dump.

#include "hypertext/engine/support/test_engine.h"
#include "hypertext/engine/support/test_fonts.h"
#include "hypertext/layout/format_all_lines.h"

#include <gtest/gtest.h>

#include <functional>

namespace hypertext_test {
namespace {

using hypertext::ParagraphFormat;

// Takes the record by value, lets the callback change that copy and returns it, so a table row can
// adjust a few fields of a fresh Paragraph(...) within one expression. The callback must not be
// empty, because calling an empty std::function throws.
ParagraphFormat With(ParagraphFormat paragraph, const std::function<void(ParagraphFormat&)>& change) {
    change(paragraph);
    return paragraph;
}

// One row of the table. Dividing the width by 8 gives the characters that fit: at 40 pixels five
// fit, so "abc def", 56 pixels long, has to wrap.
struct Case {
    const char* name;
    int32_t width;
    DocumentBuilder document;
    // One dump line per layout line: its number, first and last character, width, height, descent,
    // the gaps above and below in pixels, and e1 when the line ends a paragraph. After the bar
    // comes each piece with its x, plus f and c for a font or colour index other than 0. The
    // character range may take in more than is drawn: "ab\r\n" gives 0-3 but w16, since CR and LF
    // add no width.
    std::string expected;
    // Changes engine settings ahead of the layout. Most rows leave it empty, so it has to be
    // tested before it is called.
    std::function<void(hypertext::TextEngine&)> before = {};
};

TEST(LineBreaking, LaysOutTheDocumentsAsExpected) {
    // A second face with the same 8 pixel width but a height of 20 + 6 = 26, so it changes line
    // heights without moving any break. Rows refer to it by name, so it stays in scope for the
    // whole loop.
    ScopedTestFont big("Big Box", 8, 20, 6);
    // Rows add this font twice to get indexes 0 and 1 with equal metrics: the text splits into
    // pieces while every width stays the same.
    const FontRecord fake = Font(gdi_support::kFakeMetricsFace, 12);
    const Case cases[] = {
        {"the blank between two words is skipped by the next line", 40, DocumentBuilder("abc def"),
         "0 text 0-2 w24 h16 d4 g0/0 e0 | \"abc\"@0\n"
         "1 text 3-6 w24 h16 d4 g0/0 e0 | \"def\"@0\n"},
        {"leading blanks kept when asked", 40, DocumentBuilder("abc def"),
         "0 text 0-2 w24 h16 d4 g0/0 e0 | \"abc\"@0\n"
         "1 text 3-6 w32 h16 d4 g0/0 e0 | \" def\"@0\n",
         [](hypertext::TextEngine& engine) { engine.Settings().honorLeadingSpaces = true; }},
        {"a hyphen that fits ends the line", 40, DocumentBuilder("abc-defgh"),
         "0 text 0-3 w32 h16 d4 g0/0 e0 | \"abc-\"@0\n"
         "1 text 4-8 w40 h16 d4 g0/0 e0 | \"defgh\"@0\n"},
        {"semicolon and equals break after them", 48, DocumentBuilder("ab;cd=efgh"),
         "0 text 0-5 w48 h16 d4 g0/0 e0 | \"ab;cd=\"@0\n"
         "1 text 6-9 w32 h16 d4 g0/0 e0 | \"efgh\"@0\n"},
        {"a break character past the width goes back to the last break", 44, DocumentBuilder("ab cd-"),
         "0 text 0-1 w16 h16 d4 g0/0 e0 | \"ab\"@0\n"
         "1 text 2-5 w24 h16 d4 g0/0 e0 | \"cd-\"@0\n"},
        {"the last word of the text wraps when it goes past the width", 36, DocumentBuilder("ab cd"),
         "0 text 0-1 w16 h16 d4 g0/0 e0 | \"ab\"@0\n"
         "1 text 2-4 w16 h16 d4 g0/0 e0 | \"cd\"@0\n"},
        {"a word wider than the line is cut at the width", 24, DocumentBuilder("abcdefg"),
         "0 text 0-2 w24 h16 d4 g0/0 e0 | \"abc\"@0\n"
         "1 text 3-5 w24 h16 d4 g0/0 e0 | \"def\"@0\n"
         "2 text 6-6 w8 h16 d4 g0/0 e0 | \"g\"@0\n"},
        {"CR LF ends a paragraph, an empty paragraph consumes its CR LF", 200,
         DocumentBuilder("ab\r\n\r\ncd")
             .Paragraph(With(Paragraph(0, 7),
                             [](ParagraphFormat& p) {
                                 // Paragraph measures are in twips, 15 to the pixel here: 60, 30
                                 // and 15 become 4, 2 and 1. The space after counts only where the
                                 // paragraph ends, so the first two lines have 4 + 1 = 5 below
                                 // them and the last, which has no CR LF, has just the line
                                 // spacing of 1.
                                 p.spaceAfter = 60;
                                 p.spaceBefore = 30;
                                 p.lineSpacing = 15;
                             })),
         "0 text 0-3 w16 h16 d4 g2/5 e1 | \"ab\"@0\n"
         "1 text 4-5 w0 h16 d4 g2/5 e1 |\n"
         "2 text 6-7 w16 h16 d4 g2/1 e0 | \"cd\"@0\n"},
        {"CR without LF", 200, DocumentBuilder("ab\rcd"),
         "0 text 0-2 w16 h16 d4 g0/0 e1 | \"ab\"@0\n"
         "1 text 3-4 w16 h16 d4 g0/0 e0 | \"cd\"@0\n"},
        {"space above lines that do not begin a paragraph", 24,
         DocumentBuilder("abcdef").Paragraph(
             With(Paragraph(0, 5), [](ParagraphFormat& p) { p.spaceAboveLines = 45; })),
         "0 text 0-2 w24 h16 d4 g0/0 e0 | \"abc\"@0\n"
         "1 text 3-5 w24 h16 d4 g3/0 e0 | \"def\"@0\n"},
        {"hanging indent: the first TAB goes to the left indent", 200,
         DocumentBuilder("1.\tItem text")
             .Paragraph(With(Paragraph(0, 11),
                             [](ParagraphFormat& p) {
                                 p.leftIndent = 720;
                                 // The first line starts at 48 - 24 = 24, and "1." ends at 40. The
                                 // TAB then stops at the left indent, 48, which lines the item
                                 // text up with the lines that would follow. The width counts from
                                 // the line's own start: 120 - 24 = 96.
                                 p.firstLineIndent = -360;
                             })),
         "0 text 0-11 w96 h16 d4 g0/0 e0 | \"1.\"@24 \"Item text\"@48\n"},
        {"left tabs go to the next stop from the left margin", 200, DocumentBuilder("a\tb\tc"),
         "0 text 0-4 w104 h16 d4 g0/0 e0 | \"a\"@0 \"b\"@48 \"c\"@96\n"},
        {"a right tab: the number ends at the stop", 200,
         DocumentBuilder("Total\t42")
             .Paragraph(With(Paragraph(0, 7),
                             [](ParagraphFormat& p) {
                                 p.tabStops[0] = 1440;
                                 // Kinds are packed two bits to a stop, the first stop in the
                                 // lowest bits, so 16 bits describe eight stops. Here the stop is
                                 // at 96 and "42" is 16 wide, which puts its start at 80.
                                 p.tabKinds = 1;
                             })),
         "0 text 0-7 w96 h16 d4 g0/0 e0 | \"Total\"@0 \"42\"@80\n"},
        {"kind 2 behaves as right", 200,
         DocumentBuilder("ab\tcdef")
             .Paragraph(With(Paragraph(0, 6),
                             [](ParagraphFormat& p) {
                                 p.tabStops[0] = 1440;
                                 // The 32 pixels of "cdef" end at the stop: 96 - 32 = 64.
                                 p.tabKinds = 2;
                             })),
         "0 text 0-6 w96 h16 d4 g0/0 e0 | \"ab\"@0 \"cdef\"@64\n"},
        {"a centred tab centres its text on the stop", 200,
         DocumentBuilder("ab\tcdef")
             .Paragraph(With(Paragraph(0, 6),
                             [](ParagraphFormat& p) {
                                 p.tabStops[0] = 1440;
                                 // Half of the 32 pixels lies on each side of the stop at 96, so
                                 // the text starts at 80 and the line reaches 112.
                                 p.tabKinds = 3;
                             })),
         "0 text 0-6 w112 h16 d4 g0/0 e0 | \"ab\"@0 \"cdef\"@80\n"},
        {"right-tab text wider than the gap starts at the TAB", 200,
         DocumentBuilder("abcdefghij\tklmnop")
             .Paragraph(With(Paragraph(0, 16),
                             [](ParagraphFormat& p) {
                                 p.tabStops[0] = 1440;
                                 p.tabStops[1] = 2160;
                                 p.tabKinds = 1 << 2;
                             })),
         "0 text 0-16 w144 h16 d4 g0/0 e0 | \"abcdefghij\"@0 \"klmnop\"@96\n"},
        {"stops from the ninth on have no kind and are left stops", 1000,
         DocumentBuilder(std::string(100, 'a') + "\tbc")
             .Paragraph(With(Paragraph(0, 102), [](ParagraphFormat& p) { p.tabKinds = 0xFFFF; })),
         "0 text 0-102 w832 h16 d4 g0/0 e0 | \"" + std::string(100, 'a') + "\"@0 \"bc\"@816\n"},
        {"a TAB ending its record moves left by the next record's hanging indent", 200,
         DocumentBuilder("1.\tItem")
             .Paragraph(Paragraph(0, 2))
             .Paragraph(With(Paragraph(3, 6),
                             [](ParagraphFormat& p) {
                                 p.leftIndent = 720;
                                 // The TAB belongs to the first record and would reach 48. The
                                 // hanging indent of the record after it, 480 twips or 32 pixels,
                                 // pulls that back to 16, exactly where "1." ends.
                                 p.firstLineIndent = -480;
                             })),
         "0 text 0-6 w48 h16 d4 g0/0 e0 | \"1.\"@0 \"Item\"@16\n"},
        {"... but not left of x start plus a left indent of that size", 200,
         DocumentBuilder("1.\tItem")
             .Paragraph(Paragraph(0, 2))
             .Paragraph(With(Paragraph(3, 6),
                             [](ParagraphFormat& p) {
                                 p.leftIndent = 480;
                                 // Left indent and hanging indent are both 32 pixels here. Moving
                                 // back from 48 would give 16, but the left indent holds the text
                                 // at 32.
                                 p.firstLineIndent = -480;
                             })),
         "0 text 0-6 w64 h16 d4 g0/0 e0 | \"1.\"@0 \"Item\"@32\n"},
        {"hidden text is skipped, and consumed by the line that starts at it", 200,
         DocumentBuilder("XYZab\r\ncdHIDef")
             .Run(0, 2, 0, 0, true)
             .Run(3, 8)
             .Run(9, 11, 0, 0, true)
             .Run(12, 13),
         "0 text 0-6 w16 h16 d4 g0/0 e1 | \"ab\"@0\n"
         "1 text 7-13 w32 h16 d4 g0/0 e0 | \"cd\"@0 \"ef\"@16\n"},
        {"hidden text shown when asked", 200,
         DocumentBuilder("abHIDcd").Run(0, 1).Run(2, 4, 0, 0, true).Run(5, 6),
         "0 text 0-6 w56 h16 d4 g0/0 e0 | \"ab\"@0 \"HID\"@16 \"cd\"@40\n",
         [](hypertext::TextEngine& engine) { engine.SetShowHiddenText(true); }},
        {"a one-character run before the breaking blank stays on the line", 48,
         DocumentBuilder("ab C de").AddFont(fake).AddFont(fake).Run(0, 2).Run(3, 3, 1).Run(4, 6),
         "0 text 0-3 w32 h16 d4 g0/0 e0 | \"ab \"@0 \"C\"@24f1\n"
         "1 text 4-6 w16 h16 d4 g0/0 e0 | \"de\"@0\n"},
        {"a larger font at the end of the text makes the line tall enough", 200,
         DocumentBuilder("ab CD").AddFont(fake).AddFont(Font("Big Box", 12)).Run(0, 2).Run(3, 4, 1, 5),
         "0 text 0-4 w40 h26 d6 g0/0 e0 | \"ab \"@0 \"CD\"@24f1c5\n"},
        {"a larger font past the break does not count", 32,
         DocumentBuilder("ab CD").AddFont(fake).AddFont(Font("Big Box", 12)).Run(0, 2).Run(3, 4, 1),
         "0 text 0-1 w16 h16 d4 g0/0 e0 | \"ab\"@0\n"
         "1 text 2-4 w16 h26 d6 g0/0 e0 | \"CD\"@0f1\n"},
        {"centred and right-aligned lines", 100,
         DocumentBuilder("abc\r\ndef\r\nghij")
             .Paragraph(With(Paragraph(0, 4), [](ParagraphFormat& p) { p.alignment = 1; }))
             .Paragraph(With(Paragraph(5, 9), [](ParagraphFormat& p) { p.alignment = 2; }))
             .Paragraph(With(Paragraph(10, 13), [](ParagraphFormat& p) { p.alignment = 3 | 0x80; })),
         "0 text 0-4 w24 h16 d4 g0/0 e1 | \"abc\"@38\n"
         "1 text 5-9 w24 h16 d4 g0/0 e1 | \"def\"@76\n"
         "2 text 10-13 w32 h16 d4 g0/0 e0 | \"ghij\"@0\n"},
        {"indents narrow the line", 100,
         DocumentBuilder("abcdefgh ijk")
             .Paragraph(With(Paragraph(0, 11),
                             [](ParagraphFormat& p) {
                                 p.leftIndent = 150;
                                 p.rightIndent = 300;
                                 // Left and first-line indent are 10 pixels each, so the first
                                 // line starts at 20 and the wrapped one at 10.
                                 p.firstLineIndent = 150;
                             })),
         "0 text 0-7 w64 h16 d4 g0/0 e0 | \"abcdefgh\"@20\n"
         "1 text 8-11 w24 h16 d4 g0/0 e0 | \"ijk\"@10\n"},
    };
    // Failures are reported with EXPECT and the row's name, so one bad row does not keep the later
    // ones from running.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // A new engine for each row, so settings changed by one row's callback cannot reach the
        // next.
        TestEngine engine(row.width, 200);
        if (row.before)
            row.before(*engine);
        // The callback has to run before this call, because loading lays the text out with the
        // settings in force. The result is not checked here: each row expects at least one line,
        // so a document left without a layout fails the comparison.
        engine.Load(row.document);
        EXPECT_EQ(DumpLayout(*engine), row.expected);
    }
}

// Layout either succeeds or leaves nothing. At width 5 an 8 pixel character does not fit, and that
// fails the document unless the character is the last of the text.
TEST(LineBreaking, LinesThatCannotBeFittedLeaveNoLayout) {
    struct Row {
        const char* name;
        int32_t width;
        // Taken off the control width: 100 - 100 leaves no room for text and 100 - 150 leaves -50.
        int32_t leftMargin;
        const char* text;
        // Expected of Load and of Formatted() alike; it also decides between one line and none.
        bool formatted;
    } rows[] = {
        {"a character wider than the width in the middle", 5, 0, "abc", false},
        {"a character wider than the width at the end", 5, 0, "a", true},
        {"no width at all", 100, 100, "abc", false},
        {"a negative width", 100, 150, "abc", false},
        {"an empty text", 100, 0, "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestEngine engine(row.width, 100);
        engine->Settings().margins.left = row.leftMargin;
        EXPECT_EQ(engine.Load(DocumentBuilder(row.text)), row.formatted);
        EXPECT_EQ(engine->Formatted(), row.formatted);
        // A failed layout must not leave lines behind that were built before the failure.
        EXPECT_EQ(engine->Layout().LineCount(), row.formatted ? 1 : 0);
    }
}

TEST(LineBreaking, LinesEndAtTheWorkingLimitsAndTheRestFlowsOn) {
    // 513 characters without a break: 512 on the first line.
    {
        // At 8 pixels a character this width holds 1000 characters, so the width never ends a line
        // in this test and only the working limits can.
        TestEngine engine(8000, 100);
        ASSERT_TRUE(engine.Load(DocumentBuilder(std::string(513, 'x'))));
        EXPECT_EQ(engine->Layout().LineCount(), 2);
        EXPECT_EQ(engine->LineLastCharacter(0), 511);
        EXPECT_EQ(engine->LineFirstCharacter(1), 512);
    }
    // With breaks, the line ends at the last break inside the limit.
    {
        std::string text;
        // Blocks of 8 put a blank at each index 8k + 7, and 63 * 8 + 7 = 511 is the last index
        // inside the 512 character limit.
        while (text.size() < 600)
            text += "abcdefg ";
        TestEngine engine(8000, 100);
        ASSERT_TRUE(engine.Load(DocumentBuilder(text)));
        EXPECT_EQ(engine->LineLastCharacter(0), 510); // "...abcdefg" ending before the blank at 511
        EXPECT_EQ(LineText(*engine, 0).size(), 511u);
    }
    // 81 runs: 80 pieces on the first line.
    {
        const FontRecord fake = Font(gdi_support::kFakeMetricsFace, 12);
        DocumentBuilder document(std::string(81, 'r'));
        document.AddFont(fake).AddFont(fake);
        // Each character is a run of its own, and neighbours differ in font index. 81 characters
        // are far below the character limit, so the number of pieces is what ends the line.
        for (int32_t i = 0; i < 81; ++i)
            document.Run(i, i, i % 2);
        TestEngine engine(8000, 100);
        ASSERT_TRUE(engine.Load(document));
        // Must hold before lines[1] is read below.
        ASSERT_EQ(engine->Layout().LineCount(), 2);
        EXPECT_EQ(engine->Layout().lines[0].pieceCount, 80);
        EXPECT_EQ(engine->LineLastCharacter(0), 79);
        EXPECT_EQ(engine->Layout().lines[1].pieceCount, 1);
    }
}

// The space before has to survive a second layout of the same text, not only the one made by Load.
TEST(LineBreaking, EveryPassGivesTheFirstLineItsSpaceBefore) {
    TestEngine engine(200, 100);
    ParagraphFormat paragraph = Paragraph(0, 2);
    paragraph.spaceBefore = 150;
    ASSERT_TRUE(engine.Load(DocumentBuilder("abc").Paragraph(paragraph)));
    EXPECT_EQ(engine->Layout().lines[0].gapAbove, 10);
    // Changing the setting is followed by an explicit ReformatText, which rebuilds the fonts at
    // the new scale and lays the text out again.
    engine->Settings().fontScale = 80;
    ASSERT_TRUE(engine->ReformatText());
    EXPECT_EQ(engine->BuiltFontScale(), 80);
    // 12 * 80 / 100 is 9.6, and the fraction is dropped.
    EXPECT_EQ(engine->Fonts().EntryFor(0).pointSize, 9);
    // 150 twips are 10 pixels, and the font scale does not shrink them to 8.
    EXPECT_EQ(engine->Layout().lines[0].gapAbove, 10);
}

} // namespace
} // namespace hypertext_test
