/*
 * Checks the text search in three ways: a table of hand-picked edge cases, a comparison with a
 * simple scan over many random texts, and the wrapper that turns a hit into a found range. Texts
 * go through ExactText so the searched block has no spare bytes behind it, while patterns are
 * passed as views of their strings. Both window ends are inclusive, and the tests write -1 for no
 * match.
 */
#include "hypertext/find/text_search.h"
#include "platform/base/code_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace hypertext {
namespace {

// The text in a heap block of exactly its size, so that a read past its end is caught.
class ExactText {
public:
    // An empty text is fine too: a zero-length array allocation gives a valid pointer that must
    // not be read.
    explicit ExactText(std::string_view text) : m_bytes(new uint8_t[text.size()]), m_size(text.size()) {
        std::copy(text.begin(), text.end(), m_bytes.get());
    }
    std::span<const uint8_t> Bytes() const { return std::span<const uint8_t>(m_bytes.get(), m_size); }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size;
};

// The span borrows the pattern's bytes, so the string behind it must outlive the search call.
std::span<const uint8_t> Pattern(std::string_view pattern) {
    return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(pattern.data()), pattern.size());
}

// The window limits where a match may lie, not what counts as its neighbour. In \"abc\" with
// window 0..1, \"ab\" fits but is no whole word, because the c after it is still looked at. In
// \"isis is\" the match at 0 is followed by a letter and the one at 2 is preceded by one, so the
// search goes on to 5. \"needle\" at 4 ends on 4 + 6 - 1 = 9, so end 9 finds it and end 8 does
// not.
TEST(SearchText, FindsTheFirstMatchWithinTheWindow) {
    constexpr MatchCase kCase = MatchCase::Yes;
    constexpr MatchCase kAnyCase = MatchCase::No;
    constexpr WholeWords kWords = WholeWords::Yes;
    constexpr WholeWords kAnywhere = WholeWords::No;
    struct Case {
        const char* name;
        std::string_view text;
        int32_t start;
        int32_t end;
        MatchCase matchCase;
        WholeWords wholeWords;
        std::string_view pattern;
        int32_t expected;
    } cases[] = {
        {"a capitalised word found in lower case", "see needle", 0, 9, kAnyCase, kAnywhere, "Needle", 4},
        {"but not case-sensitively", "see needle", 0, 9, kCase, kAnywhere, "Needle", -1},
        {"accented letters by the code page's case table", "caf\xE9!", 0, 4, kAnyCase, kAnywhere, "CAF\xC9",
         0},
        {"two letters at the start of a longer word", "isolate is.", 0, 10, kCase, kAnywhere, "is", 0},
        {"as a whole word only where they stand alone", "isolate is.", 0, 10, kCase, kWords, "is", 8},
        {"a rejected match lets the search go on", "isis is", 0, 6, kCase, kWords, "is", 5},
        {"digits are boundaries", "a1is2", 0, 4, kCase, kWords, "is", 2},
        {"an apostrophe is a boundary", "don't", 0, 4, kCase, kWords, "don", 0},
        {"a letter of the code page is no boundary", "\xDFis is", 0, 5, kCase, kWords, "is", 4},
        {"a lower-case accented letter is no boundary", "\xFFis", 0, 2, kCase, kWords, "is", -1},
        {"a whole word at the end of the text", "see ab", 0, 5, kCase, kWords, "ab", 4},
        {"a whole word at the start of the text", "ab c", 0, 3, kCase, kWords, "ab", 0},
        {"the byte after the window is still the word's neighbour", "abc", 0, 1, kCase, kWords, "ab", -1},
        {"a match ending on EndIndex", "abc needle", 0, 9, kCase, kAnywhere, "needle", 4},
        {"a match ending one past EndIndex", "abc needle", 0, 8, kCase, kAnywhere, "needle", -1},
        {"a match ending at the text's end, EndIndex beyond it", "xxab", 0, 100, kCase, kAnywhere, "ab", 2},
        {"the shift byte would lie past the text", "xxxa", 0, 3, kCase, kAnywhere, "ab", -1},
        {"the window starts at start", "ab ab", 1, 4, kCase, kAnywhere, "ab", 3},
        {"a pattern longer than the window", "abcdef", 0, 2, kCase, kAnywhere, "abcd", -1},
        {"a pattern longer than the text", "abc", 0, 2, kCase, kAnywhere, "abcd", -1},
        {"start at the text length", "abc", 3, 5, kCase, kAnywhere, "c", -1},
        {"start past the end", "abc", 9, 12, kCase, kAnywhere, "c", -1},
        {"a negative start", "abc", -1, 2, kCase, kAnywhere, "a", -1},
        {"end before start", "abc", 2, 1, kCase, kAnywhere, "c", -1},
        {"an empty pattern", "abc", 0, 2, kCase, kAnywhere, "", -1},
        {"an empty text", "", 0, 0, kCase, kAnywhere, "a", -1},
        {"a one-character text", "a", 0, 0, kCase, kWords, "a", 0},
        {"bytes above 0x7F compare as bytes", "x\x85y", 0, 2, kCase, kAnywhere, "\x85y", 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        ExactText text(row.text);
        std::optional<int32_t> found =
            SearchText(text.Bytes(), row.start, row.end, row.matchCase, row.wholeWords, Pattern(row.pattern));
        // No valid position is negative, so -1 can stand for an empty result without hiding a hit.
        EXPECT_EQ(found.value_or(-1), row.expected);
    }
}

// The quick search against a plain scan of every position, on seeded random texts over a small
// alphabet with case pairs, accented letters and boundaries, so that shifts are tried widely.
TEST(SearchText, AgreesWithAPlainScanOnRandomTexts) {
    // The literal is split because a hex escape takes in every hex digit that follows: joined, the
    // 1 would become part of the escape before it. The pieces are concatenated only after escapes
    // are read.
    const std::string alphabet = "aAbB \xE9\xC9\xFF\x9F"
                                 "1.";
    // This scan is kept plain on purpose of comparison: it tries each position in turn and skips
    // nothing, so it shares no shift logic with the search under test.
    auto reference = [](std::string_view text, size_t start, size_t end, MatchCase matchCase,
                        WholeWords words, std::string_view pattern) -> int32_t {
        auto fold = [&](char byte) {
            auto value = static_cast<uint8_t>(byte);
            return matchCase == MatchCase::Yes ? value : base::ToUpper1252(value);
        };
        // Letters are judged after upper-casing whatever the matchCase, so word boundaries do not
        // change with case sensitivity.
        auto isLetter = [](char byte) {
            return base::IsLetter1252(base::ToUpper1252(static_cast<uint8_t>(byte)));
        };
        // The subtraction needs a non-empty text; the rounds below draw at least one character. An
        // end beyond the text is pulled back to the last byte.
        size_t last = std::min(end, text.size() - 1);
        // The limit is written as a sum because size_t cannot go negative: a pattern of 4 in a
        // text of 3 gives 4 <= 3 and the loop ends at once, where a subtraction would wrap to a
        // huge number.
        for (size_t at = start; at + pattern.size() <= last + 1; ++at) {
            bool same = true;
            for (size_t index = 0; index < pattern.size() && same; ++index)
                same = fold(text[at + index]) == fold(pattern[index]);
            if (!same)
                continue;
            // Neighbours come from the whole text, even outside the window. The position tests run
            // first and keep the reads within the text at both ends.
            bool alone = (at == 0 || !isLetter(text[at - 1])) &&
                         (at + pattern.size() >= text.size() || !isLetter(text[at + pattern.size()]));
            if (words == WholeWords::No || alone)
                return static_cast<int32_t>(at);
        }
        return -1;
    };
    // The seed is fixed and each draw stands in its own statement or loop step, so every run tests
    // the same sequence and a failing round number can be reproduced. Adding or reordering draws
    // changes all later rounds.
    std::mt19937 random(20261219);
    auto pick = [&](size_t count) {
        std::string bytes;
        for (size_t index = 0; index < count; ++index)
            bytes += alphabet[random() % alphabet.size()];
        return bytes;
    };
    int found = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = pick(1 + random() % 40);
        // Patterns of one to four characters over so small an alphabet match often; longer ones
        // would rarely be found.
        std::string pattern = pick(1 + random() % 4);
        size_t start = random() % text.size();
        // The end runs from start up to start + size + 1, so it is never before start but may lie
        // past the text. For a text of 5 and start 4 it falls in 4..10.
        size_t end = start + random() % (text.size() + 2);
        auto matchCase = random() % 2 ? MatchCase::Yes : MatchCase::No;
        auto words = random() % 3 == 0 ? WholeWords::Yes : WholeWords::No;
        ExactText exact(text);
        int32_t expected = reference(text, start, end, matchCase, words, pattern);
        std::optional<int32_t> actual =
            SearchText(exact.Bytes(), static_cast<int32_t>(start), static_cast<int32_t>(end), matchCase,
                       words, Pattern(pattern));
        ASSERT_EQ(actual.value_or(-1), expected) << "round " << round;
        found += expected >= 0;
    }
    // The run tries matches and misses alike.
    EXPECT_GT(found, 1000);
    // Together the two bounds demand at least 1001 hits and 1001 misses out of 20000 rounds, so a
    // change to the alphabet or lengths that made the comparison one-sided would fail here.
    EXPECT_LT(found, 19000);
}

TEST(FindText, SetsTheFoundRangeOnlyForAFormattedTextAndAnOrderedRange) {
    ExactText text("see needle");
    FoundValues hit =
        FindText(text.Bytes(), Formatted::Yes, 0, 9, MatchCase::No, WholeWords::No, Pattern("NEEDLE"));
    // The found end is inclusive, 4 + 6 - 1 = 9, and the two link fields stay at -1 because a text
    // hit has no user id or link type.
    EXPECT_EQ(hit, (FoundValues{4, 9, -1, -1}));
    // From here on each call changes one condition, and each must give default values: text not
    // formatted, range reversed, negative start, and finally a pattern that differs in case.
    EXPECT_EQ(FindText(text.Bytes(), Formatted::No, 0, 9, MatchCase::No, WholeWords::No, Pattern("needle")),
              FoundValues{});
    EXPECT_EQ(FindText(text.Bytes(), Formatted::Yes, 9, 0, MatchCase::No, WholeWords::No, Pattern("needle")),
              FoundValues{});
    EXPECT_EQ(FindText(text.Bytes(), Formatted::Yes, -1, 9, MatchCase::No, WholeWords::No, Pattern("see")),
              FoundValues{});
    EXPECT_EQ(FindText(text.Bytes(), Formatted::Yes, 0, 9, MatchCase::Yes, WholeWords::No, Pattern("NEEDLE")),
              FoundValues{});
}

} // namespace
} // namespace hypertext
