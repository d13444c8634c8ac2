#include "platform/codec/palette_optimiser.h"

#include "platform/codec/codec_error.h"
#include "platform/codec/nearest_colour_finder.h"
#include "platform/codec/pixel_access.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>
#include <span>

namespace codec {
namespace {

// Histogram cells per channel: 32 levels (the top 5 bits) plus a zero row for the prefix sums.
constexpr int kSide = 33;
constexpr int kCells = kSide * kSide * kSide;
constexpr int kRefinementPasses = 2;

constexpr int CellIndex(int r, int g, int b) {
    return (r * kSide + g) * kSide + b;
}

// The pixels of one histogram cell: their count, their sums per channel and the sum of their
// squared channel values. The sums are whole numbers below 2^53 (at most 2^26 pixels of at most
// 3 * 255^2), so the variance computed from them in double precision is exact up to its division.
struct CellMoments {
    int64_t weight = 0;
    int64_t red = 0;
    int64_t green = 0;
    int64_t blue = 0;
    int64_t squares = 0;

    CellMoments& operator+=(const CellMoments& other) {
        weight += other.weight;
        red += other.red;
        green += other.green;
        blue += other.blue;
        squares += other.squares;
        return *this;
    }
    CellMoments& operator-=(const CellMoments& other) {
        weight -= other.weight;
        red -= other.red;
        green -= other.green;
        blue -= other.blue;
        squares -= other.squares;
        return *this;
    }
};

// Cumulative moments of the histogram: after Accumulate, each cell holds the sums over the box
// from the origin to it, so any box's sums come from its eight corners. One cell's moments lie
// together, so counting a pixel and reading a corner touch one place.
struct Moments {
    // Zeroed memory straight from the allocator, which a picture's few colours touch only in part.
    struct FreeMemory {
        void operator()(CellMoments* memory) const { std::free(memory); }
    };
    std::unique_ptr<CellMoments[], FreeMemory> memory{
        static_cast<CellMoments*>(std::calloc(kCells, sizeof(CellMoments)))};
    std::span<CellMoments> cells{memory.get(), memory ? size_t(kCells) : 0};

    Moments() {
        if (!memory)
            throw std::bad_alloc();
    }

    void Add(Rgb colour) {
        CellMoments& cell =
            cells[size_t(CellIndex((colour.red >> 3) + 1, (colour.green >> 3) + 1, (colour.blue >> 3) + 1))];
        cell.weight += 1;
        cell.red += colour.red;
        cell.green += colour.green;
        cell.blue += colour.blue;
        cell.squares += int64_t{colour.red} * colour.red + int64_t{colour.green} * colour.green +
                        int64_t{colour.blue} * colour.blue;
    }

    void Accumulate() {
        auto at = [&](int r, int g, int b) -> CellMoments& { return cells[size_t(CellIndex(r, g, b))]; };
        for (int r = 1; r < kSide; ++r)
            for (int g = 1; g < kSide; ++g)
                for (int b = 1; b < kSide; ++b) {
                    CellMoments sum = at(r - 1, g, b);
                    sum += at(r, g - 1, b);
                    sum += at(r, g, b - 1);
                    sum -= at(r - 1, g - 1, b);
                    sum -= at(r - 1, g, b - 1);
                    sum -= at(r, g - 1, b - 1);
                    sum += at(r - 1, g - 1, b - 1);
                    at(r, g, b) += sum;
                }
    }
};

// A box of cells: lower bounds exclusive, upper bounds inclusive.
struct Box {
    int r0 = 0, r1 = 0, g0 = 0, g1 = 0, b0 = 0, b1 = 0;
};

CellMoments Volume(const Box& box, const Moments& m) {
    auto at = [&](int r, int g, int b) -> const CellMoments& { return m.cells[size_t(CellIndex(r, g, b))]; };
    CellMoments sum = at(box.r1, box.g1, box.b1);
    sum -= at(box.r1, box.g1, box.b0);
    sum -= at(box.r1, box.g0, box.b1);
    sum += at(box.r1, box.g0, box.b0);
    sum -= at(box.r0, box.g1, box.b1);
    sum += at(box.r0, box.g1, box.b0);
    sum += at(box.r0, box.g0, box.b1);
    sum -= at(box.r0, box.g0, box.b0);
    return sum;
}

struct Sums {
    int64_t weight = 0, red = 0, green = 0, blue = 0;
};

Sums BoxSums(const Box& box, const Moments& m) {
    CellMoments sum = Volume(box, m);
    return Sums{sum.weight, sum.red, sum.green, sum.blue};
}

double Variance(const Box& box, const Moments& m) {
    CellMoments sum = Volume(box, m);
    if (sum.weight == 0)
        return 0;
    double squares = double(sum.squares);
    double mean = (double(sum.red) * sum.red + double(sum.green) * sum.green + double(sum.blue) * sum.blue) /
                  double(sum.weight);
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

// The distinct colours of the image when there are no more than limit (at most 256) of them;
// an empty list (and false) when there are more. The colours seen are kept in a small open
// hash table, so a picture with many colours is given up after its first few hundred pixels.
bool CollectDistinct(const ImageView& image, size_t limit, std::vector<uint32_t>& colours) {
    // At least four slots per colour, so probes stay short; a slot holds colour + 1, 0 is free.
    constexpr size_t kSlots = 1024;
    std::vector<uint32_t> slots(kSlots, 0);
    PixelReader read(image);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = image.Row(y);
        for (int x = 0; x < image.width; ++x) {
            const uint32_t key = PackRgb(read(row, x)) + 1;
            size_t slot = (key * 2654435761u) >> 22;
            while (slots[slot] != 0 && slots[slot] != key)
                slot = (slot + 1) & (kSlots - 1);
            if (slots[slot] == key)
                continue;
            if (colours.size() == limit) {
                colours.clear();
                return false;
            }
            slots[slot] = key;
            colours.push_back(key - 1);
        }
    }
    std::sort(colours.begin(), colours.end());
    return true;
}

// One histogram cell that holds pixels: their count and sums per channel.
struct OccupiedCell {
    int64_t weight;
    int64_t red;
    int64_t green;
    int64_t blue;
};

// Moves each colour to the mean of the histogram cells nearest to it (Lloyd's step), on the
// cells' own means, weighted by their pixel counts.
void Refine(const std::vector<OccupiedCell>& cells, std::vector<RgbQuad>& palette) {
    size_t k = palette.size();
    std::vector<int64_t> sums(k * 4);
    for (int pass = 0; pass < kRefinementPasses; ++pass) {
        // Padding repeats entry 0, which wins every tie with its copies.
        ColourTable table;
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = palette[i < k ? i : 0];
        NearestColourFinder finder(table);
        std::fill(sums.begin(), sums.end(), 0);
        for (const OccupiedCell& cell : cells) {
            auto mean = [&](int64_t sum) { return uint8_t((sum + cell.weight / 2) / cell.weight); };
            size_t nearest = finder.NearestOnce(mean(cell.red), mean(cell.green), mean(cell.blue));
            sums[nearest * 4] += cell.weight;
            sums[nearest * 4 + 1] += cell.red;
            sums[nearest * 4 + 2] += cell.green;
            sums[nearest * 4 + 3] += cell.blue;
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
    BgrRows rows(image);
    for (int y = 0; y < image.height; ++y) {
        const uint8_t* row = rows.Row(y);
        for (int x = 0; x < image.width; ++x)
            moments.Add(Rgb{row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
    // The refinement works on the cells' own means, before the sums become cumulative.
    std::vector<OccupiedCell> occupied;
    for (const CellMoments& cell : moments.cells)
        if (cell.weight != 0)
            occupied.push_back(OccupiedCell{cell.weight, cell.red, cell.green, cell.blue});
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
    Refine(occupied, palette);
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
