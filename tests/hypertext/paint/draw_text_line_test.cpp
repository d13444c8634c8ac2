// What DrawTextLine draws, on a recording device: link bevels and underlines over the right
// characters, shadow copies, colours, and the text of each piece at its own x.

#include "hypertext/engine/support/test_engine.h"
#include "hypertext/paint/draw_text_line.h"
#include "platform/gdi/gdi.h"
#include "support/gdi/recording_device.h"

#include <gtest/gtest.h>

namespace hypertext_test {
namespace {

using hypertext::DrawTarget;

// Draws a line of the engine on a recording device, set up as a paint session sets up the
// drawing context (null pen, baseline text, transparent background), and answers the log.
class LineRecorder {
public:
    // The bevel widths are fixed for the recorder's life; other target fields can be changed
    // through Target between draws.
    explicit LineRecorder(hypertext::BevelWidths bevel = {})
        : m_device(std::make_shared<gdi_support::RecordingDevice>(300, 100)),
          m_dc(gdi_support::CreateRecordingDC(m_device)) {
        m_target.dc = m_dc;
        m_target.bevel = bevel;
        gdi::SelectObject(m_dc, gdi::GetStockObject(gdi::NULL_PEN));
        gdi::SetTextAlign(m_dc, gdi::TA_BASELINE);
        gdi::SetBkMode(m_dc, gdi::TRANSPARENT);
    }
    ~LineRecorder() { gdi::DeleteDC(m_dc); }
    // The log is cleared first, so the answer holds this call's operations alone and one recorder
    // can serve several draws. The layout and settings are read from the engine each time, so a
    // change made between two calls shows in the second. The line index must exist in the layout.
    std::vector<std::string> Draw(hypertext::TextEngine& engine, int32_t line = 0) {
        m_device->Clear();
        const hypertext::LineRecord& record = engine.Layout().lines[static_cast<size_t>(line)];
        hypertext::DrawTextLine(engine, record, engine.Layout().PiecesOf(record), m_target);
        return m_device->Log();
    }
    DrawTarget& Target() { return m_target; }

private:
    std::shared_ptr<gdi_support::RecordingDevice> m_device;
    gdi::HDC m_dc;
    DrawTarget m_target;
};

// Builds the log entry of one text call, with y at the baseline. Log colours read red, green, blue
// while a ColorRef holds blue in its high byte, so 0x0000FF in a setting is "#FF0000" here.
std::string Text(int32_t x, int32_t y, const std::string& bytes, const char* colour) {
    return "text (" + std::to_string(x) + "," + std::to_string(y) + ") \"" + bytes +
           "\" face \"Fake Metrics\" h -16 " + colour;
}

// Light and shadow get different greys, so that the log tells the two bevel polygons apart, and a
// grey reads the same in either byte order.
void StyleType1(hypertext::TextEngine& engine, int32_t displayType, base::ColorRef fill) {
    hypertext::LinkStyle& style = engine.Settings().linkStyles[1];
    style.light = 0x111111;
    style.fill = fill;
    style.shadow = 0x333333;
    style.displayType = displayType;
}

// Four different widths show which side each one belongs to. The inner edge is x 24 to 56 and y 1
// to 12, the outer edge x 22 to 59 and y 0 to 16: 1 at the top, 2 at the left, 3 at the right and
// 4 at the bottom. The bottom width comes off the cell's height, so 16 - 4 = 12.
TEST(DrawTextLine, ABevelFramesTheLinkAndFillsItUnlessTheFillIsTheBackground) {
    TestEngine engine(300, 100);
    ASSERT_TRUE(engine.Load(DocumentBuilder("ab link cd").Link(3, 6, 42, 1)));
    StyleType1(*engine, hypertext::kLinkBevel, 0x222222);
    LineRecorder recorder(hypertext::BevelWidths{1, 2, 3, 4});
    // Baseline 12, cell 0..16; "link" from x 24, 32 wide.
    const std::vector<std::string> expected = {
        "polygon (22,16) (22,0) (59,0) (56,1) (24,1) (24,12) #111111",
        "polygon (22,16) (59,16) (59,0) (56,1) (56,12) (24,12) #333333",
        "fill 24,1,56,12 #222222 rop F0",
        Text(0, 12, "ab link cd", "#000000"),
    };
    EXPECT_EQ(recorder.Draw(*engine), expected);

    engine->SetBackColor(0x222222);
    std::vector<std::string> noFill = expected;
    // Entry 2 is the fill. Both polygons and the text must remain, since only the fill would be
    // invisible on a background of its own colour.
    noFill.erase(noFill.begin() + 2);
    EXPECT_EQ(recorder.Draw(*engine), noFill);

    // Inactive types and display type 0 draw no mark; marks (type 0) draw in type 0's style.
    engine->Settings().linkStyles[1].active = false;
    // The one entry left is the text, so the mark is skipped without losing the line's characters.
    EXPECT_EQ(recorder.Draw(*engine).size(), 1u);
    engine->Settings().linkStyles[1].active = true;
    engine->Settings().linkStyles[1].displayType = hypertext::kLinkNotDrawn;
    EXPECT_EQ(recorder.Draw(*engine).size(), 1u);
    ASSERT_TRUE(engine->Links().InsertLink(0, 1, -1, hypertext::kMarkLinkType).Value());
    std::vector<std::string> mark = recorder.Draw(*engine);
    // Two polygons, a fill and the text. Type 1 is still switched off, so all three mark entries
    // come from the new link over "ab", x 0 to 16, which the bevel widens to -2 and 19.
    ASSERT_EQ(mark.size(), 4u);
    EXPECT_EQ(mark[0], "polygon (-2,16) (-2,0) (19,0) (16,1) (0,1) (0,12) #C0C0C0");
    EXPECT_EQ(mark[2], "fill 0,1,16,12 #808080 rop F0");
}

TEST(DrawTextLine, AnUnderlineLiesOnTheLastRowOfTheDescent) {
    TestEngine engine(300, 100);
    ASSERT_TRUE(engine.Load(DocumentBuilder("ab link cd").Link(3, 6, 42, 1)));
    StyleType1(*engine, hypertext::kLinkUnderline, 0x0000FF);
    LineRecorder recorder;
    std::vector<std::string> log = recorder.Draw(*engine);
    ASSERT_EQ(log.size(), 2u);
    // The cell has rows 0 to 15 with the baseline at 12, so the last descent row is 15. The line
    // takes the style's fill colour, and its ends are the link's: 3 * 8 = 24 and 24 + 4 * 8 = 56.
    EXPECT_EQ(log[0], "line (24,15)-(56,15) w 1 #FF0000");
}

// Each character is 8 wide and the TAB leads to x 48, so "link" after it covers 48 to 80. Hidden
// characters take no width: in "abHIDcd" the visible "cd" starts at 16. In the last row 14
// characters would need 112 of the 100 available, so "klm" wraps and the link is cut at 80, the
// end of "abcdefghij".
TEST(DrawTextLine, LinkSpansFollowThePiecesAndLeaveOutTrailingBlanksAndHiddenText) {
    struct Row {
        const char* name;
        DocumentBuilder document;
        std::string expectedLine;
    } rows[] = {
        {"trailing blanks, TAB and paragraph end are left out",
         DocumentBuilder("ab\tlink  \r\nx").Link(0, 12, 1, 1), "line (0,15)-(80,15) w 1 #808080"},
        {"a link after a TAB starts at its piece", DocumentBuilder("ab\tlink").Link(3, 6, 1, 1),
         "line (48,15)-(80,15) w 1 #808080"},
        {"the span ends before the first hidden run",
         DocumentBuilder("abHIDcd").Run(0, 1).Run(2, 4, 0, 0, true).Run(5, 6).Link(0, 6, 1, 1),
         "line (0,15)-(16,15) w 1 #808080"},
        {"a link starting in hidden text begins at the text after it",
         DocumentBuilder("abHIDcd").Run(0, 1).Run(2, 4, 0, 0, true).Run(5, 6).Link(3, 6, 1, 1),
         "line (16,15)-(32,15) w 1 #808080"},
        {"the span stops at the line's end", DocumentBuilder("abcdefghij klm").Link(8, 13, 1, 1),
         "line (64,15)-(80,15) w 1 #808080"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestEngine engine(100, 100);
        ASSERT_TRUE(engine.Load(row.document));
        engine->Settings().linkStyles[1].displayType = hypertext::kLinkUnderline;
        LineRecorder recorder;
        std::vector<std::string> log = recorder.Draw(*engine);
        ASSERT_FALSE(log.empty());
        // The underline is logged before the text, so entry 0 is the span under test. The colour
        // is the style's default fill, as only the display type was set.
        EXPECT_EQ(log[0], row.expectedLine);
    }
    // A span of blanks only is not drawn.
    TestEngine engine(100, 100);
    ASSERT_TRUE(engine.Load(DocumentBuilder("ab   cd").Link(2, 4, 1, 1)));
    engine->Settings().linkStyles[1].displayType = hypertext::kLinkUnderline;
    LineRecorder recorder;
    // Characters 2 to 4 are the three blanks; once they are left out nothing remains to underline,
    // and the log holds the text alone.
    EXPECT_EQ(recorder.Draw(*engine).size(), 1u);
}

// The depth's size is the number of copies and its sign picks the side. Copy i of depth -2 lies at
// x -i and y 12 + i, giving (-1,13) and (-2,14); a positive depth goes right, but both go down.
// The real text comes last so that it covers the copies.
TEST(DrawTextLine, ShadowCopiesGoDownAndAcrossBeforeTheText) {
    struct Row {
        int32_t depth;
        std::vector<std::string> expected;
    } rows[] = {
        {-2, {Text(-1, 13, "ab", "#FF0000"), Text(-2, 14, "ab", "#FF0000"), Text(0, 12, "ab", "#000000")}},
        {0, {Text(0, 12, "ab", "#000000")}},
        {3,
         {Text(1, 13, "ab", "#FF0000"), Text(2, 14, "ab", "#FF0000"), Text(3, 15, "ab", "#FF0000"),
          Text(0, 12, "ab", "#000000")}},
    };
    TestEngine engine(100, 100);
    ASSERT_TRUE(engine.Load(DocumentBuilder("ab")));
    engine->Settings().shadowText = true;
    engine->Settings().useShadowColor = true;
    engine->Settings().shadowColor = 0x0000FF;
    LineRecorder recorder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.depth);
        engine->Settings().shadowDepth = row.depth;
        EXPECT_EQ(recorder.Draw(*engine), row.expected);
    }
    // Without a shadow colour of its own the shadow is the text colour's shade.
    engine->Settings().useShadowColor = false;
    engine->Settings().shadowDepth = 1;
    engine->Settings().textColor = 0xFFFFFF;
    // Each channel is halved and rounded down: 255 becomes 127, or 7F.
    EXPECT_EQ(recorder.Draw(*engine)[0], Text(1, 13, "ab", "#7F7F7F"));
}

// The second run names colour 2, while the first keeps the default text colour. The TAB splits the
// line into two text calls, the second at x 48.
TEST(DrawTextLine, PiecesDrawInTheirColoursFromTheDocumentOrTheAlternateTable) {
    hypertext::ColorTable colors{};
    colors[2] = 0x00FF00;
    TestEngine engine(200, 100);
    ASSERT_TRUE(engine.Load(DocumentBuilder("ab\tcd").Run(0, 2).Run(3, 4, 0, 2).Colors(colors)));
    LineRecorder recorder;
    // The offset is added to every position: the baseline goes from 12 to 19, and the pieces from
    // x 0 and 48 to 100 and 148.
    recorder.Target().offset = gdi::Point{100, 7};
    EXPECT_EQ(recorder.Draw(*engine),
              (std::vector<std::string>{Text(100, 19, "ab", "#000000"), Text(148, 19, "cd", "#00FF00")}));
    engine->Settings().useAltColorTable = true;
    engine->Settings().altTextColors[2] = 0xFF0000;
    // The same index 2 is now looked up in the alternate table; the document's green is still
    // there but no longer used.
    EXPECT_EQ(recorder.Draw(*engine)[1], Text(148, 19, "cd", "#0000FF"));
}

} // namespace
} // namespace hypertext_test
