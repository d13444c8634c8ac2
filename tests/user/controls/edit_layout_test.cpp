// The multi-line edit's line breaking, on made-up advances so every width is known: each byte
// is 5 pixels wide and 'W' 12.
#include <gtest/gtest.h>

#include <string>

#include "platform/user/controls/edit_layout.h"

namespace user::controls {
namespace {

Advances TestAdvances() {
    Advances advances;
    advances.fill(5);
    advances['W'] = 12;
    return advances;
}

// Lines as "start-end-next" words.
std::string Dump(const std::vector<EditLine>& lines) {
    std::string dump;
    for (const EditLine& line : lines) {
        if (!dump.empty())
            dump += ' ';
        dump += std::to_string(line.start) + "-" + std::to_string(line.end) + "-" + std::to_string(line.next);
    }
    return dump;
}

TEST(EditLayoutTest, WrapsAtWordsAndBreaks) {
    struct Case {
        const char* name;
        const char* text;
        int width;
        const char* lines;
    };
    const Case cases[] = {
        {"empty text has one empty line", "", 100, "0-0-0"},
        {"one line that fits", "abc", 100, "0-3-3"},
        {"CR LF ends a line", "ab\r\ncd", 100, "0-2-4 4-6-6"},
        {"a final break leaves an empty last line", "ab\r\n", 100, "0-2-4 4-4-4"},
        {"lone LF and lone CR break too", "a\nb\rc", 100, "0-1-2 2-3-4 4-5-5"},
        {"empty paragraphs", "\r\n\r\n", 100, "0-0-2 2-2-4 4-4-4"},
        {"words wrap whole, their blank on the upper line", "one two three", 30, "0-4-4 4-8-8 8-13-13"},
        {"blanks hang past the edge", "abcde     f", 30, "0-10-10 10-11-11"},
        {"a word wider than the line breaks between characters", "abcdefghij", 20, "0-4-4 4-8-8 8-10-10"},
        {"a long word after a short one starts a line of its own", "ab cdefghij", 20, "0-3-3 3-7-7 7-11-11"},
        {"each line takes at least one byte", "ab", 1, "0-1-1 1-2-2"},
        {"advances count, not bytes", "WWWaa", 30, "0-2-2 2-5-5"},
        {"wrapping restarts after a break", "abcdef\r\nab", 20, "0-4-4 4-6-8 8-10-10"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Dump(WrapText(row.text, TestAdvances(), row.width)), row.lines);
    }
}

TEST(EditLayoutTest, CaretPositionsOnWrappedLines) {
    std::string text = "one two\r\nx";
    std::vector<EditLine> lines = WrapText(text, TestAdvances(), 30); // "one " / "two" / "x"
    ASSERT_EQ(Dump(lines), "0-4-4 4-7-9 9-10-10");
    // Where a line wraps, the position belongs to the next line unless the caret stands at the end.
    EXPECT_EQ(LineOf(lines, 4), 1u);
    EXPECT_EQ(LineOf(lines, 4, true), 0u);
    // After a hard break there is no such choice.
    EXPECT_EQ(LineOf(lines, 9, true), 2u);
    EXPECT_EQ(LineOf(lines, 0), 0u);
    EXPECT_EQ(LineOf(lines, 10), 2u);
    // The nearer edge of the character under x; past the end, the end.
    EXPECT_EQ(PositionOnLine(text, lines[1], TestAdvances(), 0), 4u);
    EXPECT_EQ(PositionOnLine(text, lines[1], TestAdvances(), 2), 4u);
    EXPECT_EQ(PositionOnLine(text, lines[1], TestAdvances(), 3), 5u);
    EXPECT_EQ(PositionOnLine(text, lines[1], TestAdvances(), 500), 7u);
    // A CR LF is one step; a lone LF is one byte.
    EXPECT_EQ(NextPosition(text, 7), 9u);
    EXPECT_EQ(PreviousPosition(text, 9), 7u);
    EXPECT_EQ(PreviousPosition("a\nb", 2), 1u);
    EXPECT_EQ(NextPosition(text, 10), 10u);
    EXPECT_EQ(PreviousPosition(text, 0), 0u);
}

} // namespace
} // namespace user::controls
