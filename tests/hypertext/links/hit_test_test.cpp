// Points of the control resolved to lines, characters, links, words and frames, on the fake
// metrics face: line k of a view from line 0 covers y 16k .. 16k + 15 when there are no gaps,
// character i of a piece at x covers x + 8i .. x + 8i + 7.

#include "hypertext/engine/support/test_engine.h"
#include "hypertext/links/hit_test.h"
#include "hypertext/paint/vertical_positions.h"
#include "imaging/frames/packed_dib.h"

#include <gtest/gtest.h>

namespace hypertext_test {
namespace {

using hypertext::HitResult;
using hypertext::HitTest;

// A point inside a character's cell, wherever layout put it.
gdi::Point PointOf(const hypertext::TextEngine& engine, int32_t character) {
    const hypertext::TextLayout& layout = engine.Layout();
    for (const hypertext::LineRecord& line : layout.lines) {
        if (std::optional<hypertext::CharacterCell> cell =
                hypertext::CellOfCharacter(engine, line, character))
            return gdi::Point{cell->x + 3, line.y};
    }
    return gdi::Point{-100, -100};
}

imaging::GlobalPtr<imaging::PackedDib> Frame(int32_t width, int32_t height) {
    return imaging::GlobalPtr<imaging::PackedDib>(imaging::CreateBlankDib(width, height, 24).Value());
}

TEST(HitTest, PointsResolveToLinesAndCharacters) {
    // Line spacing 4: line 0 covers 0..15, a gap 16..19, line 1 covers 20..35.
    ParagraphFormat paragraph = Paragraph(0, 18);
    paragraph.lineSpacing = 60;
    TestEngine engine(200, 100);
    ASSERT_TRUE(engine.Load(DocumentBuilder("ab\tcdHIDef\r\nxyz end")
                                .Paragraph(paragraph)
                                .Run(0, 4)
                                .Run(5, 7, 0, 0, true)
                                .Run(8, 18)));
    struct Row {
        const char* name;
        int32_t x;
        int32_t y;
        int32_t line;
        int32_t character;
    } rows[] = {
        {"first character", 0, 0, 0, 0},
        {"last pixel of a cell", 7, 15, 0, 0},
        {"second character", 8, 5, 0, 1},
        {"on the TAB's gap", 30, 5, 0, -1},
        {"the piece after the TAB starts at its stop", 48, 5, 0, 3},
        {"hidden text is passed over", 64, 5, 0, 8},
        {"past the used width", 100, 5, 0, -1},
        {"left of the line", -1, 5, 0, -1},
        {"in the gap below a line", 0, 17, -1, -1},
        {"the next line", 8, 20, 1, 13},
        {"below the last line", 0, 60, -1, -1},
        {"above the view", 0, -1, -1, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HitResult hit = HitTest(*engine, row.x, row.y);
        EXPECT_EQ(hit.line, row.line);
        EXPECT_EQ(hit.character, row.character);
        EXPECT_EQ(hit.userId, -1);
    }
    // Lines outside the view are not hit.
    hypertext::ScrollToTop(*engine, 1, hypertext::Draw::No);
    EXPECT_EQ(HitTest(*engine, 0, 8).line, 1);
}

TEST(HitTest, ActiveLinksAreHitAndMarksAreNot) {
    TestEngine engine(200, 100);
    ASSERT_TRUE(engine.Load(DocumentBuilder("see the pattern book").Link(8, 14, 77, 3).Link(16, 19, 78, 4)));
    ASSERT_TRUE(engine->Links().InsertLink(0, 19, -1, hypertext::kMarkLinkType).Value());
    HitResult hit = HitTest(*engine, 8 * 9, 4);
    EXPECT_EQ(hit.userId, 77);
    EXPECT_EQ(hit.linkType, 3);
    EXPECT_EQ(hit.startIndex, 8);
    EXPECT_EQ(hit.endIndex, 14);
    EXPECT_EQ(hit.line, 0);
    // Only the mark under the point: no link.
    EXPECT_EQ(HitTest(*engine, 8, 4).userId, -1);
    engine->Settings().linkStyles[4].active = false;
    EXPECT_EQ(HitTest(*engine, 8 * 17, 4).userId, -1);
    EXPECT_EQ(hypertext::HitTestLink(*engine, 8 * 9, 4).userId, 77);
}

TEST(HitTest, WordsAreDigitsOrLettersWithApostrophesAndHyphens) {
    std::string longWord(300, 'w');
    std::string fits(255, 'v');
    std::string text = "a well-known don't 3.75 x" + std::string(" ") + longWord + " " + fits;
    TestEngine engine(8000, 100);
    ASSERT_TRUE(engine.Load(DocumentBuilder(text)));
    ASSERT_EQ(engine->Layout().bottomLine, 1);
    struct Row {
        const char* name;
        int32_t character;
        std::optional<std::string> word;
        int32_t start;
    } rows[] = {
        {"a hyphenated word", 4, "well-known", 2},
        {"on the hyphen", 6, "well-known", 2},
        {"an apostrophe", 15, "don't", 13},
        {"digits before the point", 19, "3", 19},
        {"digits after the point", 22, "75", 21},
        {"the point itself", 20, std::nullopt, -1},
        {"a blank", 1, std::nullopt, -1},
        {"a word as long as the buffer or longer", 30, std::nullopt, -1},
        {"a word shorter than the buffer", 330, fits, 327},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        gdi::Point point = PointOf(*engine, row.character);
        HitResult hit = HitTest(*engine, point.x, point.y, hypertext::kWordBufferSize);
        ASSERT_EQ(hit.character, row.character);
        EXPECT_EQ(hit.word, row.word);
        EXPECT_EQ(hit.wordStart, row.start);
        if (row.word) {
            EXPECT_EQ(hit.wordEnd, row.start + static_cast<int32_t>(row.word->size()) - 1);
        }
    }
    // Without a buffer no word is looked for.
    EXPECT_FALSE(HitTest(*engine, 8 * 4, 4).word);
}

TEST(HitTest, FrameSlicesHitTheirFrameWhenItHasAUserIdAndAnActiveType) {
    // Line 0 "ab" at y 0..15; the frame's two slices at 16..31 and 32..35; "cd" below.
    TestEngine engine(100, 200);
    engine->Settings().imageInset = 0;
    ASSERT_TRUE(engine->SetFrameSlots(3));
    for (int32_t frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(engine->LoadFrameImage(frame, Frame(40, 20)));
    ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(2, 6, 0, 3).Value());  // no UserID
    ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(1, 7, 55, 3).Value()); // inactive type
    ASSERT_TRUE(engine->FrameRefs().InsertFrameRef(0, 5, 44, 3).Value());
    engine->Settings().linkStyles[7].active = false;
    ASSERT_TRUE(engine.Load(DocumentBuilder("ab\r\ncd")));
    // Frames in list order: 0 (lines 1-2), 1 (lines 3-4), 2 (lines 5-6).
    HitResult hit = HitTest(*engine, 30, 20);
    EXPECT_TRUE(hit.isFrame);
    EXPECT_EQ(hit.userId, 44);
    EXPECT_EQ(hit.linkType, 5);
    EXPECT_EQ(hit.startIndex, 1);
    EXPECT_EQ(hit.endIndex, 2);
    EXPECT_EQ(hit.frameX, 30);
    EXPECT_EQ(hit.frameY, 16);
    EXPECT_EQ(hit.line, -1);
    EXPECT_EQ(HitTest(*engine, 30, 33).userId, 44);
    EXPECT_EQ(HitTest(*engine, 30, 40).userId, -1); // inactive type
    EXPECT_EQ(HitTest(*engine, 30, 60).userId, -1); // UserID 0
    EXPECT_EQ(hypertext::HitTestLink(*engine, 30, 20).userId, -1);

    // With only part of the frame shown its y is not given.
    engine->ResizeEngine(100, 34);
    EXPECT_EQ(engine->Layout().bottomLine, 1);
    hit = HitTest(*engine, 30, 20);
    EXPECT_EQ(hit.userId, 44);
    EXPECT_EQ(hit.frameY, -1);
}

} // namespace
} // namespace hypertext_test
