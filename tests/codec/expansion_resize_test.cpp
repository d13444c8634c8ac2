// Expansion of 8-bit images through their table, and smooth resizing of 24-bit images.

#include "platform/codec/codec_error.h"
#include "platform/codec/expansion.h"
#include "platform/codec/frame.h"
#include "platform/codec/smooth_resize.h"
#include "tests/support/codec/test_image.h"

#include <gtest/gtest.h>

#include <cstring>

namespace codec {
namespace {

using namespace fixtures;

// Holds ExpandTo24 and ResizeSmooth to results worked out apart from them, either pixel by pixel
// from the source image or as numbers written into the test. FrameOf copies a test image into a
// Frame whose View is the source; a second Frame, created at the wanted size and depth, is the
// target, and the two sizes alone set the resize scale. The width test builds its views over plain
// buffers instead, because it needs a stride of its own.
Frame FrameOf(const TestImage& image) {
    Frame frame = Frame::Create(image.width, image.height, image.bitCount).Value();
    // Copied row by row because a Frame pads its rows to four bytes and the image does not: 13
    // pixels of 8 bits take 13 bytes in the image and 16 in the Frame.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(frame.Row(y), image.Row(y), size_t(image.width) * size_t(image.bitCount / 8));
    // Only an 8-bit Frame has table entries to copy into; the table of a 24-bit one is empty.
    if (image.bitCount == 8)
        std::copy(image.table.begin(), image.table.end(), frame.ColourTable().begin());
    return frame;
}

TEST(CodecExpansion, EachIndexBecomesItsTableColour) {
    TestImage image = Stripes8(13, 5, 9);
    Frame source = FrameOf(image);
    Frame target = Frame::Create(13, 5, 24).Value();
    ASSERT_TRUE(ExpandTo24(source.View(), target.MutableView()).Ok());
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 13; ++x) {
            const RgbQuad& entry = image.table[image.Row(y)[x]];
            const uint8_t* pixel = target.Row(y) + 3 * x;
            ASSERT_EQ(pixel[0], entry.blue);
            ASSERT_EQ(pixel[1], entry.green);
            ASSERT_EQ(pixel[2], entry.red);
        }
    }
    // The sizes match here, so it is the 24-bit source that is refused; the next check has the
    // right depths and a target one pixel too narrow.
    EXPECT_EQ(ExpandTo24(target.View(), target.MutableView()).Error(), kUnsupportedDepth);
    Frame wrongSize = Frame::Create(12, 5, 24).Value();
    EXPECT_EQ(ExpandTo24(source.View(), wrongSize.MutableView()).Error(), kBadParameter);
}

// Widths around the group of eight pixels the row kernel takes at once: each pixel its entry's
// colour, and nothing written past a row (the canary bytes after it stay).
TEST(CodecExpansion, EveryWidthAroundTheGroupStopsAtTheRowEnd) {
    constexpr uint8_t kCanary = 0xBB;
    constexpr size_t kCanaryBytes = 8;
    TestImage image = Stripes8(40, 3, 256);
    // Below one group (1, 7), whole groups (8, 16, 40), and groups with a remainder: 9 is 8 + 1,
    // 15 is 8 + 7, 23 is 16 + 7.
    for (int width : {1, 7, 8, 9, 15, 16, 17, 23, 40}) {
        SCOPED_TRACE(width);
        ImageView source;
        source.width = width;
        source.height = image.height;
        source.bitCount = 8;
        source.colourTable = image.table.data();
        source.rows = image.pixels.data();
        // The stride stays 40 while the width shrinks, so each view is the left part of the same
        // picture and image.Row(y) still names the expected row.
        source.stride = size_t(image.width);
        source.topFirst = true;
        // Each row gets its pixels plus eight canary bytes. At width 7 the pixels take 21 bytes; a
        // kernel that wrote a full group of eight would store 24 and change three canaries.
        std::vector<uint8_t> rows((size_t(width) * 3 + kCanaryBytes) * size_t(image.height), kCanary);
        MutableImageView target;
        target.width = width;
        target.height = image.height;
        target.bitCount = 24;
        target.rows = rows.data();
        target.stride = size_t(width) * 3 + kCanaryBytes;
        target.topFirst = true;
        ASSERT_TRUE(ExpandTo24(source, target).Ok());
        for (int y = 0; y < image.height; ++y) {
            const uint8_t* out = target.Row(y);
            for (int x = 0; x < width; ++x) {
                const RgbQuad& entry = image.table[image.Row(y)[x]];
                ASSERT_EQ(out[3 * x], entry.blue) << x << "," << y;
                ASSERT_EQ(out[3 * x + 1], entry.green) << x << "," << y;
                ASSERT_EQ(out[3 * x + 2], entry.red) << x << "," << y;
            }
            // Checked after every row, not just the last: without the gap, an overrun into the
            // next row could be hidden by that row's own pixels.
            for (size_t pad = 0; pad < kCanaryBytes; ++pad)
                ASSERT_EQ(out[size_t(width) * 3 + pad], kCanary) << y;
        }
    }
}

TEST(CodecSmoothResize, HalvingAveragesEachTwoByTwoBlock) {
    TestImage image = PhotoLike(640, 480, 4);
    Frame source = FrameOf(image);
    Frame target = Frame::Create(320, 240, 24).Value();
    ASSERT_TRUE(ResizeSmooth(source.View(), target.MutableView()).Ok());
    int worst = 0;
    for (int y = 0; y < 240; ++y) {
        for (int x = 0; x < 320; ++x) {
            for (int c = 0; c < 3; ++c) {
                // Target pixel x covers source pixels 2x and 2x + 1, which start at bytes 6x and
                // 6x + 3, in source rows 2y and 2y + 1.
                int sum = image.Row(2 * y)[6 * x + c] + image.Row(2 * y)[6 * x + 3 + c] +
                          image.Row(2 * y + 1)[6 * x + c] + image.Row(2 * y + 1)[6 * x + 3 + c];
                // Adding 2 before the division rounds to nearest: a sum of 9 gives 2, a sum of 10
                // gives 3. The limit of one level below leaves room for a resize that rounds at
                // another step.
                worst = std::max(worst, std::abs((sum + 2) / 4 - int(target.Row(y)[3 * x + c])));
            }
        }
    }
    EXPECT_LE(worst, 1);
}

TEST(CodecSmoothResize, ShrinkingByAThirdWeighsPartlyCoveredPixels) {
    // Three source pixels 0, 90, 180 into two: the first covers 0 and half of 90, the second the
    // other half of 90 and 180.
    TestImage image{3, 1, 24, {}, {0, 0, 0, 90, 90, 90, 180, 180, 180}};
    Frame source = FrameOf(image);
    Frame target = Frame::Create(2, 1, 24).Value();
    ASSERT_TRUE(ResizeSmooth(source.View(), target.MutableView()).Ok());
    // Each target pixel spans 1.5 source pixels: (0 + 90 / 2) / 1.5 = 30 and (90 / 2 + 180) / 1.5
    // = 150. Index 3 is the first channel of the second pixel.
    EXPECT_EQ(target.Row(0)[0], 30);
    EXPECT_EQ(target.Row(0)[3], 150);
}

TEST(CodecSmoothResize, GrowingInterpolatesBetweenNeighbours) {
    TestImage image{2, 1, 24, {}, {0, 0, 0, 200, 100, 40}};
    Frame source = FrameOf(image);
    Frame target = Frame::Create(4, 1, 24).Value();
    ASSERT_TRUE(ResizeSmooth(source.View(), target.MutableView()).Ok());
    // Target centres fall at -0.25, 0.25, 0.75, 1.25 source pixels: clamped ends, a quarter
    // and three quarters between.
    const uint8_t* row = target.Row(0);
    // At a quarter of the way the channels are 200 / 4 = 50, 100 / 4 = 25 and 40 / 4 = 10; the
    // three differ, so mixed-up channels would show as well.
    EXPECT_EQ(std::vector<uint8_t>(row, row + 12),
              (std::vector<uint8_t>{0, 0, 0, 50, 25, 10, 150, 75, 30, 200, 100, 40}));
}

TEST(CodecSmoothResize, DoublingKeepsUniformAreasAndCorners) {
    TestImage image = FromColours(640, 480, {RgbQuad{10, 200, 77, 0}});
    // Only the blue byte of the top left pixel changes; green and red stay uniform over the whole
    // picture.
    image.Row(0)[0] = 255;
    Frame source = FrameOf(image);
    Frame target = Frame::Create(1280, 960, 24).Value();
    ASSERT_TRUE(ResizeSmooth(source.View(), target.MutableView()).Ok());
    // The corner's centre falls a quarter pixel outside the source both ways and is clamped, so it
    // takes the source corner unmixed.
    EXPECT_EQ(target.Row(0)[0], 255);
    EXPECT_EQ(target.Row(959)[3 * 1279], 10);
    // Blending equal neighbours has to give back exactly their value; weights that did not add up
    // to one would shift it.
    EXPECT_EQ(target.Row(500)[3 * 600 + 1], 200);
    EXPECT_EQ(target.Row(500)[3 * 600 + 2], 77);
}

TEST(CodecSmoothResize, OnlyTwentyFourBits) {
    Frame source = FrameOf(Stripes8(4, 4, 3));
    Frame target = Frame::Create(2, 2, 24).Value();
    EXPECT_EQ(ResizeSmooth(source.View(), target.MutableView()).Error(), kUnsupportedDepth);
    // A wrong target depth gets a different error from a wrong source depth: bad parameter, not
    // unsupported depth.
    Frame eight = Frame::Create(2, 2, 8).Value();
    Frame deep = Frame::Create(4, 4, 24).Value();
    EXPECT_EQ(ResizeSmooth(deep.View(), eight.MutableView()).Error(), kBadParameter);
}

} // namespace
} // namespace codec
