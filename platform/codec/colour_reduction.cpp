#include "platform/codec/colour_reduction.h"

#include "platform/codec/codec_error.h"
#include "platform/codec/pixel_access.h"

#include <algorithm>
#include <new>
#include <vector>

namespace codec {
namespace {

bool SameSize(const ImageView& source, const MutableImageView& destination) {
    return source.width == destination.width && source.height == destination.height;
}

int Clamp(int value) {
    return std::clamp(value, 0, 255);
}

// The loops are built for wider vectors too, so that the searches inlined into them use them.
__attribute__((target_clones("avx2", "default"))) void ReducePlain(BgrRows& rows, NearestColourFinder& finder,
                                                                   const MutableImageView& destination) {
    for (int y = 0; y < destination.height; ++y) {
        const uint8_t* in = rows.Row(y);
        uint8_t* out = destination.Row(y);
        // Runs of one colour are common in drawn pictures; each run is looked up once.
        uint32_t previous = UINT32_MAX;
        uint8_t index = 0;
        for (int x = 0; x < destination.width; ++x) {
            const uint8_t* bgr = in + 3 * x;
            const uint32_t packed = (uint32_t(bgr[2]) << 16) | (uint32_t(bgr[1]) << 8) | bgr[0];
            if (packed != previous) {
                index = finder.Nearest(bgr[2], bgr[1], bgr[0]);
                previous = packed;
            }
            out[x] = index;
        }
    }
}

// Floyd-Steinberg from the top row down, left to right, with errors in sixteenths. Each pixel's
// error is what remains between its wanted colour (clamped) and the entry chosen; it goes 7/16 to
// the right neighbour and 3/16, 5/16 and 1/16 to the neighbours below left, below and below right.
// The row below is kept in `below` with one slot of margin each side (slot x + 1 under pixel x);
// slot x is complete once pixel x has been placed, so it is written once, from the errors of
// pixels x, x - 1 and x - 2 carried along the row. The share for the right neighbour is carried
// too, so only the row above is read.
__attribute__((target_clones("avx2", "default"))) void
ReduceDithered(BgrRows& rows, std::span<const RgbQuad, 256> table, NearestColourFinder& finder,
               const MutableImageView& destination, std::vector<int>& errors) {
    const int width = destination.width;
    const size_t rowLength = size_t(width + 2) * 3;
    int* current = errors.data();
    int* below = errors.data() + rowLength;
    for (int y = 0; y < destination.height; ++y) {
        const uint8_t* in = rows.Row(y);
        uint8_t* out = destination.Row(y);
        int right[3] = {0, 0, 0};      // 7/16 of the previous pixel's error
        int previous[3] = {0, 0, 0};   // the error of pixel x - 1
        int beforeThat[3] = {0, 0, 0}; // and of pixel x - 2
        for (int x = 0; x < width; ++x) {
            const uint8_t* bgr = in + 3 * x;
            const int* above = current + size_t(x + 1) * 3;
            const int red = Clamp(bgr[2] + (above[0] + right[0]) / 16);
            const int green = Clamp(bgr[1] + (above[1] + right[1]) / 16);
            const int blue = Clamp(bgr[0] + (above[2] + right[2]) / 16);
            const uint8_t index = finder.Nearest(uint8_t(red), uint8_t(green), uint8_t(blue));
            out[x] = index;
            const RgbQuad& chosen = table[index];
            const int error[3] = {red - chosen.red, green - chosen.green, blue - chosen.blue};
            int* slot = below + size_t(x) * 3;
            for (int c = 0; c < 3; ++c) {
                slot[c] = error[c] * 3 + previous[c] * 5 + beforeThat[c];
                right[c] = error[c] * 7;
                beforeThat[c] = previous[c];
                previous[c] = error[c];
            }
        }
        // The last two slots under the row: under the last pixel, and the right margin.
        int* slot = below + size_t(width) * 3;
        for (int c = 0; c < 3; ++c) {
            slot[c] = previous[c] * 5 + beforeThat[c];
            slot[3 + c] = previous[c];
        }
        std::swap(current, below);
    }
}

} // namespace

base::Result<void> ReduceToTable(const ImageView& source, std::span<const RgbQuad, 256> table,
                                 const MutableImageView& destination, Dither dither) {
    if (!IsReadableView(source) || destination.bitCount != 8 || !destination.rows ||
        !SameSize(source, destination) || destination.stride < MinimumStride(8, destination.width))
        return base::Failure{kBadParameter};
    // The finder's lists grow as colours arrive, so running out of memory can happen midway.
    try {
        NearestColourFinder finder(table);
        BgrRows rows(source);
        if (dither == Dither::No) {
            ReducePlain(rows, finder, destination);
            return {};
        }
        std::vector<int> errors(size_t(source.width + 2) * 3 * 2, 0);
        ReduceDithered(rows, table, finder, destination, errors);
    } catch (const std::bad_alloc&) {
        return base::Failure{kOutOfMemory};
    }
    return {};
}

} // namespace codec
