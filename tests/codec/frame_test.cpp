// Frames: exact packed DIB sizes and layout, row sizes, views of outside DIBs, and the copy into
// a movable block.

#include "platform/base/global_memory.h"
#include "platform/codec/codec_error.h"
#include "platform/codec/frame.h"

#include <gtest/gtest.h>

#include <cstring>

namespace codec {
namespace {

// Pins the memory layout of a packed DIB by its byte counts: a 40-byte header, then a table or
// masks if there are any, then rows padded to four bytes with the bottom row first. Frame::Create
// builds that layout, ViewPackedDib finds its way through one in place, and ToGlobalBlock copies
// it whole, so all three have to agree on the same offsets.
TEST(CodecFrame, RowBytesRoundUpToFourBytes) {
    struct Case {
        int bits;
        int64_t width;
        uint64_t bytes;
    };
    // Bits are rounded up to whole groups of 32: 13 pixels of 24 bits are 312 bits, or 39 bytes,
    // and take 40. A width or depth of zero or less gives 0. The last case needs 64-bit arithmetic
    // throughout, as its result does not fit in 32 bits.
    const Case cases[] = {{1, 1, 4},   {1, 33, 8},
                          {4, 9, 8},   {8, 1, 4},
                          {8, 5, 8},   {16, 3, 8},
                          {24, 1, 4},  {24, 13, 40},
                          {32, 3, 12}, {8, 0, 0},
                          {0, 10, 0},  {24, -1, 0},
                          {48, 1, 8},  {24, 1LL << 40, 3LL << 40}};
    for (const Case& row : cases)
        EXPECT_EQ(DibRowBytes(row.bits, row.width), row.bytes) << row.bits << " bits, width " << row.width;
}

TEST(CodecFrame, PackedLayoutAndSize) {
    base::Result<Frame> eight = Frame::Create(13, 3, 8);
    ASSERT_TRUE(eight.Ok());
    // Header, 256 table entries of four bytes, then three rows of 13 pixels padded to 16.
    EXPECT_EQ(eight->Bytes().size(), 40u + 1024u + 16u * 3u);
    EXPECT_EQ(eight->ColourTable().size(), 256u);
    // Row 0 of the picture is the last row in memory.
    EXPECT_EQ(eight->Row(0), eight->Bytes().data() + 1064 + 32);
    base::Result<Frame> deep = Frame::Create(13, 3, 24);
    ASSERT_TRUE(deep.Ok());
    EXPECT_EQ(deep->Bytes().size(), 40u + 40u * 3u);
    EXPECT_TRUE(deep->ColourTable().empty());
    EXPECT_EQ(Frame::Create(0, 3, 24).Error(), kBadParameter);
    EXPECT_EQ(Frame::Create(3, 3, 16).Error(), kBadParameter);
    // About 30 GB of pixels: refused as a parameter, with no attempt to allocate it.
    EXPECT_EQ(Frame::Create(100000, 100000, 24).Error(), kBadParameter);
}

TEST(CodecFrame, ViewOfAPackedDibChecksItsSize) {
    base::Result<Frame> frame = Frame::Create(5, 4, 8);
    ASSERT_TRUE(frame.Ok());
    std::span<const uint8_t> bytes = frame->Bytes();
    base::Result<ImageView> view = ViewPackedDib(bytes);
    ASSERT_TRUE(view.Ok());
    EXPECT_EQ(view->width, 5);
    EXPECT_EQ(view->stride, 8u);
    // The view points into the frame's own bytes, so the frame has to outlive it. The rows start
    // at 40 + 1024, where the bottom row lies.
    EXPECT_EQ(view->rows, bytes.data() + 1064);
    // The whole is 1064 + 4 * 8 = 1096 bytes; with one byte less the last row is incomplete and
    // the view is refused.
    EXPECT_FALSE(ViewPackedDib(bytes.first(bytes.size() - 1)).Ok());
    // A 16-bit DIB with masks keeps its rows after them.
    std::vector<uint8_t> sixteen(40 + 12 + 8, 0);
    BitmapInfoHeader header;
    header.biWidth = 3;
    header.biHeight = 1;
    header.biBitCount = 16;
    header.biCompression = kBiBitfields;
    std::memcpy(sixteen.data(), &header, 40);
    uint32_t masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(sixteen.data() + 40, masks, 12);
    base::Result<ImageView> masked = ViewPackedDib(std::span<const uint8_t>(sixteen));
    ASSERT_TRUE(masked.Ok());
    // 40 bytes of header and 12 of masks; a view that left out the masks would read them as pixels
    // from offset 40.
    EXPECT_EQ(masked->rows, sixteen.data() + 52);
    EXPECT_EQ(masked->greenMask, 0x07E0u);
}

TEST(CodecFrame, CopiesIntoAMovableBlock) {
    base::Result<Frame> frame = Frame::Create(3, 2, 24);
    ASSERT_TRUE(frame.Ok());
    // Row 1 of two is the bottom row, so it comes first in memory, right after the header: the
    // byte found at offset 40 below.
    frame->Row(1)[0] = 0x42;
    base::Result<base::HGLOBAL> block = frame->ToGlobalBlock();
    ASSERT_TRUE(block.Ok());
    base::GlobalBlock owner(*block);
    // ToGlobalBlock has to leave the block unlocked. This is asked before the guard below takes a
    // lock of its own.
    EXPECT_EQ(base::GlobalLockCount(owner.Get()), 0u);
    // Asserted, since the memcmp below reads this many bytes from the block.
    ASSERT_EQ(base::GlobalSize(owner.Get()), frame->Bytes().size());
    base::GlobalLockGuard lock(owner.Get());
    EXPECT_EQ(std::memcmp(lock.Data(), frame->Bytes().data(), frame->Bytes().size()), 0);
    EXPECT_EQ(lock.Bytes()[40], 0x42);
}

} // namespace
} // namespace codec
