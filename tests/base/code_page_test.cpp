/*
 * Checks the conversion between Windows-1252 bytes and UTF-8, and the case and letter tables built
 * on that code page. Bytes go to UTF-8 without loss, but the way back puts a question mark where
 * there is no match. Case mapping works byte by byte for code page strings, and the UTF-8 variants
 * apply the same mapping to the characters that the code page contains.
 */
#include "platform/base/code_page.h"

#include <gtest/gtest.h>

#include <string>

using namespace base;

// Covers the zero byte and the bytes that Windows-1252 leaves unassigned; a lossy mapping for a
// single one would break the comparison.
TEST(CodePage, EveryByteSurvivesTheRoundTripThroughUtf8) {
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    std::string utf8 = Utf8FromWindows1252(all);
    EXPECT_EQ(Windows1252FromUtf8(utf8), all);
}

TEST(CodePage, BytesOfTheHighRowAndLatin1) {
    struct Row {
        uint8_t byte;
        char32_t codePoint;
        const char* utf8;
    };
    // Between 0x80 and 0x9F the code points differ from the bytes, as 0x80 and U+20AC show, except
    // for unassigned bytes such as 0x81 and 0x9D, which keep their value. From 0xA0 on, byte and
    // code point are equal.
    const Row rows[] = {
        {0x41, U'A', "A"},          {0x80, 0x20AC, "\xE2\x82\xAC"}, {0x81, 0x0081, "\xC2\x81"},
        {0x8A, 0x0160, "\xC5\xA0"}, {0x92, 0x2019, "\xE2\x80\x99"}, {0x9D, 0x009D, "\xC2\x9D"},
        {0x9F, 0x0178, "\xC5\xB8"}, {0xA0, 0x00A0, "\xC2\xA0"},     {0xE9, 0x00E9, "\xC3\xA9"},
        {0xFF, 0x00FF, "\xC3\xBF"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.byte));
        EXPECT_EQ(CodePointOfWindows1252(row.byte), row.codePoint);
        EXPECT_EQ(Windows1252OfCodePoint(row.codePoint), row.byte);
        EXPECT_EQ(Utf8FromWindows1252(std::string(1, static_cast<char>(row.byte))), row.utf8);
    }
}

TEST(CodePage, UnmappableAndBrokenUtf8BecomeTheDefaultChar) {
    struct Row {
        const char* name;
        std::string utf8;
        std::string expected;
    };
    const Row rows[] = {
        {"character outside the code page", "a\xE6\x97\xA5z", "a?z"},
        {"four-byte character", "\xF0\x9F\x98\x80", "?"},
        {"lone continuation byte", "\x80", "?"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"truncated at the end", "ok\xE2\x82", "ok??"},
        {"invalid lead byte", "\xFF", "?"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Windows1252FromUtf8(row.utf8), row.expected);
    }
    // The single-character function reports a missing match as an empty optional; the question
    // mark is added only by the string conversion.
    EXPECT_EQ(Windows1252OfCodePoint(0x0100), std::nullopt);
}

TEST(CodePage, CaseMappingAndLetterTable) {
    struct Row {
        uint8_t byte;
        uint8_t upper;
        uint8_t lower;
        bool letter;
    };
    // Pairs are not always 0x20 apart: 0xFF has its capital at 0x9F. Letters without a partner in
    // the code page, such as 0xDF and 0xB5, map to themselves both ways, and the signs 0xD7 and
    // 0xF7 are no letters although they lie among them.
    const Row rows[] = {
        {'a', 'A', 'a', true},     {'Z', 'Z', 'z', true},     {'1', '1', '1', false},
        {'_', '_', '_', false},    {0xE9, 0xC9, 0xE9, true},  {0xC9, 0xC9, 0xE9, true},
        {0xF7, 0xF7, 0xF7, false}, {0xD7, 0xD7, 0xD7, false}, {0xFF, 0x9F, 0xFF, true},
        {0x9F, 0x9F, 0xFF, true},  {0x9A, 0x8A, 0x9A, true},  {0x8C, 0x8C, 0x9C, true},
        {0x9E, 0x8E, 0x9E, true},  {0xDF, 0xDF, 0xDF, true},  {0xB5, 0xB5, 0xB5, true},
        {0x83, 0x83, 0x83, true},  {0xAA, 0xAA, 0xAA, true},  {0xBA, 0xBA, 0xBA, true},
        {0x80, 0x80, 0x80, false}, {0xA0, 0xA0, 0xA0, false}, {0xDE, 0xDE, 0xFE, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.byte));
        EXPECT_EQ(ToUpper1252(row.byte), row.upper);
        EXPECT_EQ(ToLower1252(row.byte), row.lower);
        EXPECT_EQ(IsLetter1252(row.byte), row.letter);
    }
    int letters = 0;
    for (int i = 0; i < 256; ++i) {
        auto byte = static_cast<uint8_t>(i);
        letters += IsLetter1252(byte);
        // Only letters change case, and a changed byte maps back.
        if (!IsLetter1252(byte)) {
            EXPECT_EQ(ToUpper1252(byte), byte);
            EXPECT_EQ(ToLower1252(byte), byte);
        }
        if (ToUpper1252(byte) != byte) {
            EXPECT_EQ(ToLower1252(ToUpper1252(byte)), byte);
        }
    }
    // 52 ASCII letters, 8 between 0x80 and 0x9F, the three at 0xAA, 0xB5 and 0xBA, and 62 from
    // 0xC0 to 0xFF, where two of the 64 are signs: 125.
    EXPECT_EQ(letters, 125);
}

// In the UTF-8 sample the literal is split after \x9F because a hex escape would take the
// following "e" as another digit.
TEST(CodePage, WholeStrings) {
    EXPECT_EQ(UpperCase1252("Tav\xE9lin \xFF!"), "TAV\xC9LIN \x9F!");
    EXPECT_EQ(LowerCase1252("TAV\xC9LIN \x9F!"), "tav\xE9lin \xFF!");
    // UTF-8: characters of the code page are mapped, others and broken bytes kept.
    EXPECT_EQ(UpperCaseUtf8("stra\xC3\x9F"
                            "e \xC3\xA9t\xC3\xA9 \xC3\xBF \xE6\x97\xA5 \xFF"),
              "STRA\xC3\x9F"
              "E \xC3\x89T\xC3\x89 \xC5\xB8 \xE6\x97\xA5 \xFF");
    EXPECT_TRUE(EqualsIgnoreCaseUtf8("Lesson1.MPG", "LESSON1.mpg"));
    EXPECT_TRUE(EqualsIgnoreCaseUtf8("Caf\xC3\xA9", "CAF\xC3\x89"));
    // Folding removes the difference of case only; an accent still makes two letters different.
    EXPECT_FALSE(EqualsIgnoreCaseUtf8("Cafe", "CAF\xC3\x89"));
}
