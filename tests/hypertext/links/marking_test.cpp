// Marking mode's selection inverts character cells on the window context; HighlightLine's marks
// are type-0 links over whole lines.

#include "hypertext/engine/support/test_engine.h"
#include "hypertext/links/marking.h"
#include "imaging/frames/packed_dib.h"
#include "support/gdi/recording_device.h"

#include <gtest/gtest.h>

namespace hypertext_test {
namespace {

using hypertext::InteractiveMode;

// The window context: a recording device whose log shows each inverted cell as a fill with
// raster operation 55 (DSTINVERT).
class WindowRecorder {
public:
    WindowRecorder()
        : m_device(std::make_shared<gdi_support::RecordingDevice>(300, 100)),
          m_dc(gdi_support::CreateRecordingDC(m_device)) {}
    ~WindowRecorder() { gdi::DeleteDC(m_dc); }
    gdi::HDC Dc() const { return m_dc; }
    // The x of each inverted cell since the last call (cells are 8 wide on the fake face).
    std::vector<std::string> Inverted() {
        std::vector<std::string> cells;
        for (const std::string& line : m_device->Log()) {
            if (line.size() > 6 && line.compare(line.size() - 6, 6, "rop 55") == 0)
                cells.push_back(line.substr(5, line.find(' ', 5) - 5));
        }
        m_device->Clear();
        return cells;
    }

private:
    std::shared_ptr<gdi_support::RecordingDevice> m_device;
    gdi::HDC m_dc;
};

TEST(Marking, TheSelectionInvertsExactlyTheCharactersFromTheAnchorToTheEnd) {
    TestEngine engine(200, 100);
    ASSERT_TRUE(engine.Load(DocumentBuilder("abcdef\r\nxyz")));
    WindowRecorder window;
    // Not in Marking mode: nothing.
    EXPECT_FALSE(hypertext::BeginSelection(*engine, 20, 4, window.Dc()));
    EXPECT_FALSE(hypertext::GetSelection(*engine));
    engine->Settings().interactiveMode = InteractiveMode::Marking;

    ASSERT_TRUE(hypertext::BeginSelection(*engine, 20, 4, window.Dc())); // 'c'
    EXPECT_EQ(window.Inverted(), (std::vector<std::string>{"16,0,24,16"}));
    hypertext::ExtendSelection(*engine, 36, 4, window.Dc()); // 'e'
    EXPECT_EQ(window.Inverted(), (std::vector<std::string>{"24,0,32,16", "32,0,40,16"}));
    // Within the cell inverted last, and on the end itself: nothing.
    hypertext::ExtendSelection(*engine, 39, 15, window.Dc());
    hypertext::ExtendSelection(*engine, 40, 16, window.Dc());
    EXPECT_TRUE(window.Inverted().empty());
    // Back past the anchor: the far side clears, the anchor keeps its state.
    hypertext::ExtendSelection(*engine, 2, 4, window.Dc()); // 'a'
    EXPECT_EQ(window.Inverted(),
              (std::vector<std::string>{"32,0,40,16", "24,0,32,16", "8,0,16,16", "0,0,8,16"}));
    EXPECT_EQ(hypertext::GetSelection(*engine), std::make_pair(0, 2));
    // The pair is now stored in order: the anchor is the first character.
    EXPECT_EQ(engine->Selection().anchor, 0);

    // Onto the next line: the paragraph end is never inverted.
    hypertext::ExtendSelection(*engine, 2, 20, window.Dc()); // 'x'
    EXPECT_EQ(window.Inverted(),
              (std::vector<std::string>{"24,0,32,16", "32,0,40,16", "40,0,48,16", "0,16,8,32"}));
    EXPECT_EQ(hypertext::GetSelection(*engine), std::make_pair(0, 8));
    // Off the text: nothing.
    hypertext::ExtendSelection(*engine, 150, 4, window.Dc());
    EXPECT_TRUE(window.Inverted().empty());
}

TEST(Marking, MarkingALineAddsAMarkOverItsCharacters) {
    TestEngine engine(200, 200);
    engine->Settings().imageInset = 0;
    ASSERT_TRUE(engine->SetFrameSlots(1));
    ASSERT_TRUE(engine->LoadFrameImage(
        0, imaging::GlobalPtr<imaging::PackedDib>(imaging::CreateBlankDib(8, 8, 24).Value())));
    ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(0, 1, 1, 0).Value());
    ASSERT_TRUE(engine.Load(DocumentBuilder("first\r\n\r\nthird")));
    // Lines: 0 "first", 1 the frame's slice, 2 the empty paragraph, 3 "third".
    ASSERT_EQ(engine->Layout().LineCount(), 4);
    struct Row {
        const char* name;
        int32_t line;
        bool marked;
    } rows[] = {
        {"a text line", 0, true},         {"a frame slice", 1, false},    {"an empty paragraph", 2, false},
        {"past the last line", 4, false}, {"a negative line", -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine->Links().Clear();
        EXPECT_EQ(hypertext::MarkLine(*engine, row.line, false), row.marked);
        EXPECT_EQ(engine->Links().Count(), row.marked ? 1 : 0);
    }
    engine->Links().Clear();
    ASSERT_TRUE(hypertext::MarkLine(*engine, 0, false));
    std::optional<hypertext::LinkRecord> mark = engine->Links().NthLink(0);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->startIndex, 0);
    EXPECT_EQ(mark->endIndex, 6);
    EXPECT_EQ(mark->userId, -1);
    EXPECT_EQ(mark->linkType, 0);

    // Exclusive marking removes the other marks, not the links.
    ASSERT_TRUE(engine->Links().InsertLink(9, 13, 5, 2).Value());
    EXPECT_TRUE(hypertext::MarkLine(*engine, 3, true));
    ASSERT_EQ(engine->Links().Count(), 2);
    // The mark goes ahead of the link with the same start and end.
    EXPECT_EQ(engine->Links().NthLink(0)->linkType, 0);
    EXPECT_EQ(engine->Links().NthLink(1)->userId, 5);
    EXPECT_TRUE(hypertext::MarkLine(*engine, 0, false));
    EXPECT_EQ(engine->Links().Count(), 3);
}

} // namespace
} // namespace hypertext_test
