#include "platform/codec/palette_optimiser.h"

#include "platform/codec/codec_error.h"
#include "platform/codec/colour_reduction.h"
#include "platform/codec/pixel_access.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

namespace codec {
namespace {

// Histogram cells per channel: 32 levels (the top 5 bits) plus a zero row for the prefix sums.
constexpr int kSide = 33;
constexpr int kCells = kSide * kSide * kSide;
constexpr int kRefinementPasses = 2;

constexpr int CellIndex(int r, int g, int b) {
    return (r * kSide + g) * kSide + b;
}

// Cumulative moments of the histogram: after Accumulate, each cell holds the sums over the box
// from the origin to it, so any box's sums come from its eight corners.
struct Moments {
    std::vector<int64_t> weight;
    std::vector<int64_t> red;
    std::vector<int64_t> green;
    std::vector<int64_t> blue;
    std::vector<double> squares;

    Moments() : weight(kCells), red(kCells), green(kCells), blue(kCells), squares(kCells) {}

    void Add(Rgb colour) {
        int cell = CellIndex((colour.red >> 3) + 1, (colour.green >> 3) + 1, (colour.blue >> 3) + 1);
        weight[size_t(cell)] += 1;
        red[size_t(cell)] += colour.red;
        green[size_t(cell)] += colour.green;
        blue[size_t(cell)] += colour.blue;
        squares[size_t(cell)] += double(colour.red) * colour.red + double(colour.green) * colour.green +
                                 double(colour.blue) * colour.blue;
    }

    template <class T> static void Accumulate(std::vector<T>& values) {
        for (int r = 1; r < kSide; ++r)
            for (int g = 1; g < kSide; ++g)
                for (int b = 1; b < kSide; ++b)
                    values[size_t(CellIndex(r, g, b))] +=
                        values[size_t(CellIndex(r - 1, g, b))] + values[size_t(CellIndex(r, g - 1, b))] +
                        values[size_t(CellIndex(r, g, b - 1))] - values[size_t(CellIndex(r - 1, g - 1, b))] -
                        values[size_t(CellIndex(r - 1, g, b - 1))] -
                        values[size_t(CellIndex(r, g - 1, b - 1))] +
                        values[size_t(CellIndex(r - 1, g - 1, b - 1))];
    }
    void Accumulate() {
        Accumulate(weight);
        Accumulate(red);
        Accumulate(green);
        Accumulate(blue);
        Accumulate(squares);
    }
};

// A box of cells: lower bounds exclusive, upper bounds inclusive.
struct Box {
    int r0 = 0, r1 = 0, g0 = 0, g1 = 0, b0 = 0, b1 = 0;
};

template <class T> T Volume(const Box& box, const std::vector<T>& m) {
    auto at = [&](int r, int g, int b) { return m[size_t(CellIndex(r, g, b))]; };
    return at(box.r1, box.g1, box.b1) - at(box.r1, box.g1, box.b0) - at(box.r1, box.g0, box.b1) +
           at(box.r1, box.g0, box.b0) - at(box.r0, box.g1, box.b1) + at(box.r0, box.g1, box.b0) +
           at(box.r0, box.g0, box.b1) - at(box.r0, box.g0, box.b0);
}

struct Sums {
    int64_t weight = 0, red = 0, green = 0, blue = 0;
};

Sums BoxSums(const Box& box, const Moments& m) {
    return Sums{Volume(box, m.weight), Volume(box, m.red), Volume(box, m.green), Volume(box, m.blue)};
}

double Variance(const Box& box, const Moments& m) {
    Sums s = BoxSums(box, m);
    if (s.weight == 0)
        return 0;
    double squares = Volume(box, m.squares);
    double mean =
        (double(s.red) * s.red + double(s.green) * s.green + double(s.blue) * s.blue) / double(s.weight);
    return squares - mean;
}

double Spread(const Sums& s) {
    return s.weight ? (double(s.red) * s.red + double(s.green) * s.green + double(s.blue) * s.blue) /
                          double(s.weight)
                    : 0;
}

// Splits box into two along the axis and place that leave the least total variance; false when
// the box cannot be split (a single cell, or all its pixels in one cell).
bool Cut(Box& box, Box& other, const Moments& m) {
    Sums whole = BoxSums(box, m);
    double best = -1;
    int bestAxis = -1;
    int bestPlace = 0;
    for (int axis = 0; axis < 3; ++axis) {
        int low = axis == 0 ? box.r0 : axis == 1 ? box.g0 : box.b0;
        int high = axis == 0 ? box.r1 : axis == 1 ? box.g1 : box.b1;
        for (int place = low + 1; place < high; ++place) {
            Box half = box;
            (axis == 0 ? half.r1 : axis == 1 ? half.g1 : half.b1) = place;
            Sums first = BoxSums(half, m);
            Sums second{whole.weight - first.weight, whole.red - first.red, whole.green - first.green,
                        whole.blue - first.blue};
            if (first.weight == 0 || second.weight == 0)
                continue;
            double score = Spread(first) + Spread(second);
            if (score > best) {
                best = score;
                bestAxis = axis;
                bestPlace = place;
            }
        }
    }
    if (bestAxis < 0)
        return false;
    other = box;
    if (bestAxis == 0) {
        box.r1 = bestPlace;
        other.r0 = bestPlace;
    } else if (bestAxis == 1) {
        box.g1 = bestPlace;
        other.g0 = bestPlace;
    } else {
        box.b1 = bestPlace;
        other.b0 = bestPlace;
    }
    return true;
}

// The distinct colours of the image when there are no more than limit of them; an empty list
// (and false) when there are more.
bool CollectDistinct(const ImageView& image, size_t limit, std::vector<uint32_t>& colours) {
    std::vector<uint64_t> seen(size_t(1) << 18);
    PixelReader read(image);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.Row(y);
        for (int x = 0; x < image.width; ++x) {
            uint32_t packed = PackRgb(read(row, x));
            uint64_t bit = uint64_t{1} << (packed & 63);
            uint64_t& word = seen[packed >> 6];
            if (word & bit)
                continue;
            word |= bit;
            if (colours.size() == limit) {
                colours.clear();
                return false;
            }
            colours.push_back(packed);
        }
    }
    std::sort(colours.begin(), colours.end());
    return true;
}

// Moves each colour to the mean of the histogram cells nearest to it (Lloyd's step), on the
// cells' own means, weighted by their pixel counts.
void Refine(const std::vector<int64_t>& cellWeight, const std::vector<int64_t>& cellSums,
            std::vector<RgbQuad>& palette) {
    size_t k = palette.size();
    std::vector<int64_t> sums(k * 4);
    for (int pass = 0; pass < kRefinementPasses; ++pass) {
        // Padding repeats entry 0, which wins every tie with its copies.
        ColourTable table;
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = palette[i < k ? i : 0];
        NearestColourFinder finder(table);
        std::fill(sums.begin(), sums.end(), 0);
        for (size_t cell = 0; cell < cellWeight.size(); ++cell) {
            int64_t weight = cellWeight[cell];
            if (weight == 0)
                continue;
            auto mean = [&](int c) {
                return uint8_t((cellSums[cell * 3 + size_t(c)] + weight / 2) / weight);
            };
            size_t nearest = finder.Nearest(mean(0), mean(1), mean(2));
            sums[nearest * 4] += weight;
            sums[nearest * 4 + 1] += cellSums[cell * 3];
            sums[nearest * 4 + 2] += cellSums[cell * 3 + 1];
            sums[nearest * 4 + 3] += cellSums[cell * 3 + 2];
        }
        for (size_t i = 0; i < k; ++i) {
            int64_t weight = sums[i * 4];
            if (weight == 0)
                continue;
            palette[i] = RgbQuad{uint8_t((sums[i * 4 + 3] + weight / 2) / weight),
                                 uint8_t((sums[i * 4 + 2] + weight / 2) / weight),
                                 uint8_t((sums[i * 4 + 1] + weight / 2) / weight), 0};
        }
    }
}

std::vector<RgbQuad> Quantise(const ImageView& image, int colourCount) {
    Moments moments;
    PixelReader read(image);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.Row(y);
        for (int x = 0; x < image.width; ++x)
            moments.Add(read(row, x));
    }
    // The refinement works on the cells' own means, before the sums become cumulative.
    std::vector<int64_t> cellWeight = moments.weight;
    std::vector<int64_t> cellSums(cellWeight.size() * 3);
    for (size_t cell = 0; cell < cellWeight.size(); ++cell) {
        cellSums[cell * 3] = moments.red[cell];
        cellSums[cell * 3 + 1] = moments.green[cell];
        cellSums[cell * 3 + 2] = moments.blue[cell];
    }
    moments.Accumulate();

    std::vector<Box> boxes(static_cast<size_t>(colourCount));
    std::vector<double> variance(static_cast<size_t>(colourCount));
    boxes[0] = Box{0, kSide - 1, 0, kSide - 1, 0, kSide - 1};
    int made = 1;
    int next = 0;
    variance[0] = Variance(boxes[0], moments);
    while (made < colourCount) {
        if (Cut(boxes[size_t(next)], boxes[size_t(made)], moments)) {
            variance[size_t(next)] = Variance(boxes[size_t(next)], moments);
            variance[size_t(made)] = Variance(boxes[size_t(made)], moments);
            ++made;
        } else {
            variance[size_t(next)] = 0;
        }
        next = int(std::max_element(variance.begin(), variance.begin() + made) - variance.begin());
        if (variance[size_t(next)] <= 0)
            break;
    }

    std::vector<RgbQuad> palette;
    for (int i = 0; i < made; ++i) {
        Sums s = BoxSums(boxes[size_t(i)], moments);
        if (s.weight == 0)
            continue;
        palette.push_back(RgbQuad{uint8_t((s.blue + s.weight / 2) / s.weight),
                                  uint8_t((s.green + s.weight / 2) / s.weight),
                                  uint8_t((s.red + s.weight / 2) / s.weight), 0});
    }
    Refine(cellWeight, cellSums, palette);
    return palette;
}

} // namespace

base::Result<std::vector<RgbQuad>> OptimisedPalette(const ImageView& image, int colourCount) {
    if (colourCount < 1 || colourCount > kColourTableEntries || !IsReadableView(image))
        return base::Failure{kBadParameter};
    try {
        std::vector<uint32_t> distinct;
        if (CollectDistinct(image, size_t(colourCount), distinct)) {
            std::vector<RgbQuad> palette;
            for (uint32_t packed : distinct)
                palette.push_back(RgbQuad{uint8_t(packed), uint8_t(packed >> 8), uint8_t(packed >> 16), 0});
            return palette;
        }
        return Quantise(image, colourCount);
    } catch (const std::bad_alloc&) {
        return base::Failure{kOutOfMemory};
    }
}

} // namespace codec
