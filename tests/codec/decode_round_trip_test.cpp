// Every format decodes the fixture that its own library (or our writer) made back to the same
// picture: exact size, depth, colour table, bottom-up rows; top-first files arrive bottom-up.

#include "platform/codec/decoder.h"
#include "tests/codec/codec_test_support.h"

#include <gtest/gtest.h>

namespace codec {
namespace {

using namespace fixtures;
using testing::AllFixtures;
using testing::ExpectFrameMatches;

TEST(CodecDecodeRoundTrip, EveryFormatGivesBackItsPicture) {
    for (const testing::FixtureFile& file : AllFixtures()) {
        SCOPED_TRACE(file.name);
        ASSERT_FALSE(file.bytes.empty());
        ProbeResult probe = Probe(file.bytes, DataComplete::Yes);
        ASSERT_EQ(probe.status, ProbeStatus::Recognised);
        EXPECT_EQ(probe.info.format.Text(), file.format.Text());
        EXPECT_EQ(probe.info.width, file.expected.width);
        EXPECT_EQ(probe.info.height, file.expected.height);
        EXPECT_EQ(probe.info.bitCount, file.expected.bitCount);
        EXPECT_EQ(probe.info.topFirst, file.topFirst);
        base::Result<Frame> frame = DecodePicture(file.bytes);
        ASSERT_TRUE(frame.Ok()) << frame.Error();
        ExpectFrameMatches(*frame, file.expected, file.tolerance);
    }
}

TEST(CodecDecodeRoundTrip, JpegThumbnailsScaleEachSide) {
    TestImage image = PhotoLike(64, 48, 3);
    std::vector<uint8_t> jpeg = WriteJpeg(image, 95);
    struct Case {
        const char* name;
        Thumbnail thumbnail;
        int width;
        int height;
    };
    const Case cases[] = {{"none", Thumbnail::None, 64, 48},
                          {"quarter", Thumbnail::Quarter, 32, 24},
                          {"sixteenth", Thumbnail::Sixteenth, 16, 12},
                          {"sixty-fourth", Thumbnail::SixtyFourth, 8, 6}};
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        DecodeOptions options;
        options.thumbnail = row.thumbnail;
        base::Result<Frame> frame = DecodePicture(jpeg, options);
        ASSERT_TRUE(frame.Ok());
        EXPECT_EQ(frame->Width(), row.width);
        EXPECT_EQ(frame->Height(), row.height);
        EXPECT_EQ(frame->BitCount(), 24);
        EXPECT_EQ(frame->Bytes().size(),
                  40 + ((size_t(row.width) * 3 + 3) & ~size_t{3}) * size_t(row.height));
        // Each thumbnail pixel stands for a block of the picture: its colour is near the block's
        // mean.
        int scale = 64 / row.width;
        int worst = 0;
        for (int y = 0; y < row.height; ++y) {
            for (int x = 0; x < row.width; ++x) {
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            sum += image.Row(y * scale + dy)[3 * (x * scale + dx) + c];
                    int mean = sum / (scale * scale);
                    worst = std::max(worst, std::abs(mean - int(frame->Row(y)[3 * x + c])));
                }
            }
        }
        EXPECT_LE(worst, 24);
    }
}

TEST(CodecDecodeRoundTrip, CmykJpegComesOutAt32Bits) {
    TestImage image = Gradient24(16, 8);
    std::vector<uint8_t> jpeg = WriteJpegCmyk(image);
    ProbeResult probe = Probe(jpeg, DataComplete::Yes);
    ASSERT_EQ(probe.status, ProbeStatus::Recognised);
    EXPECT_EQ(probe.info.bitCount, 32);
    base::Result<Frame> frame = DecodePicture(jpeg);
    ASSERT_TRUE(frame.Ok());
    ASSERT_EQ(frame->BitCount(), 32);
    EXPECT_EQ(frame->Bytes().size(), 40u + 16u * 4u * 8u);
    // Bytes c0, c1, c2 and k (the high byte) as the library gives them.
    int worst = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint8_t* pixel = frame->Row(y) + 4 * x;
            const uint8_t* bgr = image.Row(y) + 3 * x;
            worst = std::max(worst, std::abs(int(pixel[0]) - (255 - bgr[2])));
            worst = std::max(worst, std::abs(int(pixel[1]) - (255 - bgr[1])));
            worst = std::max(worst, std::abs(int(pixel[2]) - (255 - bgr[0])));
            worst = std::max(worst, int(pixel[3]));
        }
    }
    EXPECT_LE(worst, 40);
}

TEST(CodecDecodeRoundTrip, TgaRightToLeftAndFifteenBitPixels) {
    // A 3x1 true-colour TGA of 16-bit pixels stored right to left: red, green, blue on screen.
    std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0, 16, 0x10};
    auto put = [&](uint16_t v) {
        tga.push_back(uint8_t(v));
        tga.push_back(uint8_t(v >> 8));
    };
    put(0x001F); // blue, stored first, shown last
    put(0x03E0); // green
    put(0x7C00); // red
    base::Result<Frame> frame = DecodePicture(tga);
    ASSERT_TRUE(frame.Ok());
    const uint8_t* row = frame->Row(0);
    EXPECT_EQ(std::vector<uint8_t>(row, row + 9), (std::vector<uint8_t>{0, 0, 255, 0, 255, 0, 255, 0, 0}));
}

} // namespace
} // namespace codec
