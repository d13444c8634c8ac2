// ConvertCmykTo24: the folding of black, the three tables' end points, and rows padded to four
// bytes before and after.

#include "hypertext/loader/cmyk_to_24.h"

#include "imaging/frames/packed_dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace hypertext {
namespace {

TEST(ConvertCmykTo24, TablesRunFromZeroToTheirEndPoints) {
    for (int ink = 0; ink < 3; ++ink) {
        EXPECT_EQ(InkContribution(ink, 0), 0u);
        EXPECT_EQ(InkContribution(ink, 255), kInkContributionAtFull[static_cast<size_t>(ink)]);
    }
    // Halfway is half of each channel, rounded.
    EXPECT_EQ(InkContribution(0, 128), 0x0C256Du);
}

TEST(ConvertCmykTo24, PixelsAreWhiteLessTheSaturatedSumOfTheInks) {
    struct Case {
        const char* name;
        uint8_t c0, c1, c2, k;
        uint32_t expected;
    };
    const Case cases[] = {
        {"no ink is white", 0, 0, 0, 0, 0xFFFFFF},
        {"the first ink alone", 255, 0, 0, 0, 0xFFFFFF - 0x1749DA},
        {"the third ink alone", 0, 0, 255, 0, 0xFFFFFF - 0xA00F00},
        // Full black makes every ink full: each channel saturates except blue (0xDA + 0x13 + 0).
        {"full black", 0, 0, 0, 255, 0x000012},
        // Black folds into each ink: 100 - 100 * 16 / 256 + 16 = 110 of the first ink, 16 of the
        // others, contributing 0x0A1F5E, 0x060B01 and 0x0A0100; the sums stay below saturation.
        {"a little black over some ink", 100, 0, 0, 16, 0xFFFFFF - 0x1A2B5F},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CmykPixelTo24(row.c0, row.c1, row.c2, row.k), row.expected);
    }
}

base::GlobalBlock CmykFrame(int32_t width, int32_t height, const std::vector<uint32_t>& pixels) {
    size_t stride = static_cast<size_t>(width) * 4;
    base::GlobalBlock block =
        base::GlobalBlock::Allocate(40 + stride * static_cast<size_t>(height), base::Fill::Zeroed);
    base::GlobalLockGuard lock(block.Get());
    imaging::BitmapInfoHeader header{40, width, height, 1, 32, 0, 0, 0, 0, 0, 0};
    std::memcpy(lock.Bytes(), &header, sizeof header);
    std::memcpy(lock.Bytes() + 40, pixels.data(), pixels.size() * 4);
    return block;
}

TEST(ConvertCmykTo24, RowsArePaddedToFourBytesAndTheBlockShrinks) {
    // Three pixels a row: 12 bytes at 32 bits, 9 bytes padded to 12 at 24 bits.
    std::vector<uint32_t> pixels = {0x00000000, 0x000000FF, 0x00FF0000, 0xFF000000, 0x00000000, 0x00000000};
    base::Result<base::GlobalBlock> converted = ConvertCmykTo24(CmykFrame(3, 2, pixels));
    ASSERT_TRUE(converted);
    base::GlobalLockGuard lock(converted->Get());
    ASSERT_EQ(lock.Size(), 40u + 12u * 2u);
    imaging::BitmapInfoHeader header;
    std::memcpy(&header, lock.Bytes(), sizeof header);
    EXPECT_EQ(header.biBitCount, 24);
    const uint8_t* row0 = lock.Bytes() + 40;
    const uint8_t* row1 = row0 + 12;
    // The value's top channel is stored first.
    uint32_t firstInk = 0xFFFFFF - 0x1749DA;
    uint32_t thirdInk = 0xFFFFFF - 0xA00F00;
    const std::vector<uint8_t> expected0 = {0xFF,
                                            0xFF,
                                            0xFF,
                                            uint8_t(firstInk >> 16),
                                            uint8_t(firstInk >> 8),
                                            uint8_t(firstInk),
                                            uint8_t(thirdInk >> 16),
                                            uint8_t(thirdInk >> 8),
                                            uint8_t(thirdInk),
                                            0,
                                            0,
                                            0};
    EXPECT_EQ(std::vector<uint8_t>(row0, row0 + 12), expected0);
    const std::vector<uint8_t> expected1 = {0x00, 0x00, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(row1, row1 + 12), expected1);
}

TEST(ConvertCmykTo24, RefusesWhatIsNoWhole32BitPicture) {
    EXPECT_FALSE(ConvertCmykTo24(base::GlobalBlock()));
    base::GlobalBlock block = CmykFrame(3, 2, std::vector<uint32_t>(6));
    {
        base::GlobalLockGuard lock(block.Get());
        int32_t tall = 5;
        std::memcpy(lock.Bytes() + 8, &tall, 4);
    }
    EXPECT_FALSE(ConvertCmykTo24(std::move(block)));
}

} // namespace
} // namespace hypertext
