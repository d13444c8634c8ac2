// The probe recognises each format from its first bytes, waits only while the header is still
// arriving, and gives each format its four-character code.

#include "platform/codec/codec_error.h"
#include "platform/codec/decoder.h"
#include "tests/codec/codec_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace codec {
namespace {

using namespace fixtures;

TEST(CodecProbe, FormatCodesAreTheirFourCharacters) {
    EXPECT_EQ(kFormatJpeg.Text(), "JPEG");
    EXPECT_EQ(kFormatJpegExtended.Text(), "JPGE");
    EXPECT_EQ(kFormatJpegProgressive.Text(), "PJPG");
    EXPECT_EQ(kFormatGif.Text(), "GIFN");
    EXPECT_EQ(kFormatGifInterlaced.Text(), "GIFI");
    EXPECT_EQ(kFormatGifUndetermined.Text(), "GIFu");
    EXPECT_EQ(kFormatTiffLzw.Text(), "TIFL");
    EXPECT_EQ(kFormatTiffJpeg.Text(), "TIFJ");
    // First character in the lowest byte, as in the header's compression field.
    EXPECT_EQ(kFormatJpeg.value, 0x4745504Au);
}

TEST(CodecProbe, HeaderStillArrivingWaitsOnlyWhileMoreMayCome) {
    for (const testing::FixtureFile& file : testing::AllFixtures()) {
        SCOPED_TRACE(file.name);
        std::span<const uint8_t> start(file.bytes.data(), 6);
        EXPECT_EQ(Probe(start, DataComplete::No).status, ProbeStatus::NeedMoreData);
        EXPECT_EQ(Probe(start, DataComplete::Yes).status, ProbeStatus::NotRecognised);
    }
    EXPECT_EQ(Probe({}, DataComplete::Yes).status, ProbeStatus::NotRecognised);
}

TEST(CodecProbe, JpegFrameHeaderAfterALargeSegment) {
    // An application segment of 5000 bytes before the frame header: the probe waits for it.
    std::vector<uint8_t> jpeg = WriteJpeg(Gradient24(10, 6), 90);
    std::vector<uint8_t> segment = {0xFF, 0xE1, 0x13, 0x88};
    segment.resize(5000 + 2, 0x41);
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    EXPECT_EQ(Probe(std::span(jpeg.data(), 4000), DataComplete::No).status, ProbeStatus::NeedMoreData);
    ProbeResult probe = Probe(jpeg, DataComplete::No);
    ASSERT_EQ(probe.status, ProbeStatus::Recognised);
    EXPECT_EQ(probe.info.width, 10);
    EXPECT_EQ(probe.info.height, 6);
    base::Result<Frame> frame = DecodePicture(jpeg);
    ASSERT_TRUE(frame.Ok());
    EXPECT_EQ(frame->Width(), 10);
}

TEST(CodecProbe, GifInterlacingUnknownUntilTheImageDescriptor) {
    std::vector<uint8_t> gif = WriteGif(Stripes8(8, 8, 4), Interlace::Yes);
    // Header, screen descriptor and the 768-byte table, but not yet the image descriptor.
    ProbeResult early = Probe(std::span(gif.data(), 13 + 768), DataComplete::No);
    ASSERT_EQ(early.status, ProbeStatus::Recognised);
    EXPECT_EQ(early.info.format, kFormatGifUndetermined);
    EXPECT_EQ(Probe(gif, DataComplete::Yes).info.format, kFormatGifInterlaced);
}

TEST(CodecProbe, BottomUpAndTopDownBmp) {
    std::vector<uint8_t> bmp = WriteBmp(Gradient24(4, 3));
    EXPECT_FALSE(Probe(bmp, DataComplete::Yes).info.topFirst);
    // A negative height: rows stored top first.
    int32_t negative = -3;
    std::memcpy(bmp.data() + 22, &negative, 4);
    ProbeResult probe = Probe(bmp, DataComplete::Yes);
    EXPECT_TRUE(probe.info.topFirst);
    EXPECT_EQ(probe.info.height, 3);
    EXPECT_EQ(probe.info.SignedHeight(), -3);
    base::Result<Frame> frame = DecodePicture(bmp);
    ASSERT_TRUE(frame.Ok());
    EXPECT_EQ(frame->Height(), 3);
}

TEST(CodecProbe, TextIsNoPicture) {
    const char text[] = "This is not a picture at all, only words.";
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text), sizeof text);
    EXPECT_EQ(Probe(bytes, DataComplete::Yes).status, ProbeStatus::NotRecognised);
    EXPECT_EQ(DecodePicture(bytes).Error(), kInvalidPicture);
}

} // namespace
} // namespace codec
