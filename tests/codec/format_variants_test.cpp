// Small hand-made files for the variants our own readers take beyond what the fixture writers
// make: BMP run-length, 4-bit and bit-field pixels; PCX bit planes; PIC packed pixels with the
// default palettes; grey TGA.

#include "platform/codec/decoder.h"

#include <gtest/gtest.h>

namespace codec {
namespace {

struct Bytes {
    std::vector<uint8_t> data;
    Bytes& U8(std::initializer_list<int> values) {
        for (int v : values)
            data.push_back(uint8_t(v));
        return *this;
    }
    Bytes& U16(uint32_t v) { return U8({int(v & 0xFF), int((v >> 8) & 0xFF)}); }
    Bytes& U32(uint32_t v) { return U16(v & 0xFFFF).U16(v >> 16); }
    Bytes& Zeros(size_t count) {
        data.resize(data.size() + count, 0);
        return *this;
    }
};

// A BMP file header and 40-byte info header.
Bytes BmpStart(int width, int height, int bits, uint32_t compression, uint32_t rowsOffset, uint32_t colours) {
    Bytes b;
    b.U8({'B', 'M'}).U32(0).U32(0).U32(rowsOffset);
    b.U32(40).U32(uint32_t(width)).U32(uint32_t(height)).U16(1).U16(uint32_t(bits)).U32(compression);
    b.U32(0).U32(0).U32(0).U32(colours).U32(0);
    return b;
}

std::vector<uint8_t> RowOf(const Frame& frame, int y) {
    const uint8_t* row = frame.Row(y);
    return std::vector<uint8_t>(row, row + size_t(frame.Width()) * size_t(frame.BitCount() / 8));
}

TEST(CodecFormatVariants, BmpRunLength8) {
    Bytes b = BmpStart(4, 2, 8, 1, 14 + 40 + 12, 3);
    b.U8({0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0});
    // Bottom row: four of index 1; top row: literal 2, 0, 2 (padded), then one 1; end.
    b.U8({4, 1, 0, 0, 0, 3, 2, 0, 2, 0, 1, 1, 0, 1});
    base::Result<Frame> frame = DecodePicture(b.data);
    ASSERT_TRUE(frame.Ok());
    EXPECT_EQ(RowOf(*frame, 0), (std::vector<uint8_t>{2, 0, 2, 1}));
    EXPECT_EQ(RowOf(*frame, 1), (std::vector<uint8_t>{1, 1, 1, 1}));
    EXPECT_EQ(frame->ColourTable()[2], (RgbQuad{0, 0, 255, 0}));
}

TEST(CodecFormatVariants, BmpFourBitAndBitFields) {
    Bytes four = BmpStart(3, 1, 4, 0, 14 + 40 + 64, 16);
    four.Zeros(64).U8({0x12, 0x30, 0, 0});
    base::Result<Frame> indexed = DecodePicture(four.data);
    ASSERT_TRUE(indexed.Ok());
    EXPECT_EQ(RowOf(*indexed, 0), (std::vector<uint8_t>{1, 2, 3}));

    Bytes fields = BmpStart(2, 1, 16, 3, 14 + 40 + 12, 0);
    fields.U32(0xF800).U32(0x07E0).U32(0x001F).U16(0xF800).U16(0x07E0);
    base::Result<Frame> deep = DecodePicture(fields.data);
    ASSERT_TRUE(deep.Ok());
    EXPECT_EQ(RowOf(*deep, 0), (std::vector<uint8_t>{0, 0, 255, 0, 255, 0}));
}

TEST(CodecFormatVariants, PcxFourBitPlanes) {
    Bytes b;
    b.U8({0x0A, 5, 1, 1}).U16(0).U16(0).U16(7).U16(0).U16(72).U16(72);
    b.Zeros(48);
    b.data[16 + 3 * 5] = 10;
    b.data[16 + 3 * 5 + 1] = 20;
    b.data[16 + 3 * 5 + 2] = 30;
    b.U8({0, 4}).U16(1).U16(1).Zeros(58);
    ASSERT_EQ(b.data.size(), 128u);
    // Planes 0 and 2 set for the first pixel: colour 5.
    b.U8({0x80, 0x00, 0x80, 0x00});
    base::Result<Frame> frame = DecodePicture(b.data);
    ASSERT_TRUE(frame.Ok());
    EXPECT_EQ(RowOf(*frame, 0), (std::vector<uint8_t>{5, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(frame->ColourTable()[5], (RgbQuad{30, 20, 10, 0}));
}

TEST(CodecFormatVariants, PicTwoBitsWithTheDefaultPalette) {
    Bytes b;
    b.U16(0x1234).U16(5).U16(2).U16(0).U16(0).U8({0x02, 0xFF, 4}).U16(0).U16(0);
    // No blocks: two plain rows of two bytes, bottom row first.
    b.U16(0).U8({0xE4, 0xC0, 0x00, 0x00});
    base::Result<Frame> frame = DecodePicture(b.data);
    ASSERT_TRUE(frame.Ok());
    EXPECT_EQ(RowOf(*frame, 1), (std::vector<uint8_t>{3, 2, 1, 0, 3}));
    EXPECT_EQ(RowOf(*frame, 0), (std::vector<uint8_t>{0, 0, 0, 0, 0}));
    EXPECT_EQ(frame->ColourTable()[1], (RgbQuad{255, 255, 85, 0}));
}

TEST(CodecFormatVariants, PicRunLongerThanAByteCount) {
    // One block with marker 7: a run of 300 (a 16-bit count) of value 9 fills 300 pixels.
    Bytes b;
    b.U16(0x1234).U16(100).U16(3).U16(0).U16(0).U8({0x08, 0xFF, 'L'}).U16(0).U16(0);
    b.U16(1).U16(5 + 5).U16(300).U8({7}).U8({7, 0}).U16(300).U8({9});
    base::Result<Frame> frame = DecodePicture(b.data);
    ASSERT_TRUE(frame.Ok());
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(RowOf(*frame, y), std::vector<uint8_t>(100, 9));
}

TEST(CodecFormatVariants, GreyTga) {
    Bytes b;
    b.U8({0, 0, 3}).U16(0).U16(0).U8({0}).U16(0).U16(0).U16(2).U16(1).U8({8, 0x20});
    b.U8({17, 200});
    base::Result<Frame> frame = DecodePicture(b.data);
    ASSERT_TRUE(frame.Ok());
    EXPECT_EQ(RowOf(*frame, 0), (std::vector<uint8_t>{17, 200}));
    EXPECT_EQ(frame->ColourTable()[200], (RgbQuad{200, 200, 200, 0}));
}

} // namespace
} // namespace codec
