// The 24-to-16-bit row kernel over widths around its group of four pixels, at several rows with
// strides of their own: every pixel against the packing written per channel, and the canary bytes
// after each row untouched.

#include "imaging/conversion/colour_tools.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace imaging {
namespace {

constexpr uint8_t kCanary = 0xBB;
// Eight bytes are four 16-bit pixels, so a whole group written past the row end still lands in the
// canary, even after the last row.
constexpr uint64_t kCanaryBytes = 8;

uint16_t PackedByChannel(const uint8_t* bgr, const DibMasks& masks) {
    // The mask must be a single unbroken run of 1 to 8 bits; a zero mask would never end the first
    // loop. For 0x07E0 the shift is 5 and the width 6, so 0xFC becomes 63 << 5 = 0x07E0.
    auto channel = [](uint8_t value, uint32_t mask) {
        int shift = 0;
        while (!(mask >> shift & 1))
            ++shift;
        int bits = 0;
        while (mask >> (shift + bits) & 1)
            ++bits;
        return uint32_t(value) >> (8 - bits) << shift;
    };
    return uint16_t(channel(bgr[2], masks.red) | channel(bgr[1], masks.green) | channel(bgr[0], masks.blue));
}

TEST(Convert24To16, EveryWidthAroundTheGroupPacksEachPixelAndStopsAtTheRowEnd) {
    struct Layout {
        const char* name;
        DibMasks masks;
    };
    const Layout layouts[] = {
        {"5-6-5", kMasks565},
        {"5-5-5", kMasks555},
        {"4-4-4 (other masks)", DibMasks{0x0F00, 0x00F0, 0x000F}},
    };
    // A fixed seed gives the same pixels on every run, so a failure can be repeated.
    std::mt19937 random(2024);
    constexpr int32_t kRows = 3;
    for (const Layout& layout : layouts) {
        // Widths 1 to 3 have no full group, 4, 8 and 16 have no remainder, and 641 is 160 groups
        // and one pixel.
        for (int32_t width : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 641}) {
            SCOPED_TRACE(std::string(layout.name) + ", width " + std::to_string(width));
            const uint64_t sourceStride = uint64_t(width) * 3 + 5;
            const uint64_t destinationStride = uint64_t(width) * 2 + kCanaryBytes;
            std::vector<uint8_t> source(sourceStride * kRows);
            for (uint8_t& byte : source)
                byte = uint8_t(random());
            std::vector<uint8_t> destination(destinationStride * kRows, kCanary);
            Convert24To16(width, kRows, destination.data(), source.data(), destinationStride, sourceStride,
                          layout.masks);
            for (int32_t row = 0; row < kRows; ++row) {
                const uint8_t* in = source.data() + row * sourceStride;
                const uint8_t* out = destination.data() + row * destinationStride;
                for (int32_t x = 0; x < width; ++x)
                    ASSERT_EQ(uint16_t(out[2 * x] | out[2 * x + 1] << 8),
                              PackedByChannel(in + 3 * x, layout.masks))
                        << "row " << row << ", x " << x;
                for (uint64_t pad = 0; pad < kCanaryBytes; ++pad)
                    ASSERT_EQ(out[2 * width + pad], kCanary) << "row " << row;
            }
        }
    }
}

} // namespace
} // namespace imaging
