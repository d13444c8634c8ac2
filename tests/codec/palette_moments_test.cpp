// The palette optimiser's histogram: packed cells give the sums that wide cells give, for every
// box, up to the largest picture they serve.

#include "platform/codec/palette_moments.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace codec {
namespace {

// Fills histograms with packed and with wide cells from the same colours and expects the same five
// sums from both. The order is fixed: Add for every pixel, then Accumulate once, and only then
// Volume for any number of boxes. The second test has no wide histogram beside it and compares
// with sums worked out by multiplication.
void ExpectSameSums(const BoxMoments& got, const BoxMoments& want) {
    EXPECT_EQ(got.weight, want.weight);
    EXPECT_EQ(got.red, want.red);
    EXPECT_EQ(got.green, want.green);
    EXPECT_EQ(got.blue, want.blue);
    EXPECT_EQ(got.squares, want.squares);
}

TEST(CodecPaletteMoments, PackedAndWideCellsGiveTheSameSumsForEveryBox) {
    auto packed = std::make_unique<Moments<PackedCell>>();
    auto wide = std::make_unique<Moments<WideCell>>();
    // A fixed seed gives the same colours and boxes on every run, so a failure can be repeated.
    std::mt19937 random(2024);
    // Scattered colours, and long runs of a few near the channels' ends.
    for (int i = 0; i < 200000; ++i) {
        const uint32_t bits = random();
        Rgb colour{uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16)};
        // Every third colour has 253 to 255, 0 or 1, and 255 in its channels: six colours share
        // some 66,700 pixels, so that large sums gather in few cells.
        if (i % 3 == 0)
            colour = Rgb{uint8_t(255 - bits % 3), uint8_t(bits % 2), 255};
        packed->Add(colour);
        wide->Add(colour);
    }
    packed->Accumulate();
    wide->Accumulate();
    ExpectSameSums(packed->Volume(MomentBox{0, 32, 0, 32, 0, 32}),
                   wide->Volume(MomentBox{0, 32, 0, 32, 0, 32}));
    for (int i = 0; i < 2000; ++i) {
        auto span = [&] {
            // Edges run from 0 to 32, both included. Two equal edges make an empty box, which has
            // to match as well.
            const int low = int(random() % 33);
            const int high = int(random() % 33);
            return std::pair{std::min(low, high), std::max(low, high)};
        };
        const auto [r0, r1] = span();
        const auto [g0, g1] = span();
        const auto [b0, b1] = span();
        const MomentBox box{r0, r1, g0, g1, b0, b1};
        ExpectSameSums(packed->Volume(box), wide->Volume(box));
    }
}

TEST(CodecPaletteMoments, APackedPictureOfTheLargestSizeInWhiteKeepsItsSums) {
    auto packed = std::make_unique<Moments<PackedCell>>();
    // White is the largest value in every channel and all of it falls in one cell, so no picture
    // of this many pixels can give larger sums. A packed field too narrow for them would show
    // here.
    for (int64_t i = 0; i < PackedCell::kMaxPackedPixels; ++i)
        packed->Add(Rgb{255, 255, 255});
    packed->Accumulate();
    const int64_t count = PackedCell::kMaxPackedPixels;
    // Each pixel adds 1 to the weight, 255 to each channel and 3 * 255 * 255 = 195075 to the
    // squares.
    ExpectSameSums(packed->Volume(MomentBox{0, 32, 0, 32, 0, 32}),
                   BoxMoments{count, 255 * count, 255 * count, 255 * count, 3 * 255 * 255 * count});
    // Stopping at 31 leaves out the last step of the first axis, which holds 248 to 255 and so all
    // the white; nothing may spill into the rest.
    ExpectSameSums(packed->Volume(MomentBox{0, 31, 0, 32, 0, 32}), BoxMoments{});
}

} // namespace
} // namespace codec
