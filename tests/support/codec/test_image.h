#pragma once
// Small pictures for the codec tests, fuzz seeds and benchmarks, kept top row first and tightly
// packed (one byte a pixel at 8 bits, blue, green, red at 24), with the writers that turn them
// into files of each format we read.

#include "platform/codec/dib_layout.h"

#include <cstdint>
#include <vector>

namespace codec::fixtures {

struct TestImage {
    int width = 0;
    int height = 0;
    // 8 (pixels index table) or 24 (blue, green, red).
    int bitCount = 24;
    std::vector<RgbQuad> table;
    std::vector<uint8_t> pixels;

    int BytesPerPixel() const { return bitCount / 8; }
    const uint8_t* Row(int y) const {
        return pixels.data() + size_t(y) * size_t(width) * size_t(BytesPerPixel());
    }
    uint8_t* Row(int y) { return pixels.data() + size_t(y) * size_t(width) * size_t(BytesPerPixel()); }
};

// A 24-bit picture whose every pixel differs from its neighbours in a known way: red grows to
// the right, green downwards, blue with both.
TestImage Gradient24(int width, int height);
// An 8-bit picture of colourCount (2 to 256) table entries in diagonal stripes; the table
// entries are distinct colours.
TestImage Stripes8(int width, int height, int colourCount);
// A 24-bit picture like a photograph: smooth shading plus a little seeded noise, many colours.
TestImage PhotoLike(int width, int height, uint32_t seed);
// A 24-bit picture of exactly the given colours, repeated in order across the rows.
TestImage FromColours(int width, int height, const std::vector<RgbQuad>& colours);
// A grey 8-bit picture (table entry i is grey level i).
TestImage Grey8(int width, int height);

} // namespace codec::fixtures
