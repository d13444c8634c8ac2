// Inserted frames in the layout: 16-pixel slice lines before the first line that starts after
// the frame's text index, centred, with ImageInset above and below; frames that cannot be
// laid out leave no lines and no slice numbers.

#include "hypertext/engine/support/test_engine.h"
#include "hypertext/layout/format_all_lines.h"
#include "imaging/frames/packed_dib.h"

#include <gtest/gtest.h>

namespace hypertext_test {
namespace {

// A failed creation yields an empty pointer instead of reading a value that is not there.
imaging::GlobalPtr<imaging::PackedDib> Frame(int32_t width, int32_t height) {
    base::Result<imaging::GlobalPtr<imaging::PackedDib>> made = imaging::CreateBlankDib(width, height, 24);
    return made ? std::move(made).Value() : imaging::GlobalPtr<imaging::PackedDib>();
}

// The expected layout is a whole DumpLayout string, and the slice fields are layout line numbers,
// both -1 when the frame gets no lines.
struct FrameCase {
    const char* name;
    int16_t frameNumber;
    int32_t textIndex;
    std::string expected;
    int32_t firstSlice;
    int32_t lastSlice;
};

// The text makes two lines, starting at 0 and 4. Index 0 and index 3 both place the frame before
// the line at 4, the first start greater than either; no line starts after 4, so index 4 places
// nothing. The 40x20 frame is split into slices of 16 and 4 rows, centred at (200 - 40) / 2 = 80,
// with the gap of 24 above the first slice and below the last only.
TEST(FrameLines, FramesBecomeSliceLinesBetweenTextLines) {
    const FrameCase cases[] = {
        {"at index 0: after the first line", 0, 0,
         "0 text 0-3 w16 h16 d4 g0/0 e1 | \"ab\"@0\n"
         "1 slice 4 x80 w40 h16 g24/0 | frame0 row0/20\n"
         "2 slice 4 x80 w40 h4 g0/24 | frame0 row16/20\n"
         "3 text 4-5 w16 h16 d4 g0/0 e0 | \"cd\"@0\n",
         1, 2},
        {"before the last line", 0, 3,
         "0 text 0-3 w16 h16 d4 g0/0 e1 | \"ab\"@0\n"
         "1 slice 4 x80 w40 h16 g24/0 | frame0 row0/20\n"
         "2 slice 4 x80 w40 h4 g0/24 | frame0 row16/20\n"
         "3 text 4-5 w16 h16 d4 g0/0 e0 | \"cd\"@0\n",
         1, 2},
        {"at the last line's first character: never laid out", 0, 4,
         "0 text 0-3 w16 h16 d4 g0/0 e1 | \"ab\"@0\n"
         "1 text 4-5 w16 h16 d4 g0/0 e0 | \"cd\"@0\n",
         -1, -1},
        {"a slot without an image", 1, 0,
         "0 text 0-3 w16 h16 d4 g0/0 e1 | \"ab\"@0\n"
         "1 text 4-5 w16 h16 d4 g0/0 e0 | \"cd\"@0\n",
         -1, -1},
        {"a negative frame number", -1, 0,
         "0 text 0-3 w16 h16 d4 g0/0 e1 | \"ab\"@0\n"
         "1 text 4-5 w16 h16 d4 g0/0 e0 | \"cd\"@0\n",
         -1, -1},
        {"frame number MaxFrames", 2, 0,
         "0 text 0-3 w16 h16 d4 g0/0 e1 | \"ab\"@0\n"
         "1 text 4-5 w16 h16 d4 g0/0 e0 | \"cd\"@0\n",
         -1, -1},
    };
    for (const FrameCase& row : cases) {
        SCOPED_TRACE(row.name);
        TestEngine engine(200, 200);
        // Two slots with only slot 0 filled let the rows tell an empty slot (1) from a number out
        // of range (2).
        ASSERT_TRUE(engine->SetFrameSlots(2));
        ASSERT_TRUE(engine->LoadFrameImage(0, Frame(40, 20)));
        // Insertion must succeed in every row, even for the negative number, so it is the layout
        // pass that leaves unusable frames out.
        ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(row.frameNumber, 1, 5, row.textIndex).Value());
        ASSERT_TRUE(engine.Load(DocumentBuilder("ab\r\ncd")));
        EXPECT_EQ(DumpLayout(*engine), row.expected);
        // The reference is read after Load because the layout pass writes the slice line numbers
        // into it.
        const hypertext::FrameRef& reference = engine->FrameRefs().References()[0];
        EXPECT_EQ(reference.firstSliceLine, row.firstSlice);
        EXPECT_EQ(reference.lastSliceLine, row.lastSlice);
    }
}

// The margins leave 100 - 10 - 20 = 70 pixels, so the 120-pixel frame is cut to w70 and starts at
// x10 instead of being centred. At 16 rows it fits one slice, which therefore carries the inset
// both above and below: g3/3.
TEST(FrameLines, AFrameWiderThanTheTextStartsAtTheLeftMarginAndIsCut) {
    TestEngine engine(100, 200);
    // The settings are changed before Load, so the first layout already uses them and no separate
    // reformat is needed.
    engine->Settings().margins = hypertext::Margins{10, 20, 0, 0};
    engine->Settings().shrinkFrames = false;
    engine->Settings().imageInset = 3;
    ASSERT_TRUE(engine->SetFrameSlots(1));
    ASSERT_TRUE(engine->LoadFrameImage(0, Frame(120, 16)));
    ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(0, 1, 5, 0).Value());
    ASSERT_TRUE(engine.Load(DocumentBuilder("ab\r\ncd")));
    EXPECT_EQ(DumpLayout(*engine), "0 text 0-3 w16 h16 d4 g0/0 e1 | \"ab\"@10\n"
                                   "1 slice 4 x10 w70 h16 g3/3 | frame0 row0/16\n"
                                   "2 text 4-5 w16 h16 d4 g0/0 e0 | \"cd\"@10\n");
}

TEST(FrameLines, SliceLinesOfAFrameAPassSkipsAreCleared) {
    TestEngine engine(200, 200);
    ASSERT_TRUE(engine->SetFrameSlots(1));
    ASSERT_TRUE(engine->LoadFrameImage(0, Frame(40, 20)));
    ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(0, 1, 5, 0).Value());
    ASSERT_TRUE(engine.Load(DocumentBuilder("ab\r\ncd")));
    // Confirms that there is a slice line to clear; without it the -1 checks below could pass with
    // nothing having happened.
    ASSERT_EQ(engine->FrameRefs().References()[0].firstSliceLine, 1);

    // Frames switched off: the reference no longer names lines that are now text lines.
    engine->SetShowFrames(false);
    EXPECT_EQ(engine->Layout().LineCount(), 2);
    EXPECT_EQ(engine->FrameRefs().References()[0].firstSliceLine, -1);
    EXPECT_EQ(engine->FrameRefs().References()[0].lastSliceLine, -1);

    // A newly inserted reference starts without slice lines; the next pass lays both out.
    engine->SetShowFrames(true);
    // Inserting only adds the reference; unlike SetShowFrames, whose effect on the layout shows at
    // once above, it needs the ReformatText below before slice lines exist.
    ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(0, 1, 6, 0).Value());
    EXPECT_EQ(engine->FrameRefs().References()[0].firstSliceLine, -1);
    ASSERT_TRUE(engine->ReformatText());
    EXPECT_EQ(engine->FrameRefs().References()[0].firstSliceLine, 1);
    EXPECT_EQ(engine->FrameRefs().References()[1].firstSliceLine, 3);
}

} // namespace
} // namespace hypertext_test
