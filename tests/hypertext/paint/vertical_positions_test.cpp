// Vertical positions on the fake metrics face: text lines are 16 pixels (baseline 12 below the
// top of the cell, descent 4), so with no gaps line k of a view from line 0 has its baseline at
// 12 + 16k.

#include "hypertext/engine/support/test_engine.h"
#include "hypertext/paint/vertical_positions.h"

#include <gtest/gtest.h>

namespace hypertext_test {
namespace {

using hypertext::Draw;

// Ten one-word lines.
DocumentBuilder TenLines(int16_t lineSpacing = 0) {
    ParagraphFormat paragraph = Paragraph(0, 49);
    paragraph.lineSpacing = lineSpacing;
    return DocumentBuilder("l0 l1 l2 l3 l4 l5 l6 l7 l8 l9 ").Paragraph(paragraph);
}

std::vector<int32_t> ShownY(const hypertext::TextEngine& engine) {
    std::vector<int32_t> ys;
    const hypertext::TextLayout& layout = engine.Layout();
    for (int32_t line = layout.topLine; line >= 0 && line <= layout.bottomLine; ++line)
        ys.push_back(layout.lines[static_cast<size_t>(line)].y);
    return ys;
}

TEST(VerticalPositions, FromTheTopTheLinesThatFitAreShown) {
    TestEngine engine(24, 50);
    ASSERT_TRUE(engine.Load(TenLines()));
    ASSERT_EQ(engine->Layout().LineCount(), 10);
    // Installing positions line 0 at the top.
    EXPECT_EQ(engine->Layout().topLine, 0);
    EXPECT_EQ(engine->Layout().bottomLine, 2);
    EXPECT_EQ(ShownY(*engine), (std::vector<int32_t>{12, 28, 44}));

    hypertext::ScrollToTop(*engine, 4, Draw::No);
    EXPECT_EQ(engine->Layout().topLine, 4);
    EXPECT_EQ(engine->Layout().bottomLine, 6);

    // Margins move the first baseline and shorten the view.
    engine->Settings().margins.top = 5;
    engine->Settings().margins.bottom = 3;
    hypertext::ScrollToTop(*engine, 0, Draw::No);
    EXPECT_EQ(ShownY(*engine), (std::vector<int32_t>{17, 33}));
}

TEST(VerticalPositions, ALineWhoseGapBelowDoesNotFitIsNotShown) {
    // Gap below 3: baselines 12, 31, 50; line 2's descent ends at 54, its gap at 57.
    TestEngine engine(24, 56);
    ASSERT_TRUE(engine.Load(TenLines(45)));
    EXPECT_EQ(engine->Layout().bottomLine, 1);
    EXPECT_EQ(ShownY(*engine), (std::vector<int32_t>{12, 31}));
}

TEST(VerticalPositions, FromTheBottomTheViewGoesUpWhileLinesFit) {
    TestEngine engine(24, 50);
    ASSERT_TRUE(engine.Load(TenLines()));
    hypertext::ScrollToBottom(*engine, 9, Draw::No);
    // The bottom baseline sits its descent above the bottom; a line above is shown while its
    // baseline is at least its height below the top.
    EXPECT_EQ(engine->Layout().bottomLine, 9);
    EXPECT_EQ(engine->Layout().topLine, 8);
    EXPECT_EQ(ShownY(*engine), (std::vector<int32_t>{30, 46}));

    // Past the last line means the last line.
    hypertext::ScrollToBottom(*engine, 99, Draw::No);
    EXPECT_EQ(engine->Layout().bottomLine, 9);

    // When even line 0 fits, the view is laid out from the top.
    hypertext::ScrollToBottom(*engine, 1, Draw::No);
    EXPECT_EQ(engine->Layout().topLine, 0);
    EXPECT_EQ(engine->Layout().bottomLine, 2);
    EXPECT_EQ(ShownY(*engine), (std::vector<int32_t>{12, 28, 44}));

    // By character.
    hypertext::ScrollCharToBottom(*engine, 15, Draw::No); // "l5"
    EXPECT_EQ(engine->Layout().bottomLine, 5);
    hypertext::ScrollCharToTop(*engine, 28, Draw::No); // "l9"
    EXPECT_EQ(engine->Layout().topLine, 9);
    hypertext::ScrollCharToTop(*engine, 500, Draw::No);
    EXPECT_EQ(engine->Layout().topLine, 9);
}

TEST(VerticalPositions, ScrollingMovesTheTopLineWithinTheText) {
    TestEngine engine(24, 50);
    ASSERT_TRUE(engine.Load(TenLines()));
    hypertext::ScrollToTop(*engine, 1, Draw::No);
    EXPECT_EQ(hypertext::ScrollUp(*engine, 3, Draw::No), 1);
    EXPECT_EQ(engine->Layout().topLine, 0);
    EXPECT_EQ(hypertext::ScrollUp(*engine, 3, Draw::No), 0);

    EXPECT_EQ(hypertext::ScrollDown(*engine, 2, Draw::No), 2);
    EXPECT_EQ(engine->Layout().topLine, 2);
    // The bottom line may not pass the last line.
    EXPECT_EQ(hypertext::ScrollDown(*engine, 20, Draw::No), 5);
    EXPECT_EQ(engine->Layout().topLine, 7);
    EXPECT_EQ(engine->Layout().bottomLine, 9);
    EXPECT_EQ(hypertext::ScrollDown(*engine, 1, Draw::No), 0);
    EXPECT_EQ(hypertext::ScrollDown(*engine, 0, Draw::No), 0);
}

TEST(VerticalPositions, WithNothingFittingScrollingDownStillGoesForward) {
    TestEngine engine(24, 10);
    ASSERT_TRUE(engine.Load(TenLines()));
    // Nothing is shown: the bottom line is the one above the top.
    EXPECT_EQ(engine->Layout().topLine, 0);
    EXPECT_EQ(engine->Layout().bottomLine, -1);
    hypertext::ScrollToTop(*engine, 5, Draw::No);
    EXPECT_EQ(engine->Layout().bottomLine, 4);
    EXPECT_EQ(hypertext::ScrollDown(*engine, 1, Draw::No), 1);
    EXPECT_EQ(engine->Layout().topLine, 6);
    hypertext::ScrollToTop(*engine, 9, Draw::No);
    EXPECT_EQ(hypertext::ScrollDown(*engine, 1, Draw::No), 0);
    EXPECT_EQ(engine->Layout().topLine, 9);
}

} // namespace
} // namespace hypertext_test
