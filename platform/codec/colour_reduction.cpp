#include "platform/codec/colour_reduction.h"

#include "platform/codec/codec_error.h"
#include "platform/codec/pixel_access.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace codec {
namespace {

bool SameSize(const ImageView& source, const MutableImageView& destination) {
    return source.width == destination.width && source.height == destination.height;
}

// The rows dithered together, each a fixed number of pixels behind the one above.
constexpr int kBandRows = 4;
constexpr int kRowLag = 2;
// The error rows of the dithering: the rows of a band read and write one more.
constexpr int kErrorRows = kBandRows + 1;
// A slot of an error row: red, green, blue and a fourth word that stays 0.
constexpr size_t kSlotWords = 4;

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
using Channels = ColourLanes;

// Floyd-Steinberg from the top row down, left to right, with errors in sixteenths. Each pixel's
// error is what remains between its wanted colour (clamped) and the entry chosen; it goes 7/16 to
// the right neighbour and 3/16, 5/16 and 1/16 to the neighbours below left, below and below right.
// A row's share for the row below is kept in `below` with one slot of margin each side (slot x + 1
// under pixel x); slot x is complete once pixel x has been placed, so it is written once, from the
// errors of pixels x, x - 1 and x - 2 carried along the row. The share for the right neighbour
// comes from the error carried, so only the row above is read.
struct DitherRow {
    const uint8_t* in = nullptr;
    uint8_t* out = nullptr;
    const int32_t* above = nullptr;
    int32_t* below = nullptr;
    Channels previous{};   // the error of pixel x - 1
    Channels beforeThat{}; // and of pixel x - 2
};

// The colour pixel x should take: its own and the shares of the errors around it, clamped.
inline Channels WantedColour(const DitherRow& row, int x) {
    Channels above;
    std::memcpy(&above, row.above + size_t(x + 1) * kSlotWords, sizeof above);
    const Channels sum = above + row.previous * 7;
    // Division by 16 that truncates toward zero, as the integer division does.
    const Channels share = (sum + ((sum >> 31) & 15)) >> 4;
    const uint8_t* bgr = row.in + 3 * x;
    Channels wanted = Channels{bgr[2], bgr[1], bgr[0], 0} + share;
    wanted = wanted < 0 ? Channels{} : wanted;
    return wanted > 255 ? Channels{} + 255 : wanted;
}

// Writes pixel x as index and hands its error on.
inline void PlacePixel(DitherRow& row, int x, Channels wanted, uint8_t index, const Channels* colours) {
    row.out[x] = index;
    const Channels error = wanted - colours[index];
    const Channels slot = error * 3 + row.previous * 5 + row.beforeThat;
    std::memcpy(row.below + size_t(x) * kSlotWords, &slot, sizeof slot);
    row.beforeThat = row.previous;
    row.previous = error;
}

// The last two slots under a row: under its last pixel, and the right margin.
inline void FinishRow(DitherRow& row, int width) {
    const Channels last = row.previous * 5 + row.beforeThat;
    std::memcpy(row.below + size_t(width) * kSlotWords, &last, sizeof last);
    std::memcpy(row.below + size_t(width + 1) * kSlotWords, &row.previous, sizeof row.previous);
}

// Pixel x of a row on its own: where the band has not yet filled or has begun to empty.
inline void DitherAlone(DitherRow& row, int x, int width, const Channels* colours,
                        NearestColourFinder& finder) {
    const Channels wanted = WantedColour(row, x);
    PlacePixel(row, x, wanted, finder.Nearest(uint8_t(wanted[0]), uint8_t(wanted[1]), uint8_t(wanted[2])),
               colours);
    if (x == width - 1)
        FinishRow(row, width);
}

// Each pixel waits for its left neighbour's error, so a row is one long chain of searches. Rows
// are therefore dithered in bands of up to kBandRows, row k of a band kRowLag * k pixels behind
// row 0: the slots a row reads are then complete before each step begins, so a step works out the
// wanted colours of all its rows, searches them two by two and places them, and the chains of the
// rows overlap. The errors are the same sums as row by row, so the result is too.
template <int kRows>
inline void DitherBand(DitherRow (&band)[kRows], int width, const Channels* colours,
                       NearestColourFinder& finder) {
    constexpr int kSpread = kRowLag * (kRows - 1);
    auto partStep = [&](int x) {
        for (int k = 0; k < kRows; ++k)
            if (const int at = x - kRowLag * k; at >= 0 && at < width)
                DitherAlone(band[k], at, width, colours, finder);
    };
    int x = 0;
    for (; x < kSpread; ++x)
        partStep(x);
    for (; x < width; ++x) {
        Channels wanted[kRows];
        for (int k = 0; k < kRows; ++k)
            wanted[k] = WantedColour(band[k], x - kRowLag * k);
        uint8_t nearest[kRows];
        for (int k = 0; k + 1 < kRows; k += 2) {
            const NearestTwo two = finder.NearestPair(wanted[k], wanted[k + 1]);
            nearest[k] = two.first;
            nearest[k + 1] = two.second;
        }
        if constexpr (kRows % 2 == 1)
            nearest[kRows - 1] = finder.Nearest(uint8_t(wanted[kRows - 1][0]), uint8_t(wanted[kRows - 1][1]),
                                                uint8_t(wanted[kRows - 1][2]));
        for (int k = 0; k < kRows; ++k)
            PlacePixel(band[k], x - kRowLag * k, wanted[k], nearest[k], colours);
        if (x == width - 1)
            FinishRow(band[0], width);
    }
    for (; x < width + kSpread; ++x)
        partStep(x);
}

__attribute__((target_clones("avx2", "default"))) void
ReduceDithered(BgrRows& rows, std::span<const RgbQuad, 256> table, NearestColourFinder& finder,
               const MutableImageView& destination, std::vector<int32_t>& errors) {
    Channels colours[kColourTableEntries];
    for (int index = 0; index < kColourTableEntries; ++index)
        colours[index] =
            Channels{table[size_t(index)].red, table[size_t(index)].green, table[size_t(index)].blue, 0};
    const int width = destination.width;
    const size_t rowLength = size_t(width + 2) * kSlotWords;
    auto begin = [&](int y) {
        DitherRow row;
        row.in = rows.Row(y);
        row.out = destination.Row(y);
        row.above = errors.data() + size_t(y % kErrorRows) * rowLength;
        row.below = errors.data() + size_t((y + 1) % kErrorRows) * rowLength;
        return row;
    };
    auto dither = [&]<int kRows>(int y) {
        DitherRow band[kRows];
        for (int k = 0; k < kRows; ++k)
            band[k] = begin(y + k);
        DitherBand<kRows>(band, width, colours, finder);
    };
    int y = 0;
    for (; y + kBandRows <= destination.height; y += kBandRows)
        dither.template operator()<kBandRows>(y);
    // The rows left over make one shorter band.
    const int left = destination.height - y;
    [&]<int... kShorter>(std::integer_sequence<int, kShorter...>) {
        ((left == kShorter + 1 ? dither.template operator()<kShorter + 1>(y) : void()), ...);
    }
    (std::make_integer_sequence<int, kBandRows - 1>{});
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
        BgrRows rows(source, kBandRows);
        if (dither == Dither::No) {
            ReducePlain(rows, finder, destination);
            return {};
        }
        std::vector<int32_t> errors(size_t(source.width + 2) * kSlotWords * kErrorRows, 0);
        ReduceDithered(rows, table, finder, destination, errors);
    } catch (const std::bad_alloc&) {
        return base::Failure{kOutOfMemory};
    }
    return {};
}

} // namespace codec
