/*
 * Resizes a 24-bit picture in two passes of fixed-point weighted sums. Weigh turns a source and a
 * target length into a list of weights for each target pixel, and Normalise rounds them to
 * integers. ResizeSmooth builds one such table per axis, resamples every source row across into a
 * 16-bit work buffer of target width by source height, then blends that buffer's rows down into
 * the destination. The destination is first written after the last read of the source.
 */
#include "platform/codec/smooth_resize.h"

#include "platform/codec/codec_error.h"
#include "platform/codec/pixel_access.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace codec {
namespace {

// Weights are fixed-point with this many fraction bits and sum to exactly 1 for every target.
constexpr int kWeightBits = 12;
constexpr int kWeightOne = 1 << kWeightBits;

// For each target pixel of an axis: the first source pixel it draws on and the weights of it
// and the following ones.
struct AxisWeights {
    // first, count and offset run in step, one entry per target pixel. weights holds the lists of
    // all target pixels end to end, and offset tells where each begins.
    std::vector<int> first;
    std::vector<int> count;
    std::vector<int> offset;
    std::vector<int> weights;
};

void Normalise(std::vector<double>& raw, std::vector<int>& out) {
    double total = 0;
    for (double w : raw)
        total += w;
    int sum = 0;
    size_t largest = 0;
    for (size_t i = 0; i < raw.size(); ++i) {
        int w = int(std::lround(raw[i] / total * kWeightOne));
        out.push_back(w);
        sum += w;
        if (raw[i] > raw[largest])
            largest = i;
    }
    // Rounding can miss the exact sum, so the largest weight takes the difference: three equal
    // weights round to 1365 each, 4095 together, and the first becomes 1366. out already holds
    // earlier targets' weights, hence the index counted from its end.
    out[out.size() - raw.size() + largest] += kWeightOne - sum;
}

AxisWeights Weigh(int sourceSize, int targetSize) {
    AxisWeights axis;
    axis.first.reserve(size_t(targetSize));
    std::vector<double> raw;
    const double scale = double(sourceSize) / double(targetSize);
    for (int i = 0; i < targetSize; ++i) {
        raw.clear();
        int first = 0;
        if (targetSize < sourceSize) {
            // Shrinking 5 pixels to 2 gives a scale of 2.5: target 0 covers 0 to 2.5 with weights
            // 1, 1, 0.5, and target 1 starts at pixel 2 with 0.5, 1, 1.
            double start = i * scale;
            double end = std::min(double(sourceSize), (i + 1) * scale);
            first = int(std::floor(start));
            for (int j = first; j < sourceSize && double(j) < end; ++j)
                raw.push_back(std::min(end, double(j + 1)) - std::max(start, double(j)));
        } else {
            // Growing 2 pixels to 4 puts the centres at -0.25, 0.25, 0.75 and 1.25; the clamp
            // moves the outer two onto the edge pixels. With equal sizes the fraction is 0 and
            // each pixel is copied.
            double centre = std::clamp((i + 0.5) * scale - 0.5, 0.0, double(sourceSize - 1));
            first = int(std::floor(centre));
            double fraction = centre - first;
            raw.push_back(1 - fraction);
            if (first + 1 < sourceSize)
                raw.push_back(fraction);
        }
        // Drop zero weights at the far end so every tap reads a real pixel.
        while (raw.size() > 1 && raw.back() <= 0)
            raw.pop_back();
        axis.first.push_back(first);
        // Taken before Normalise appends this target's weights, so it points at the first of them.
        axis.offset.push_back(int(axis.weights.size()));
        axis.count.push_back(int(raw.size()));
        Normalise(raw, axis.weights);
    }
    return axis;
}

} // namespace

base::Result<void> ResizeSmooth(const ImageView& source, const MutableImageView& destination) {
    // Tested ahead of the other checks so that a wrong source depth gets its own code even if the
    // view has other faults.
    if (source.bitCount != 24)
        return base::Failure{kUnsupportedDepth};
    if (!IsReadableView(source) || destination.bitCount != 24 || !destination.rows ||
        destination.width <= 0 || destination.height <= 0 ||
        destination.stride < MinimumStride(24, destination.width))
        return base::Failure{kBadParameter};
    const int sourceWidth = source.width;
    const int targetWidth = destination.width;
    AxisWeights across;
    AxisWeights down;
    // Each source row resampled across, in sixteenths of a level (values up to 255 x 16).
    std::vector<uint16_t> wide;
    try {
        across = Weigh(sourceWidth, targetWidth);
        down = Weigh(source.height, destination.height);
        wide.resize(size_t(targetWidth) * 3 * size_t(source.height));
    } catch (const std::bad_alloc&) {
        return base::Failure{kOutOfMemory};
    }
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* in = source.Row(y);
        uint16_t* out = wide.data() + size_t(y) * size_t(targetWidth) * 3;
        for (int x = 0; x < targetWidth; ++x) {
            const int* weights = across.weights.data() + across.offset[size_t(x)];
            const uint8_t* pixel = in + size_t(across.first[size_t(x)]) * 3;
            uint32_t sum[3] = {0, 0, 0};
            for (int t = 0; t < across.count[size_t(x)]; ++t, pixel += 3) {
                sum[0] += uint32_t(weights[t]) * pixel[0];
                sum[1] += uint32_t(weights[t]) * pixel[1];
                sum[2] += uint32_t(weights[t]) * pixel[2];
            }
            // Drops 8 of the 12 fraction bits, rounding to nearest: a flat 200 sums to 819200 and
            // becomes 3200, which is 200 x 16.
            for (int c = 0; c < 3; ++c)
                out[3 * x + c] = uint16_t((sum[c] + (1 << (kWeightBits - 5))) >> (kWeightBits - 4));
        }
    }
    const size_t wideRow = size_t(targetWidth) * 3;
    for (int y = 0; y < destination.height; ++y) {
        const int* weights = down.weights.data() + down.offset[size_t(y)];
        const uint16_t* firstRow = wide.data() + size_t(down.first[size_t(y)]) * wideRow;
        uint8_t* out = destination.Row(y);
        for (size_t i = 0; i < wideRow; ++i) {
            uint32_t sum = 0;
            const uint16_t* value = firstRow + i;
            for (int t = 0; t < down.count[size_t(y)]; ++t, value += wideRow)
                sum += uint32_t(weights[t]) * *value;
            // Removes the 12 weight bits and the 4 bits kept from the first pass: 3200 at full
            // weight returns to 200. The largest sum, 4080 x 4096, fits 32 bits.
            out[i] = uint8_t(std::min<uint32_t>(255, (sum + (1u << (kWeightBits + 3))) >> (kWeightBits + 4)));
        }
    }
    return {};
}

} // namespace codec
