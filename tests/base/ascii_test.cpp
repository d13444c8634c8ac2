// ASCII case folding: only A-Z fold, bytes of the code page above 0x7F compare as they are.

#include "platform/base/ascii.h"

#include <gtest/gtest.h>

namespace {

TEST(AsciiCase, FoldsOnlyAsciiLetters) {
    struct Row {
        const char* name;
        std::string_view left;
        std::string_view right;
        bool equal;
    };
    const Row rows[] = {
        {"same letters, other case", "KavroImage.KavroImage", "kavroimage.KAVROIMAGE", true},
        {"other length", "pwd", "pwd ", false},
        {"empty", "", "", true},
        {"bracket and backquote are no letters", "[", "{", false},
        {"at sign and backquote", "@", "`", false},
        {"accented letters stay as they are", "\xC9", "\xE9", false},
        {"digits", "Lesson1", "LESSON1", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(base::EqualsIgnoreAsciiCase(row.left, row.right), row.equal);
    }
    EXPECT_TRUE(base::StartsWithIgnoreAsciiCase("SELECT * FROM System", "select"));
    EXPECT_FALSE(base::StartsWithIgnoreAsciiCase("sel", "select"));
}

TEST(AsciiCase, OrdersByFoldedBytes) {
    EXPECT_TRUE(base::LessIgnoreAsciiCase("alpha", "BETA"));
    EXPECT_FALSE(base::LessIgnoreAsciiCase("BETA", "alpha"));
    EXPECT_FALSE(base::LessIgnoreAsciiCase("Name", "nAME"));
    EXPECT_TRUE(base::LessIgnoreAsciiCase("Name", "names"));
    // A folded letter sorts after '_' (0x5F) as its lower case does.
    EXPECT_TRUE(base::LessIgnoreAsciiCase("A_", "a`"));
    EXPECT_TRUE(base::LessIgnoreAsciiCase("_", "A"));
}

} // namespace
