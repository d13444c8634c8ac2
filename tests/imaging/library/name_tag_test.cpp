#include "imaging/library/name_tag.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

TEST(NameTag, PacksFirstFourWindows1252CharactersLowByteFirst) {
    struct Case {
        const char* name;
        const char* text;
        NameTag tag;
    } cases[] = {
        {"four letters", "ABCD", 0x44434241},
        {"short name padded with blanks", "AB", 0x20204241},
        {"empty name is four blanks", "", 0x20202020},
        {"characters past four ignored", "ABCDE", 0x44434241},
        {"lower case differs", "abcd", 0x64636261},
        {"type tag keeps its blank", "MM1 ", 0x20314D4D},
        {"Latin-1 letter as its byte", "\xC3\xA9t\xC3\xA9", 0x20E974E9},
        {"euro sign is byte 0x80", "\xE2\x82\xAC", 0x20202080},
        {"character outside the code page", "\xCE\xA9", 0x2020203F},
        {"malformed UTF-8 byte",
         "\xFF"
         "A",
         0x2020413F},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PackNameTag(row.text), row.tag);
    }
}

TEST(NameTag, UnpacksToFourCharactersAndBackForEveryByte) {
    EXPECT_EQ(UnpackNameTag(0x20314D4D), "MM1 ");
    EXPECT_EQ(UnpackNameTag(PackNameTag("GRP")), "GRP ");
    for (uint32_t byte = 1; byte < 256; ++byte) {
        NameTag tag = byte | 0x41414100u;
        EXPECT_EQ(PackNameTag(UnpackNameTag(tag)), tag) << "byte " << byte;
    }
}

TEST(NameTag, UnsignedOrderDiffersFromStringOrder) {
    // The first character is the lowest byte, so "BA" sorts before "AB" by tag; a top byte of
    // 0x80 or more sorts last as an unsigned number and first as a signed one.
    EXPECT_LT(PackNameTag("BA"), PackNameTag("AB"));
    EXPECT_GT(PackNameTag("AAA\xC3\xA9"), PackNameTag("ZZZZ"));
    EXPECT_LT(static_cast<int32_t>(PackNameTag("AAA\xC3\xA9")), static_cast<int32_t>(PackNameTag("ZZZZ")));
}

} // namespace
} // namespace imaging
