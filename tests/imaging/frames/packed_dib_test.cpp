/*
 * Exercises the packed-DIB functions on real global blocks: the checks and the row flip of
 * NormalizeDib, the sizes and offsets worked out from a header, and the making of blank frames.
 * MakeFrame supplies the hand-built frames, a header over a running byte pattern, so that a stray
 * write shows in a byte comparison. CreateBlankDib allocates its own block, and its result goes
 * back through PackedDibSize and NormalizeDib to show that the three agree on one layout.
 * GlobalPtr owners free the frames at the end of their scope.
 */
#include "imaging/frames/packed_dib.h"

#include "frame_fixture.h"
#include "imaging/kavro_error.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace imaging;
using imaging::testing::FrameHeader;
using imaging::testing::MakeFrame;
using imaging::testing::RequiredSize;

TEST(NormalizeDib, ValidatesHeaderAndBlockSize) {
    struct Row {
        const char* name;
        FrameHeader header;
        // Block size relative to what the header needs (ignored when absoluteSize is set).
        int64_t sizeDelta;
        // Zero means unset. Absolute sizes serve rows whose RequiredSize is too big to allocate in
        // a test, such as 65535 × 65535 at 24 bits, nearly 13 GB with its stride of 196608, or
        // rows that need a block unrelated to the header.
        size_t absoluteSize;
        int expected;
    };
    // An 8-bit frame carries 256 table entries whatever biClrUsed says, so 40 + 64 + 12 bytes,
    // enough for 16 entries and three rows, is refused. {3, 2, 16} with bit fields needs 40 + 12 +
    // 8 × 2 = 68 bytes; taking 12 away leaves room for the rows only if the masks are forgotten.
    // With height 0, a block of 44 bytes passes and one of 40 does not.
    const Row rows[] = {
        {"8-bit exact", {4, 3, 8}, 0, 0, kNoError},
        {"8-bit one byte short", {4, 3, 8}, -1, 0, ErrInvalidDib},
        {"8-bit larger block", {4, 3, 8}, 100, 0, kNoError},
        {"8-bit biClrUsed 16 still needs the full table", {4, 3, 8, kBiRgb, 40, 16}, 0, 0, kNoError},
        {"8-bit biClrUsed 16 sized by biClrUsed", {4, 3, 8, kBiRgb, 40, 16}, 0, 40 + 64 + 12, ErrInvalidDib},
        {"16-bit 5-5-5 exact", {3, 2, 16}, 0, 0, kNoError},
        {"16-bit bit fields exact", {3, 2, 16, kBiBitFields}, 0, 0, kNoError},
        {"16-bit bit fields without room for the masks", {3, 2, 16, kBiBitFields}, -12, 0, ErrInvalidDib},
        {"24-bit exact", {5, 2, 24}, 0, 0, kNoError},
        {"24-bit one byte short", {5, 2, 24}, -1, 0, ErrInvalidDib},
        {"top-down exact", {5, -3, 24}, 0, 0, kNoError},
        {"top-down one byte short", {5, -3, 24}, -1, 0, ErrInvalidDib},
        {"height 0", {5, 0, 24}, 4, 0, kNoError},
        {"block of 40 bytes", {1, 0, 24}, 0, 40, ErrInvalidDib},
        {"block of 20 bytes", {1, 0, 24}, 0, 20, ErrInvalidDib},
        {"old-style 12-byte header", {4, 2, 24, kBiRgb, 12}, 0, 0, ErrInvalidDib},
        {"header size 124", {4, 2, 24, kBiRgb, 124}, 0, 0, ErrInvalidDib},
        {"width 0", {0, 2, 24}, 0, 200, ErrInvalidDib},
        {"negative width", {-4, 2, 24}, 0, 200, ErrInvalidDib},
        {"width beyond the limit", {65536, 1, 8}, 0, 0, ErrInvalidDib},
        {"width at the limit", {65535, 1, 8}, 0, 0, kNoError},
        {"1 bit per pixel", {8, 2, 1}, 0, 200, ErrInvalidDib},
        {"4 bits per pixel", {8, 2, 4}, 0, 200, ErrInvalidDib},
        {"32 bits per pixel", {4, 2, 32}, 0, 0, ErrInvalidDib},
        {"run-length compression", {4, 2, 8, 1}, 0, 0, ErrInvalidDib},
        {"bit fields at 24 bits", {4, 2, 24, kBiBitFields}, 0, 0, ErrInvalidDib},
        {"bit fields at 8 bits", {4, 2, 8, kBiBitFields}, 0, 0, ErrInvalidDib},
        {"height INT_MIN", {4, INT_MIN, 24}, 0, 4096, ErrInvalidDib},
        {"height beyond the limit", {1, 65536, 24}, 0, 0, ErrInvalidDib},
        {"top-down height beyond the limit", {1, -65536, 24}, 0, 0, ErrInvalidDib},
        {"rows that overflow 32 bits", {65535, 65535, 24}, 0, 4096, ErrInvalidDib},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // {4, 3, 8} needs 40 + 1024 + 4 × 3 = 1076 bytes, so a delta of -1 gives 1075. The sum is
        // signed so that a negative delta subtracts.
        size_t size =
            row.absoluteSize
                ? row.absoluteSize
                : static_cast<size_t>(static_cast<int64_t>(RequiredSize(row.header)) + row.sizeDelta);
        GlobalPtr<PackedDib> frame = MakeFrame(row.header, size);
        ASSERT_TRUE(frame);
        std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(frame.get()),
                                    reinterpret_cast<uint8_t*>(frame.get()) + size);
        EXPECT_EQ(NormalizeDib(frame.get()).Error(), row.expected);
        if (row.expected != kNoError) {
            // A refused frame is left exactly as it was.
            EXPECT_EQ(std::memcmp(before.data(), frame.get(), size), 0);
        }
    }
}

TEST(NormalizeDib, RefusesPointersWithoutABlock) {
    EXPECT_EQ(NormalizeDib(nullptr).Error(), ErrInvalidDib);
    GlobalPtr<PackedDib> frame = MakeFrame({4, 2, 24}, 200);
    auto* interior = reinterpret_cast<PackedDib*>(reinterpret_cast<uint8_t*>(frame.get()) + 4);
    EXPECT_EQ(NormalizeDib(interior).Error(), ErrInvalidDib);
    // A valid-looking header outside any block is not read as a frame.
    alignas(8) uint8_t onStack[256] = {};
    // The copied header asks for 40 + 12 × 2 = 64 bytes, which the array could hold, so the
    // refusal comes from the memory being no global block and not from its size or fields.
    std::memcpy(onStack, frame.get(), 40);
    EXPECT_EQ(NormalizeDib(reinterpret_cast<PackedDib*>(onStack)).Error(), ErrInvalidDib);
}

TEST(NormalizeDib, TurnsTopDownFramesBottomUp) {
    // Height 1 has nothing to move, the even heights move every row, and in height 5 the middle
    // row ends where it began.
    for (int32_t height : {1, 2, 5, 6}) {
        SCOPED_TRACE(height);
        FrameHeader header{3, -height, 24};
        size_t size = RequiredSize(header);
        GlobalPtr<PackedDib> frame = MakeFrame(header, size);
        uint64_t stride = DibStride(3, 24);
        ASSERT_EQ(stride, 12u);
        // The pointer is taken before the call and read after it, so the test also relies on the
        // rows being turned within the same block.
        uint8_t* bits = DibBits(frame.get());
        // Each row, padding included, holds its own index.
        for (int32_t row = 0; row < height; ++row)
            std::memset(bits + row * stride, row + 1, stride);
        ASSERT_EQ(NormalizeDib(frame.get()).Error(), kNoError);
        EXPECT_EQ(frame->bmiHeader.biHeight, height);
        // Rows were filled with row + 1, so for height 5 the values 1 to 5 read 5 to 1 afterwards.
        // The whole stride is compared because the 3 padding bytes move with their row.
        for (int32_t row = 0; row < height; ++row) {
            for (uint64_t byte = 0; byte < stride; ++byte)
                ASSERT_EQ(bits[row * stride + byte], height - row) << "row " << row << " byte " << byte;
        }
    }
}

// A positive height means the rows are in order already, so a second call on a normalised frame
// does not turn it back.
TEST(NormalizeDib, BottomUpFramesAreLeftAlone) {
    FrameHeader header{3, 4, 8};
    size_t size = RequiredSize(header);
    GlobalPtr<PackedDib> frame = MakeFrame(header, size);
    std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(frame.get()),
                                reinterpret_cast<uint8_t*>(frame.get()) + size);
    ASSERT_EQ(NormalizeDib(frame.get()).Error(), kNoError);
    EXPECT_EQ(std::memcmp(before.data(), frame.get(), size), 0);
}

TEST(PackedDibSize, CountsHeaderTableMasksAndRows) {
    struct Row {
        const char* name;
        FrameHeader header;
        size_t expected;
        // DibBits gives an offset of 40 even for the two rows whose size is 0, so a pointer from
        // it does not prove that the frame is valid.
        size_t bitsOffset;
    };
    const Row rows[] = {
        {"8 bits", {3, 2, 8}, 1064 + 4 * 2, 1064},
        {"8 bits, biClrUsed 16", {3, 2, 8, kBiRgb, 40, 16}, 1064 + 4 * 2, 1064},
        {"16 bits 5-5-5", {3, 2, 16}, 40 + 8 * 2, 40},
        {"16 bits with masks", {3, 2, 16, kBiBitFields}, 52 + 8 * 2, 52},
        {"24 bits", {3, 2, 24}, 40 + 12 * 2, 40},
        {"height 0", {3, 0, 24}, 40, 40},
        {"not normalised", {3, -2, 24}, 0, 40},
        {"not a frame depth", {3, 2, 32}, 0, 40},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GlobalPtr<PackedDib> frame = MakeFrame(row.header, 2048);
        EXPECT_EQ(PackedDibSize(frame.get()), row.expected);
        EXPECT_EQ(DibBits(frame.get()), reinterpret_cast<uint8_t*>(frame.get()) + row.bitsOffset);
    }
    EXPECT_EQ(PackedDibSize(nullptr), 0u);
}

TEST(CreateBlankDib, LayoutsAtEachDepth) {
    struct Row {
        int bits;
        size_t blockSize;
        uint32_t imageSize;
    };
    // Width 3, height 2: strides 4, 8 and 12.
    const Row rows[] = {{8, 1064 + 8, 8}, {16, 40 + 16, 16}, {24, 40 + 24, 24}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.bits);
        base::Result<GlobalPtr<PackedDib>> created = CreateBlankDib(3, 2, row.bits);
        ASSERT_TRUE(created.Ok());
        GlobalPtr<PackedDib> frame = std::move(created).Value();
        base::HGLOBAL block = base::GlobalHandle(frame.get());
        ASSERT_NE(block, 0u);
        EXPECT_EQ(base::GlobalSize(block), row.blockSize);
        EXPECT_EQ(base::GlobalLockCount(block), 1u);
        const BitmapInfoHeader& header = frame->bmiHeader;
        EXPECT_EQ(header.biSize, 40u);
        EXPECT_EQ(header.biWidth, 3);
        EXPECT_EQ(header.biHeight, 2);
        EXPECT_EQ(header.biPlanes, 1);
        EXPECT_EQ(header.biBitCount, row.bits);
        EXPECT_EQ(header.biCompression, kBiRgb);
        // biSizeImage counts the rows only: 8 bytes at 8 bits, though the block has 1072 with
        // header and table.
        EXPECT_EQ(header.biSizeImage, row.imageSize);
        EXPECT_EQ(header.biXPelsPerMeter, 0);
        EXPECT_EQ(header.biYPelsPerMeter, 0);
        EXPECT_EQ(header.biClrUsed, 0u);
        EXPECT_EQ(header.biClrImportant, 0u);
        // Zero-filled after the header: a black table and black rows.
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(frame.get());
        for (size_t i = 40; i < row.blockSize; ++i)
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
        EXPECT_EQ(PackedDibSize(frame.get()), row.blockSize);
        EXPECT_EQ(NormalizeDib(frame.get()).Error(), kNoError);
    }
}

TEST(CreateBlankDib, RefusesWhatCannotBeAFrame) {
    // The first five calls have one bad argument apiece, so they fix the code for a cause but not
    // the order of the checks. Height -2 is refused here although NormalizeDib accepts top-down
    // frames. In the last call both sides are within the limit, so the failure is one of memory.
    EXPECT_EQ(CreateBlankDib(3, 2, 32).Error(), ErrUnsupportedColorDepth);
    EXPECT_EQ(CreateBlankDib(3, 2, 4).Error(), ErrUnsupportedColorDepth);
    EXPECT_EQ(CreateBlankDib(-1, 2, 24).Error(), ErrBadParameter);
    EXPECT_EQ(CreateBlankDib(3, -2, 24).Error(), ErrBadParameter);
    EXPECT_EQ(CreateBlankDib(70000, 2, 24).Error(), ErrBadParameter);
    // 65535 × 65535 × 3 bytes is beyond any block.
    EXPECT_EQ(CreateBlankDib(65535, 65535, 24).Error(), ErrOutOfMemory);
}
