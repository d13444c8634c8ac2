/*
 * Computes each picture from its arguments alone, so the same call gives the same pixels and a
 * test can predict what a decoder should return. Every maker first sizes the pixel buffer for its
 * bit count, then fills it, mostly row by row through Row(). The 24-bit makers leave the table
 * empty, while the 8-bit ones give it 256 entries and store indexes into it.
 */
#include "tests/support/codec/test_image.h"

#include <algorithm>
#include <cmath>

namespace codec::fixtures {

TestImage Gradient24(int width, int height) {
    TestImage image{width, height, 24, {}, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.Row(y);
        for (int x = 0; x < width; ++x) {
            // Blue wraps at 256: x = 100, y = 0 gives 300, stored as 44.
            row[3 * x] = uint8_t((x * 3 + y * 5) & 0xFF);
            // With a single row the divisor would be zero; max makes it 1, and green is then 0.
            row[3 * x + 1] = uint8_t((y * 255) / std::max(1, height - 1));
            row[3 * x + 2] = uint8_t((x * 255) / std::max(1, width - 1));
        }
    }
    return image;
}

// Stripes are two pixels wide and move two pixels left with each row down. A colourCount of 0
// would divide by zero, and one above 256 would write past the table.
TestImage Stripes8(int width, int height, int colourCount) {
    TestImage image{width, height, 8, std::vector<RgbQuad>(256),
                    std::vector<uint8_t>(size_t(width) * size_t(height))};
    // The other components can wrap, but 255 - i differs for every i up to 255, which keeps the
    // entries distinct.
    for (int i = 0; i < colourCount; ++i)
        image.table[size_t(i)] = RgbQuad{uint8_t(i * 37 + 11), uint8_t(255 - i), uint8_t(i * 91 + 3), 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Row(y)[x] = uint8_t(((x + 2 * y) / 2) % colourCount);
    return image;
}

TestImage PhotoLike(int width, int height, uint32_t seed) {
    TestImage image{width, height, 24, {}, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    // A zero state would stay zero under the shifts and XORs below, so seed 0 gives the same
    // picture as seed 1.
    uint32_t state = seed ? seed : 1;
    auto noise = [&]() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The remainder is 0 to 16, so the noise runs from -8 to 8.
        return int(state % 17) - 8;
    };
    for (int y = 0; y < height; ++y) {
        uint8_t* row = image.Row(y);
        for (int x = 0; x < width; ++x) {
            double u = double(x) / width;
            double v = double(y) / height;
            // Each call to noise() advances the shared state, so reordering these three lines
            // changes the picture for a given seed.
            int red = int(128 + 100 * std::sin(6.0 * u + 2.0 * v)) + noise();
            int green = int(120 + 90 * std::cos(4.0 * v - 3.0 * u)) + noise();
            int blue = int(110 + 80 * std::sin(5.0 * (u + v))) + noise();
            row[3 * x] = uint8_t(std::clamp(blue, 0, 255));
            row[3 * x + 1] = uint8_t(std::clamp(green, 0, 255));
            row[3 * x + 2] = uint8_t(std::clamp(red, 0, 255));
        }
    }
    return image;
}

// The colours run on from one row to the next without restarting: three colours in a 2 by 2
// picture give 0, 1 and 2, 0. The list must not be empty, as its size is the divisor.
TestImage FromColours(int width, int height, const std::vector<RgbQuad>& colours) {
    TestImage image{width, height, 24, {}, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        const RgbQuad& colour = colours[i % colours.size()];
        image.pixels[3 * i] = colour.blue;
        image.pixels[3 * i + 1] = colour.green;
        image.pixels[3 * i + 2] = colour.red;
    }
    return image;
}

TestImage Grey8(int width, int height) {
    TestImage image{width, height, 8, std::vector<RgbQuad>(256),
                    std::vector<uint8_t>(size_t(width) * size_t(height))};
    for (int i = 0; i < 256; ++i)
        image.table[size_t(i)] = RgbQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    // Averages a ramp to the right with one downwards: at 16 by 16 the top right pixel is 255 / 2
    // = 127 and the bottom right one 255.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Row(y)[x] =
                uint8_t(((x * 255) / std::max(1, width - 1) + (y * 255) / std::max(1, height - 1)) / 2);
    return image;
}

} // namespace codec::fixtures
