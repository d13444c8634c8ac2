#include "platform/codec/colour_reduction.h"

#include "platform/codec/codec_error.h"
#include "platform/codec/pixel_access.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace codec {
namespace {

bool SameSize(const ImageView& source, const MutableImageView& destination) {
    return source.width == destination.width && source.height == destination.height;
}

// The error rows of the dithering: the two rows dithered together read and write three.
constexpr int kErrorRows = 3;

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

// The red, green and blue of an error or a colour, with a fourth lane kept at 0.
using Channels = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));

// Floyd-Steinberg from the top row down, left to right, with errors in sixteenths. Each pixel's
// error is what remains between its wanted colour (clamped) and the entry chosen; it goes 7/16 to
// the right neighbour and 3/16, 5/16 and 1/16 to the neighbours below left, below and below right.
// A row's share for the row below is kept in `below` with one slot of margin each side (slot x + 1
// under pixel x); slot x is complete once pixel x has been placed, so it is written once, from the
// errors of pixels x, x - 1 and x - 2 carried along the row. The share for the right neighbour is
// carried too, so only the row above is read.
struct DitherRow {
    const uint8_t* in = nullptr;
    uint8_t* out = nullptr;
    const int32_t* above = nullptr;
    int32_t* below = nullptr;
    Channels right{};      // 7/16 of the previous pixel's error
    Channels previous{};   // the error of pixel x - 1
    Channels beforeThat{}; // and of pixel x - 2
};

inline void DitherPixel(DitherRow& row, int x, const Channels* colours, NearestColourFinder& finder) {
    // A slot's three words and the next slot's first, which the mask leaves out.
    Channels above;
    std::memcpy(&above, row.above + size_t(x + 1) * 3, sizeof above);
    const Channels sum = (above & Channels{-1, -1, -1, 0}) + row.right;
    // Division by 16 that truncates toward zero, as the integer division does.
    const Channels share = (sum + ((sum >> 31) & 15)) >> 4;
    const uint8_t* bgr = row.in + 3 * x;
    Channels wanted = Channels{bgr[2], bgr[1], bgr[0], 0} + share;
    wanted = wanted < 0 ? Channels{} : wanted;
    wanted = wanted > 255 ? Channels{} + 255 : wanted;
    const uint8_t index = finder.Nearest(uint8_t(wanted[0]), uint8_t(wanted[1]), uint8_t(wanted[2]));
    row.out[x] = index;
    const Channels error = wanted - colours[index];
    // The fourth lane (0) lands on the next slot's first word, which pixel x + 1 writes in turn.
    const Channels slot = error * 3 + row.previous * 5 + row.beforeThat;
    std::memcpy(row.below + size_t(x) * 3, &slot, sizeof slot);
    row.right = error * 7;
    row.beforeThat = row.previous;
    row.previous = error;
}

// The last two slots under a row: under its last pixel, and the right margin.
inline void FinishRow(DitherRow& row, int width) {
    const Channels last = row.previous * 5 + row.beforeThat;
    int32_t* slot = row.below + size_t(width) * 3;
    for (int c = 0; c < 3; ++c) {
        slot[c] = last[c];
        slot[3 + c] = row.previous[c];
    }
}

// Each pixel waits for its left neighbour's error, so a row is one long chain of searches. Rows
// are therefore dithered two at a time, the lower one a pixel behind: the slots it reads are then
// complete, and the two chains overlap. The errors are the same sums as row by row, so the result
// is too. Three error rows serve in turn, each row reading one and writing the next.
__attribute__((target_clones("avx2", "default"))) void
ReduceDithered(BgrRows& rows, std::span<const RgbQuad, 256> table, NearestColourFinder& finder,
               const MutableImageView& destination, std::vector<int32_t>& errors) {
    Channels colours[kColourTableEntries];
    for (int index = 0; index < kColourTableEntries; ++index)
        colours[index] =
            Channels{table[size_t(index)].red, table[size_t(index)].green, table[size_t(index)].blue, 0};
    const int width = destination.width;
    const size_t rowLength = size_t(width + 2) * 3;
    auto begin = [&](int y) {
        DitherRow row;
        row.in = rows.Row(y);
        row.out = destination.Row(y);
        row.above = errors.data() + size_t(y % kErrorRows) * rowLength;
        row.below = errors.data() + size_t((y + 1) % kErrorRows) * rowLength;
        return row;
    };
    for (int y = 0; y < destination.height; y += 2) {
        DitherRow upper = begin(y);
        if (y + 1 == destination.height) {
            for (int x = 0; x < width; ++x)
                DitherPixel(upper, x, colours, finder);
            FinishRow(upper, width);
            break;
        }
        DitherRow lower = begin(y + 1);
        DitherPixel(upper, 0, colours, finder);
        for (int x = 1; x < width; ++x) {
            DitherPixel(upper, x, colours, finder);
            DitherPixel(lower, x - 1, colours, finder);
        }
        FinishRow(upper, width);
        DitherPixel(lower, width - 1, colours, finder);
        FinishRow(lower, width);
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
        BgrRows rows(source, 2);
        if (dither == Dither::No) {
            ReducePlain(rows, finder, destination);
            return {};
        }
        std::vector<int32_t> errors(size_t(source.width + 2) * 3 * kErrorRows, 0);
        ReduceDithered(rows, table, finder, destination, errors);
    } catch (const std::bad_alloc&) {
        return base::Failure{kOutOfMemory};
    }
    return {};
}

} // namespace codec
