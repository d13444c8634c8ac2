/*
 * Feeds the decoder hand-made code streams and encoder output, then compares the bytes that come
 * back. Most tests build an object with Stream, which puts a header before packed codes, and read
 * the result through Expand, which also checks that decoding left the block unlocked. Failure
 * tests call DecodeLzw directly and compare the global block count before and after, so a block
 * kept on an error path shows up. The later tests rely on the encoder, so a mismatch there can
 * come from either side.
 */
#include "imaging/kavro_error.h"
#include "imaging/lzw/lzw_decoder.h"
#include "imaging/lzw/lzw_format.h"
#include "platform/base/global_memory.h"
#include "tools/library/lzw_encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace imaging {
namespace {

struct Code {
    uint32_t value;
    int width;
};

// The size is stored low byte first: 7 becomes 07 00 00 00 after the two signature bytes.
std::vector<uint8_t> Header(uint32_t declaredSize) {
    return {'C',
            '1',
            static_cast<uint8_t>(declaredSize),
            static_cast<uint8_t>(declaredSize >> 8),
            static_cast<uint8_t>(declaredSize >> 16),
            static_cast<uint8_t>(declaredSize >> 24)};
}

// An "MM1 " object of hand-picked codes.
std::vector<uint8_t> Stream(uint32_t declaredSize, const std::vector<Code>& codes) {
    // The caller picks each code's width, and nothing here checks it against the widen and clear
    // codes. That is what lets a test write streams the decoder must refuse.
    tools::LzwBitWriter writer;
    for (const Code& code : codes)
        writer.Put(code.value, code.width);
    std::vector<uint8_t> object = Header(declaredSize);
    std::vector<uint8_t> packed = writer.Finish();
    object.insert(object.end(), packed.begin(), packed.end());
    return object;
}

// A failed decode records a test failure and yields an empty vector. The bytes are copied out
// while the lock is held; the guard is declared after the block, so it unlocks before the block is
// destroyed.
std::vector<uint8_t> Expand(const std::vector<uint8_t>& object) {
    base::Result<base::GlobalBlock> block = DecodeLzw(object);
    EXPECT_TRUE(block.Ok()) << block.Error();
    if (!block)
        return {};
    EXPECT_EQ(base::GlobalLockCount(block->Get()), 0u);
    base::GlobalLockGuard lock(block->Get());
    return std::vector<uint8_t>(lock.Bytes(), lock.Bytes() + lock.Size());
}

std::vector<uint8_t> Bytes(std::string_view text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// In these streams 256 ends, 257 widens, 258 clears and 259 is the first entry. In the row with
// two widens, 65 gives A, 66 gives B and makes 259 = AB, and 259 gives AB. After the clear, 67
// gives C, and 259 is then the entry about to be made, C plus its own first byte, so CC completes
// ABABCCC.
TEST(LzwDecoder, DecodesTheEdgeCasesOfTheCodeStream) {
    struct Case {
        const char* name;
        uint32_t declaredSize;
        std::vector<Code> codes;
        std::vector<uint8_t> expected;
    } cases[] = {
        {"only the end code gives the declared size, zeroed", 5, {{256, 9}}, {0, 0, 0, 0, 0}},
        {"code equal to the next entry is previous string plus its first byte",
         3,
         {{65, 9}, {259, 9}, {256, 9}},
         Bytes("AAA")},
        {"two widens make 11-bit codes and a clear makes them 9 again, numbering from 259",
         7,
         {{65, 9}, {257, 9}, {257, 10}, {66, 11}, {259, 11}, {258, 11}, {67, 9}, {259, 9}, {256, 9}},
         Bytes("ABABCCC")},
        {"output stops at the declared size", 2, {{65, 9}, {66, 9}, {67, 9}, {256, 9}}, Bytes("AB")},
        {"a string longer than the room left is cut",
         4,
         {{65, 9}, {66, 9}, {259, 9}, {261, 9}},
         Bytes("ABAB")},
        {"a stream that ends without the end code ends there", 5, {{65, 9}, {66, 9}}, {'A', 'B', 0, 0, 0}},
        {"no codes at all", 3, {}, {0, 0, 0}},
        {"declared size 0", 0, {{65, 9}, {256, 9}}, {}},
        {"end code as the first code after a clear", 2, {{65, 9}, {258, 9}, {256, 9}}, {'A', 0}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Expand(Stream(row.declaredSize, row.codes)), row.expected);
    }
}

TEST(LzwDecoder, DecodesTheWorkedExampleOfItsReadme) {
    // After the six header bytes come the same nine codes as the two-widens row above, high bit
    // first: 0x20 0xC0 starts with 001000001, which is 65. Their widths add up to 88 bits, exactly
    // the remaining 11 bytes.
    std::vector<uint8_t> object{0x43, 0x31, 0x07, 0x00, 0x00, 0x00, 0x20, 0xC0, 0x50,
                                0x10, 0x84, 0x40, 0xC8, 0x11, 0x0E, 0x07, 0x00};
    EXPECT_EQ(Expand(object), Bytes("ABABCCC"));
}

TEST(LzwDecoder, RejectsBadHeadersAndCorruptStreamsWithoutLeaking) {
    // Six widens, sent at widths 9 to 14, leave the decoder reading 15-bit codes. The next two
    // streams each add one bad code at that width.
    std::vector<Code> widenToFifteen;
    widenToFifteen.push_back({65, 9});
    for (int width = 9; width < 15; ++width)
        widenToFifteen.push_back({257, width});
    std::vector<Code> codeAtCapacity = widenToFifteen;
    codeAtCapacity.push_back({kLzwDictionaryCapacity, 15});
    std::vector<Code> widenPastFifteen = widenToFifteen;
    widenPastFifteen.push_back({257, 15});
    // Value 65 fits in 9 bits, so no widen is needed however many entries are made. The declared
    // 40000 bytes exceed the 19404 written, so the output can't fill up before the dictionary
    // does.
    std::vector<Code> entryPastCapacity;
    // The first code makes no entry and each later one makes one: code k makes entry 257 + k,
    // so code 19403 makes the last entry, 19660, and code 19404 would make 19661.
    for (int code = 0; code < 19404; ++code)
        entryPastCapacity.push_back({65, 9});

    struct Case {
        const char* name;
        std::vector<uint8_t> object;
    } cases[] = {
        {"signature C0", {'C', '0', 1, 0, 0, 0, 0x20, 0x80}},
        {"signature c1", {'c', '1', 1, 0, 0, 0, 0x20, 0x80}},
        {"shorter than the six-byte header", {'C', '1', 1, 0, 0}},
        {"empty", {}},
        {"code above the next entry", Stream(8, {{65, 9}, {260, 9}, {256, 9}})},
        {"first code not a byte", Stream(8, {{300, 9}, {256, 9}})},
        {"widen as the first code", Stream(8, {{257, 9}, {65, 10}, {256, 10}})},
        {"first code after a clear not a byte", Stream(8, {{65, 9}, {258, 9}, {259, 9}})},
        {"code at the dictionary's capacity", Stream(8, codeAtCapacity)},
        {"width beyond 15 bits", Stream(8, widenPastFifteen)},
        {"entry beyond 19660", Stream(40000, entryPastCapacity)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Taken anew for each row, so that a leak is reported against the row that caused it.
        size_t blocksBefore = base::GlobalBlockCount();
        base::Result<base::GlobalBlock> block = DecodeLzw(row.object);
        EXPECT_EQ(block.Error(), ErrInvalidDib);
        EXPECT_EQ(base::GlobalBlockCount(), blocksBefore);
    }
    // One code fewer makes entry 19660, the last one there is room for.
    entryPastCapacity.pop_back();
    // The end code makes no entry. The 19403 bytes decoded are followed by zeros up to the
    // declared 40000.
    entryPastCapacity.push_back({256, 9});
    EXPECT_EQ(Expand(Stream(40000, entryPastCapacity)).size(), 40000u);
}

// The codes themselves are valid, so the error can only come from the size in the header.
TEST(LzwDecoder, DeclaredSizeBeyondMemoryIsOutOfMemory) {
    size_t blocksBefore = base::GlobalBlockCount();
    base::Result<base::GlobalBlock> block = DecodeLzw(Stream(0xFFFFFFFFu, {{65, 9}, {256, 9}}));
    EXPECT_EQ(block.Error(), ErrOutOfMemory);
    EXPECT_EQ(base::GlobalBlockCount(), blocksBefore);
}

TEST(LzwDecoder, ZeroesWhatTheStreamLeavesUnwritten) {
    std::vector<uint8_t> object = Stream(6, {{65, 9}, {66, 9}, {256, 9}});
    // Filling with 0xBB proves that the decoder writes the zeros itself; a block that was zeroed
    // when allocated would hide a missing fill.
    std::vector<uint8_t> output(6, 0xBB);
    base::Result<size_t> written = DecodeLzwCodes(std::span(object).subspan(kLzwHeaderSize), output);
    ASSERT_TRUE(written.Ok());
    EXPECT_EQ(*written, 2u);
    EXPECT_EQ(output, (std::vector<uint8_t>{'A', 'B', 0, 0, 0, 0}));
}

// Values run from 0 to alphabet - 1, so alphabet must be at least 1. The fixed seed makes a
// failure repeatable.
std::vector<uint8_t> PseudoRandom(size_t size, int alphabet, uint32_t seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> pick(0, alphabet - 1);
    std::vector<uint8_t> data(size);
    for (uint8_t& byte : data)
        byte = static_cast<uint8_t>(pick(generator));
    return data;
}

TEST(LzwDecoder, RoundTripsTheEncoderUpTo15BitCodesAndClears) {
    std::vector<uint8_t> everyByte(256);
    for (int index = 0; index < 256; ++index)
        everyByte[index] = static_cast<uint8_t>(index);
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
        // Set for data that must push the encoder to 15-bit codes, entry 19660 and a clear.
        // Without those checks, a change to the encoder could quietly stop covering these limits.
        // The long run doesn't qualify: its strings grow by one byte a code, so about 775 codes
        // cover 300000 bytes.
        bool reachesTheEnds;
    } cases[] = {
        {"empty", {}, false},
        {"one byte", {42}, false},
        {"repeats", Bytes("ABABABABABABABABAAAAAAAAAAAAAAAAAB"), false},
        {"every byte value", everyByte, false},
        {"a long run of one byte", std::vector<uint8_t>(300000, 7), false},
        {"noise over all bytes", PseudoRandom(400000, 256, 1), true},
        {"noise over four bytes", PseudoRandom(1500000, 4, 2), true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        tools::LzwEncodeStats stats;
        std::vector<uint8_t> object = tools::MakeCompressedObject(row.data, &stats);
        if (row.reachesTheEnds) {
            EXPECT_EQ(stats.widestCode, 15);
            EXPECT_GE(stats.clears, 1);
            EXPECT_EQ(stats.highestEntry, 19660u);
        }
        EXPECT_EQ(Expand(object), row.data);
    }
}

TEST(LzwEncoder, SendsTheLongestKnownStringEachTime) {
    // A B AB ABA: the last code is the entry the decoder is about to make.
    EXPECT_EQ(tools::MakeCompressedObject(Bytes("ABABABA")),
              Stream(7, {{65, 9}, {66, 9}, {259, 9}, {261, 9}, {256, 9}}));
    EXPECT_EQ(tools::MakeCompressedObject({}), Stream(0, {{256, 9}}));
}

TEST(LzwDecoder, TruncatedStreamGivesAPrefixOfTheDataThenZeros) {
    std::vector<uint8_t> data = PseudoRandom(3000, 3, 3);
    std::vector<uint8_t> object = tools::MakeCompressedObject(data);
    // Starts with the bare header, which holds no codes, and cuts every 13 bytes after that, so
    // cuts can fall inside a code.
    for (size_t length = kLzwHeaderSize; length < object.size(); length += 13) {
        SCOPED_TRACE(length);
        std::vector<uint8_t> cut(object.begin(), object.begin() + static_cast<ptrdiff_t>(length));
        std::vector<uint8_t> expanded = Expand(cut);
        ASSERT_EQ(expanded.size(), data.size());
        // The data contains zeros too, so this count may run on into the zero fill. That doesn't
        // weaken the check: after the first mismatch everything must be zero, so a wrong nonzero
        // byte still fails.
        size_t written = 0;
        while (written < data.size() && expanded[written] == data[written])
            ++written;
        for (size_t index = written; index < expanded.size(); ++index)
            ASSERT_EQ(expanded[index], 0) << "at " << index;
    }
}

} // namespace
} // namespace imaging
