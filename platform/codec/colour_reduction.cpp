#include "platform/codec/colour_reduction.h"

#include "platform/codec/codec_error.h"
#include "platform/codec/pixel_access.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace codec {

NearestColourFinder::NearestColourFinder(std::span<const RgbQuad, 256> table)
    : m_cellStart(kCellCount, -1), m_cellLength(kCellCount, 0), m_blockStart(kBlockCount, -1),
      m_blockLength(kBlockCount, 0) {
    m_candidates.reserve(size_t(1) << 16);
    std::copy(table.begin(), table.end(), m_table.begin());
    for (int i = 0; i < kColourTableEntries; ++i) {
        m_red[size_t(i)] = table[size_t(i)].red;
        m_green[size_t(i)] = table[size_t(i)].green;
        m_blue[size_t(i)] = table[size_t(i)].blue;
    }
}

uint8_t NearestColourFinder::Nearest(uint8_t red, uint8_t green, uint8_t blue) {
    uint32_t key = ((uint32_t(red) << 16) | (uint32_t(green) << 8) | blue) + 1;
    size_t slot = ((key * 2654435761u) >> 18) & (m_cacheKeys.size() - 1);
    if (m_cacheKeys[slot] == key)
        return m_cacheValues[slot];
    int cell = ((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3);
    if (m_cellStart[size_t(cell)] < 0)
        ListCandidates(cell);
    const uint8_t* candidate = m_candidates.data() + m_cellStart[size_t(cell)];
    const uint8_t* end = candidate + m_cellLength[size_t(cell)];
    int best = std::numeric_limits<int>::max();
    uint8_t bestIndex = 0;
    // Candidates are listed in index order, so the first of equally near entries wins.
    for (; candidate != end; ++candidate) {
        const RgbQuad& entry = m_table[*candidate];
        int dr = entry.red - red;
        int dg = entry.green - green;
        int db = entry.blue - blue;
        int distance = dr * dr + dg * dg + db * db;
        if (distance < best) {
            best = distance;
            bestIndex = *candidate;
        }
    }
    m_cacheKeys[slot] = key;
    m_cacheValues[slot] = bestIndex;
    return bestIndex;
}

namespace {

// Least and greatest squared distances from each listed table entry to a cube of colours of the
// given side starting at low; branch-free so that it vectorises.
__attribute__((target_clones("avx2", "default"))) void CubeDistances(const int32_t* red, const int32_t* green,
                                                                     const int32_t* blue, int count,
                                                                     const int32_t* low, int32_t side,
                                                                     int32_t* least, int32_t* most) {
    const int32_t lowRed = low[0];
    const int32_t lowGreen = low[1];
    const int32_t lowBlue = low[2];
    const int32_t last = side - 1;
    for (int i = 0; i < count; ++i) {
        int32_t dr = red[i] - lowRed;
        int32_t dg = green[i] - lowGreen;
        int32_t db = blue[i] - lowBlue;
        int32_t nr = std::max(0, std::max(-dr, dr - last));
        int32_t ng = std::max(0, std::max(-dg, dg - last));
        int32_t nb = std::max(0, std::max(-db, db - last));
        int32_t fr = std::max(dr, last - dr);
        int32_t fg = std::max(dg, last - dg);
        int32_t fb = std::max(db, last - db);
        least[i] = nr * nr + ng * ng + nb * nb;
        most[i] = fr * fr + fg * fg + fb * fb;
    }
}

} // namespace

void NearestColourFinder::ListCandidates(int cell) {
    // The cell's block (4 x 4 x 4 cells) lists the entries that can be nearest anywhere in it;
    // the cell's own list is drawn from those, as no other entry can be nearest inside it.
    const int block = ((cell >> 12) << 6) | (((cell >> 7) & 7) << 3) | ((cell >> 2) & 7);
    if (m_blockStart[size_t(block)] < 0) {
        const int32_t low[3] = {(block >> 6) << 5, ((block >> 3) & 7) << 5, (block & 7) << 5};
        Select(m_red.data(), m_green.data(), m_blue.data(), nullptr, kColourTableEntries, low, 32,
               m_blockStart[size_t(block)], m_blockLength[size_t(block)]);
    }
    const int32_t start = m_blockStart[size_t(block)];
    const int count = m_blockLength[size_t(block)];
    int32_t red[kColourTableEntries];
    int32_t green[kColourTableEntries];
    int32_t blue[kColourTableEntries];
    uint8_t indexes[kColourTableEntries];
    for (int i = 0; i < count; ++i) {
        indexes[i] = m_candidates[size_t(start) + size_t(i)];
        red[i] = m_red[indexes[i]];
        green[i] = m_green[indexes[i]];
        blue[i] = m_blue[indexes[i]];
    }
    const int32_t low[3] = {(cell >> 10) << 3, ((cell >> 5) & 31) << 3, (cell & 31) << 3};
    Select(red, green, blue, indexes, count, low, 8, m_cellStart[size_t(cell)], m_cellLength[size_t(cell)]);
}

void NearestColourFinder::Select(const int32_t* red, const int32_t* green, const int32_t* blue,
                                 const uint8_t* indexes, int count, const int32_t* low, int32_t side,
                                 int32_t& listStart, uint16_t& listLength) {
    int32_t least[kColourTableEntries];
    int32_t most[kColourTableEntries];
    CubeDistances(red, green, blue, count, low, side, least, most);
    int32_t bound = *std::min_element(most, most + count);
    size_t start = m_candidates.size();
    m_candidates.resize(start + size_t(count));
    uint8_t* out = m_candidates.data() + start;
    size_t kept = 0;
    // Kept in index order, so the first of equally near entries wins the search.
    for (int i = 0; i < count; ++i) {
        out[kept] = indexes ? indexes[i] : uint8_t(i);
        kept += least[i] <= bound ? 1 : 0;
    }
    m_candidates.resize(start + kept);
    listStart = int32_t(start);
    listLength = uint16_t(kept);
}

namespace {

bool SameSize(const ImageView& source, const MutableImageView& destination) {
    return source.width == destination.width && source.height == destination.height;
}

uint8_t Clamp(int value) {
    return uint8_t(std::clamp(value, 0, 255));
}

} // namespace

base::Result<void> ReduceToTable(const ImageView& source, std::span<const RgbQuad, 256> table,
                                 const MutableImageView& destination, Dither dither) {
    if (!IsReadableView(source) || destination.bitCount != 8 || !destination.rows ||
        !SameSize(source, destination) || destination.stride < MinimumStride(8, destination.width))
        return base::Failure{kBadParameter};
    std::unique_ptr<NearestColourFinder> finder;
    std::vector<int> errors;
    try {
        finder = std::make_unique<NearestColourFinder>(table);
        if (dither == Dither::Yes)
            errors.assign(size_t(source.width + 2) * 3 * 2, 0);
    } catch (const std::bad_alloc&) {
        return base::Failure{kOutOfMemory};
    }
    PixelReader read(source);
    const int width = source.width;
    if (dither == Dither::No) {
        for (int y = 0; y < source.height; ++y) {
            const uint8_t* in = source.Row(y);
            uint8_t* out = destination.Row(y);
            for (int x = 0; x < width; ++x) {
                Rgb colour = read(in, x);
                out[x] = finder->Nearest(colour.red, colour.green, colour.blue);
            }
        }
        return {};
    }
    // Two rows of errors in sixteenths, one pixel of margin on each side; the picture is walked
    // from its top row down, left to right.
    const size_t rowLength = size_t(width + 2) * 3;
    int* current = errors.data();
    int* below = errors.data() + rowLength;
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* in = source.Row(y);
        uint8_t* out = destination.Row(y);
        std::fill(below, below + rowLength, 0);
        for (int x = 0; x < width; ++x) {
            Rgb colour = read(in, x);
            int* error = current + size_t(x + 1) * 3;
            int wanted[3] = {colour.red + error[0] / 16, colour.green + error[1] / 16,
                             colour.blue + error[2] / 16};
            uint8_t index = finder->Nearest(Clamp(wanted[0]), Clamp(wanted[1]), Clamp(wanted[2]));
            out[x] = index;
            const RgbQuad& chosen = table[index];
            int got[3] = {chosen.red, chosen.green, chosen.blue};
            for (int c = 0; c < 3; ++c) {
                int difference = Clamp(wanted[c]) - got[c];
                error[3 + c] += difference * 7;
                below[size_t(x) * 3 + size_t(c)] += difference * 3;
                below[size_t(x + 1) * 3 + size_t(c)] += difference * 5;
                below[size_t(x + 2) * 3 + size_t(c)] += difference;
            }
        }
        std::swap(current, below);
    }
    return {};
}

} // namespace codec
