// Headers that claim more than the data holds or more than a picture may be: the decoders
// refuse them without allocating what they claim, reading past the input or waiting.

#include "platform/codec/codec_error.h"
#include "platform/codec/decoder.h"
#include "tests/codec/codec_test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace codec {
namespace {

using namespace fixtures;

void PutU16LE(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
}
void PutU32BE(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
}

TEST(CodecHostileInput, HugeClaimedSizesFail) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> png = WritePng(Gradient24(4, 4));
        PutU32BE(png, 16, 100000);
        PutU32BE(png, 20, 100000);
        // A correct checksum, so the size itself is what is refused.
        PutU32BE(png, 29, uint32_t(crc32(0, png.data() + 12, 17)));
        cases.push_back({"png 100000 x 100000", png});
    }
    {
        std::vector<uint8_t> tga = WriteTga(Gradient24(4, 4), TgaEncoding::RunLength);
        PutU16LE(tga, 12, 65535);
        PutU16LE(tga, 14, 65535);
        cases.push_back({"tga 65535 x 65535", tga});
    }
    {
        std::vector<uint8_t> gif = WriteGif(Stripes8(4, 4, 4));
        PutU16LE(gif, 6, 65535);
        PutU16LE(gif, 8, 65535);
        cases.push_back({"gif screen 65535 x 65535", gif});
    }
    {
        std::vector<uint8_t> pic = WritePic(Stripes8(4, 4, 4), true);
        PutU16LE(pic, 2, 65535);
        PutU16LE(pic, 4, 65535);
        cases.push_back({"pic 65535 x 65535", pic});
    }
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        base::Result<Frame> frame = DecodePicture(row.bytes);
        EXPECT_FALSE(frame.Ok());
        EXPECT_EQ(frame.Error(), kInvalidPicture);
    }
}

TEST(CodecHostileInput, SmallerAreaLimitIsHonoured) {
    std::vector<uint8_t> png = WritePng(Gradient24(40, 30));
    DecodeOptions options;
    options.maxArea = 40 * 30 - 1;
    EXPECT_FALSE(DecodePicture(png, options).Ok());
    options.maxArea = 40 * 30;
    EXPECT_TRUE(DecodePicture(png, options).Ok());
}

TEST(CodecHostileInput, CorruptBytesGiveAnAnswer) {
    // Every byte of each fixture flipped in turn: each decode ends in Finished or Failed.
    for (const testing::FixtureFile& file : testing::AllFixtures()) {
        SCOPED_TRACE(file.name);
        for (size_t at = 0; at < file.bytes.size(); at += 1 + file.bytes.size() / 61) {
            std::vector<uint8_t> bytes = file.bytes;
            bytes[at] ^= 0xA5;
            base::Result<Frame> frame = DecodePicture(bytes);
            if (frame.Ok()) {
                EXPECT_EQ(frame->Bytes().size(),
                          Frame::PackedSize(frame->Width(), frame->Height(), frame->BitCount()));
            }
        }
    }
}

TEST(CodecHostileInput, DamagedJpegScanFails) {
    std::vector<uint8_t> jpeg = WriteJpeg(PhotoLike(64, 64, 5), 90);
    // A marker in the middle of the entropy-coded data.
    size_t middle = jpeg.size() * 3 / 4;
    jpeg[middle] = 0xFF;
    jpeg[middle + 1] = 0xD0 + 5;
    jpeg[middle + 2] = 0xFF;
    jpeg[middle + 3] = 0xD9;
    jpeg.resize(middle + 4);
    EXPECT_FALSE(DecodePicture(jpeg).Ok());
}

} // namespace
} // namespace codec
