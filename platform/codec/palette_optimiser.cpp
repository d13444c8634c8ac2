#include "platform/codec/palette_optimiser.h"

#include "platform/codec/codec_error.h"
#include "platform/codec/nearest_colour_finder.h"
#include "platform/codec/palette_moments.h"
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

constexpr int kRefinementPasses = 2;

using Box = MomentBox;

struct Sums {
    int64_t weight = 0, red = 0, green = 0, blue = 0;
};

template <class Cell> Sums BoxSums(const Box& box, const Moments<Cell>& m) {
    BoxMoments sum = m.Volume(box);
    return Sums{sum.weight, sum.red, sum.green, sum.blue};
}

template <class Cell> double Variance(const Box& box, const Moments<Cell>& m) {
    BoxMoments sum = m.Volume(box);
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
template <class Cell> bool Cut(Box& box, Box& other, const Moments<Cell>& m) {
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

// Moves each colour to the mean of the histogram cells nearest to it (Lloyd's step), on the
// cells' own means, weighted by their pixel counts.
template <class Cell> void Refine(const std::vector<Cell>& cells, std::vector<RgbQuad>& palette) {
    size_t k = palette.size();
    std::vector<int64_t> sums(k * 4);
    for (int pass = 0; pass < kRefinementPasses; ++pass) {
        // Padding repeats entry 0, which wins every tie with its copies.
        ColourTable table;
        for (size_t i = 0; i < table.size(); ++i)
            table[i] = palette[i < k ? i : 0];
        NearestColourFinder finder(table);
        std::fill(sums.begin(), sums.end(), 0);
        for (const Cell& occupied : cells) {
            const BoxMoments cell = occupied.Sums();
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

template <class Cell> std::vector<RgbQuad> Quantise(const ImageView& image, int colourCount) {
    Moments<Cell> moments;
    BgrRows rows(image);
    for (int y = 0; y < image.height; ++y)
        moments.AddRow(rows.Row(y), image.width);
    // The refinement works on the cells' own means, before the sums become cumulative.
    std::vector<Cell> occupied;
    occupied.reserve(size_t(std::count_if(moments.cells.begin(), moments.cells.end(),
                                          [](const Cell& cell) { return cell.Weight() != 0; })));
    for (const Cell& cell : moments.cells)
        if (cell.Weight() != 0)
            occupied.push_back(cell);
    moments.Accumulate();

    std::vector<Box> boxes(static_cast<size_t>(colourCount));
    std::vector<double> variance(static_cast<size_t>(colourCount));
    boxes[0] = Box{0, kMomentSide - 1, 0, kMomentSide - 1, 0, kMomentSide - 1};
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
        // The packed histogram is exact for pictures of up to kMaxPackedPixels pixels.
        if (int64_t{image.width} * image.height <= PackedCell::kMaxPackedPixels)
            return Quantise<PackedCell>(image, colourCount);
        return Quantise<WideCell>(image, colourCount);
    } catch (const std::bad_alloc&) {
        return base::Failure{kOutOfMemory};
    }
}

} // namespace codec
