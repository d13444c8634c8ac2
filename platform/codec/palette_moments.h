#pragma once
// The colour histogram of the palette optimiser: per cell of 8 x 8 x 8 levels (the top five bits
// of each channel), the count of its pixels, their sums per channel and the sum of their squared
// channel values. Accumulated, each cell holds the sums over the box from the origin to it, so any
// box's sums come from its eight corners.
//
// Two kinds of cell hold the same sums exactly. A packed cell is three words (24 bytes): count and
// red share one, green and blue the next, squares the third. It serves pictures of at most
// kMaxPackedPixels pixels, for which no field can outgrow its bits; the sums of a box then come out
// exact from wrapping 64-bit arithmetic, since every field of the result lies within its bits.
// A wide cell is five 64-bit sums (40 bytes) and serves any picture. The packed histogram touches
// less memory, which is what counting a photograph's pixels waits on.

#include "platform/codec/pixel_access.h"
#include "platform/codec/zeroed_table.h"

#include <cstdint>
#include <span>

namespace codec {

// The sums of a box of cells (or of one cell).
struct BoxMoments {
    int64_t weight = 0;
    int64_t red = 0;
    int64_t green = 0;
    int64_t blue = 0;
    int64_t squares = 0;
};

inline int64_t SquaredChannels(Rgb colour) {
    return int64_t{colour.red} * colour.red + int64_t{colour.green} * colour.green +
           int64_t{colour.blue} * colour.blue;
}

// The sums themselves, in 64 bits each.
struct WideCell {
    BoxMoments sums;

    void Add(Rgb colour) {
        sums.weight += 1;
        sums.red += colour.red;
        sums.green += colour.green;
        sums.blue += colour.blue;
        sums.squares += SquaredChannels(colour);
    }
    WideCell& operator+=(const WideCell& other) { return Combine(other, 1); }
    WideCell& operator-=(const WideCell& other) { return Combine(other, -1); }
    int64_t Weight() const { return sums.weight; }
    BoxMoments Sums() const { return sums; }

private:
    WideCell& Combine(const WideCell& other, int64_t sign) {
        sums.weight += sign * other.sums.weight;
        sums.red += sign * other.sums.red;
        sums.green += sign * other.sums.green;
        sums.blue += sign * other.sums.blue;
        sums.squares += sign * other.sums.squares;
        return *this;
    }
};

// Count in bits 0-24 and red above it; green in bits 0-31 and blue above it. With at most 2^24
// pixels, a count needs 25 bits, a channel sum 32 and the squares 42.
struct PackedCell {
    static constexpr int64_t kMaxPackedPixels = int64_t{1} << 24;
    static constexpr int kRedShift = 25;
    static constexpr int kBlueShift = 32;

    uint64_t weightRed = 0;
    uint64_t greenBlue = 0;
    uint64_t squares = 0;

    void Add(Rgb colour) {
        weightRed += 1 + (uint64_t{colour.red} << kRedShift);
        greenBlue += colour.green + (uint64_t{colour.blue} << kBlueShift);
        squares += uint64_t(SquaredChannels(colour));
    }
    PackedCell& operator+=(const PackedCell& other) {
        weightRed += other.weightRed;
        greenBlue += other.greenBlue;
        squares += other.squares;
        return *this;
    }
    PackedCell& operator-=(const PackedCell& other) {
        weightRed -= other.weightRed;
        greenBlue -= other.greenBlue;
        squares -= other.squares;
        return *this;
    }
    int64_t Weight() const { return int64_t(weightRed & ((uint64_t{1} << kRedShift) - 1)); }
    BoxMoments Sums() const {
        return BoxMoments{Weight(), int64_t(weightRed >> kRedShift), int64_t(greenBlue & 0xFFFFFFFFu),
                          int64_t(greenBlue >> kBlueShift), int64_t(squares)};
    }
};

// Histogram cells per channel: 32 levels plus a zero row for the accumulated sums.
constexpr int kMomentSide = 33;
constexpr int kMomentCells = kMomentSide * kMomentSide * kMomentSide;

constexpr int MomentIndex(int r, int g, int b) {
    return (r * kMomentSide + g) * kMomentSide + b;
}

// A box of cells: lower bounds exclusive, upper bounds inclusive.
struct MomentBox {
    int r0 = 0, r1 = 0, g0 = 0, g1 = 0, b0 = 0, b1 = 0;
};

template <class Cell> struct Moments {
    ZeroedTable<Cell> table{size_t(kMomentCells)};
    std::span<Cell> cells = table.Cells();

    void Add(Rgb colour) {
        cells[size_t(MomentIndex((colour.red >> 3) + 1, (colour.green >> 3) + 1, (colour.blue >> 3) + 1))]
            .Add(colour);
    }

    // Counts a row of pixels stored blue, green, red.
    void AddRow(const uint8_t* bgr, int width) {
        Cell* const origin = cells.data() + MomentIndex(1, 1, 1);
        for (int x = 0; x < width; ++x, bgr += 3) {
            const uint32_t blue = bgr[0];
            const uint32_t green = bgr[1];
            const uint32_t red = bgr[2];
            origin[(red >> 3) * (kMomentSide * kMomentSide) + (green >> 3) * kMomentSide + (blue >> 3)].Add(
                Rgb{uint8_t(red), uint8_t(green), uint8_t(blue)});
        }
    }

    void Accumulate() {
        auto at = [&](int r, int g, int b) -> Cell& { return cells[size_t(MomentIndex(r, g, b))]; };
        for (int r = 1; r < kMomentSide; ++r)
            for (int g = 1; g < kMomentSide; ++g)
                for (int b = 1; b < kMomentSide; ++b) {
                    Cell sum = at(r - 1, g, b);
                    sum += at(r, g - 1, b);
                    sum += at(r, g, b - 1);
                    sum -= at(r - 1, g - 1, b);
                    sum -= at(r - 1, g, b - 1);
                    sum -= at(r, g - 1, b - 1);
                    sum += at(r - 1, g - 1, b - 1);
                    at(r, g, b) += sum;
                }
    }

    // After Accumulate: the sums of the pixels in box.
    BoxMoments Volume(const MomentBox& box) const {
        auto at = [&](int r, int g, int b) -> const Cell& { return cells[size_t(MomentIndex(r, g, b))]; };
        Cell sum = at(box.r1, box.g1, box.b1);
        sum -= at(box.r1, box.g1, box.b0);
        sum -= at(box.r1, box.g0, box.b1);
        sum += at(box.r1, box.g0, box.b0);
        sum -= at(box.r0, box.g1, box.b1);
        sum += at(box.r0, box.g1, box.b0);
        sum += at(box.r0, box.g0, box.b1);
        sum -= at(box.r0, box.g0, box.b0);
        return sum.Sums();
    }
};

} // namespace codec
