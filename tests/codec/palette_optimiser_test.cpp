// The optimised palette: exactly the image's colours when there are few enough; otherwise the
// asked-for number of colours that stand well for the picture.

#include "platform/codec/codec_error.h"
#include "platform/codec/colour_reduction.h"
#include "platform/codec/palette_optimiser.h"
#include "tests/support/codec/test_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace codec {
namespace {

using namespace fixtures;

// Asks OptimisedPalette for palettes and judges them in two ways: by the exact set of colours when
// the picture has few, and by the error left after reducing the picture through the palette when
// it has many. View24 lends the image's pixels without copying them, so the image has to outlive
// the view. Pack makes colours comparable in a set, and MeanSquaredError runs ReduceToTable and
// measures how far each pixel has moved.
ImageView View24(const TestImage& image) {
    ImageView view;
    view.width = image.width;
    view.height = image.height;
    view.bitCount = 24;
    view.rows = image.pixels.data();
    view.stride = size_t(image.width) * 3;
    view.topFirst = true;
    return view;
}

// Red, green and blue from the top byte down, so red 1, green 2, blue 3 gives 0x010203. The fourth
// byte of the entry is left out and does not make two colours different.
uint32_t Pack(const RgbQuad& q) {
    return (uint32_t(q.red) << 16) | (uint32_t(q.green) << 8) | q.blue;
}

// The mean is taken per channel: a single pixel that is off by 6 in one channel and exact in the
// others gives 36 / 3 = 12. It is measured without dithering, which moves single pixels further
// from their colour to keep the average of an area.
double MeanSquaredError(const TestImage& image, const ColourTable& table) {
    std::vector<uint8_t> indexes(size_t(image.width) * size_t(image.height));
    MutableImageView target;
    target.width = image.width;
    target.height = image.height;
    target.bitCount = 8;
    target.rows = indexes.data();
    target.stride = size_t(image.width);
    target.topFirst = true;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a double.
    EXPECT_TRUE(ReduceToTable(View24(image), table, target, Dither::No).Ok());
    double error = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* bgr = image.Row(y) + 3 * x;
            const RgbQuad& q = table[indexes[size_t(y) * size_t(image.width) + size_t(x)]];
            error += (bgr[0] - q.blue) * (bgr[0] - q.blue) + (bgr[1] - q.green) * (bgr[1] - q.green) +
                     (bgr[2] - q.red) * (bgr[2] - q.red);
        }
    }
    return error / (double(image.width) * image.height * 3);
}

TEST(CodecPaletteOptimiser, FewColoursComeBackExactly) {
    // 236 distinct colours close together (they share 5-bit cells), in a 50x40 picture.
    std::vector<RgbQuad> colours;
    // Red is i itself, so no two colours are equal, while blue stays within 100 to 106 and green
    // within 50 to 55. For i = 50 they are red 50, green 51, blue 101.
    for (int i = 0; i < 236; ++i)
        colours.push_back(RgbQuad{uint8_t(100 + i % 7), uint8_t(50 + (i / 7) % 6), uint8_t(i), 0});
    TestImage image = FromColours(50, 40, colours);
    base::Result<std::vector<RgbQuad>> palette = OptimisedPalette(View24(image), 236);
    ASSERT_TRUE(palette.Ok());
    std::set<uint32_t> want;
    for (const RgbQuad& c : colours)
        want.insert(Pack(c));
    std::set<uint32_t> got;
    for (const RgbQuad& c : *palette)
        got.insert(Pack(c));
    // The size is checked beside the sets because a set would hide a colour that came back twice.
    EXPECT_EQ(palette->size(), 236u);
    EXPECT_EQ(got, want);
}

TEST(CodecPaletteOptimiser, ManyColoursGiveTheCountAskedForAndAGoodFit) {
    TestImage image = PhotoLike(160, 120, 11);
    base::Result<std::vector<RgbQuad>> palette = OptimisedPalette(View24(image), 236);
    ASSERT_TRUE(palette.Ok());
    EXPECT_EQ(palette->size(), 236u);
    // Reduced through it, the picture stays far closer than through a uniform 6x6x6 cube of 216
    // colours (whose error is about 51 squared / 12 per channel); the seeded noise alone costs
    // about 24.
    ColourTable optimised{};
    std::copy(palette->begin(), palette->end(), optimised.begin());
    // The reduction may choose any of the 256 entries. Repeating the first colour in the 20 left
    // over gives it nothing new, whereas leaving them zero would add a black that the palette may
    // not have.
    for (size_t i = palette->size(); i < 256; ++i)
        optimised[i] = optimised[0];
    // Six levels per channel, 51 apart. Entry 100 is 4, 4 and 2 steps: blue 204, green 204, red
    // 102. From 216 on the red step is held at 5, so the last 40 entries repeat earlier ones.
    ColourTable cube{};
    for (int i = 0; i < 256; ++i)
        cube[size_t(i)] =
            RgbQuad{uint8_t(i % 6 * 51), uint8_t(i / 6 % 6 * 51), uint8_t(std::min(i / 36, 5) * 51), 0};
    EXPECT_LT(MeanSquaredError(image, optimised), 50.0);
    EXPECT_LT(MeanSquaredError(image, optimised) * 3, MeanSquaredError(image, cube));
}

TEST(CodecPaletteOptimiser, SixteenBitImage) {
    // Two 5-5-5 colours: pure blue and white.
    std::vector<uint8_t> pixels = {0x1F, 0x00, 0xFF, 0x7F};
    // Each pixel is two bytes, low byte first: 0x001F has only the five blue bits set and 0x7FFF
    // all fifteen.
    ImageView view;
    view.width = 2;
    view.height = 1;
    view.bitCount = 16;
    view.rows = pixels.data();
    view.stride = 4;
    base::Result<std::vector<RgbQuad>> palette = OptimisedPalette(view, 236);
    ASSERT_TRUE(palette.Ok());
    ASSERT_EQ(palette->size(), 2u);
    // A full five-bit channel of 31 has to become 255, not the 248 that a plain shift would give.
    // Here the order of the entries is checked too.
    EXPECT_EQ((*palette)[0], (RgbQuad{255, 0, 0, 0}));
    EXPECT_EQ((*palette)[1], (RgbQuad{255, 255, 255, 0}));
}

TEST(CodecPaletteOptimiser, CountOutOfRangeIsRefused) {
    TestImage image = Gradient24(4, 4);
    // One step outside each end: no colours at all, and one more than an 8-bit index can reach.
    EXPECT_EQ(OptimisedPalette(View24(image), 0).Error(), kBadParameter);
    EXPECT_EQ(OptimisedPalette(View24(image), 257).Error(), kBadParameter);
}

} // namespace
} // namespace codec
