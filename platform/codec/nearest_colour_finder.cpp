#include "platform/codec/nearest_colour_finder.h"

#include <algorithm>
#include <new>

namespace codec {
namespace {

// Marks in keep (1 or 0 per entry) the count packed entries (a multiple of eight) that can be
// nearest to some colour of the cube of side levels at low: those whose least squared distance to
// the cube is within the least greatest distance of any of them. Branch-free and eight entries at
// a time, so that it vectorises without remainder loops.
__attribute__((target_clones("avx2", "default"))) void MarkCandidates(const uint32_t* packed, int count,
                                                                      const int32_t* low, int32_t side,
                                                                      uint32_t* __restrict keep) {
    constexpr int kEight = 8;
    const int32_t lowRed = low[0];
    const int32_t lowGreen = low[1];
    const int32_t lowBlue = low[2];
    const int32_t last = side - 1;
    // One pass works out each entry's least distance to the cube (kept in keep for now) and the
    // least of the greatest distances; a second compares.
    int32_t bounds[kEight];
    std::fill(bounds, bounds + kEight, INT32_MAX);
    for (int group = 0; group < count; group += kEight) {
        for (int k = 0; k < kEight; ++k) {
            const uint32_t entry = packed[group + k];
            const int32_t dr = int32_t((entry >> 16) & 0xFF) - lowRed;
            const int32_t dg = int32_t((entry >> 8) & 0xFF) - lowGreen;
            const int32_t db = int32_t(entry & 0xFF) - lowBlue;
            const int32_t fr = std::max(dr, last - dr);
            const int32_t fg = std::max(dg, last - dg);
            const int32_t fb = std::max(db, last - db);
            bounds[k] = std::min(bounds[k], fr * fr + fg * fg + fb * fb);
            const int32_t nr = std::max(0, std::max(-dr, dr - last));
            const int32_t ng = std::max(0, std::max(-dg, dg - last));
            const int32_t nb = std::max(0, std::max(-db, db - last));
            keep[group + k] = uint32_t(nr * nr + ng * ng + nb * nb);
        }
    }
    const uint32_t bound = uint32_t(*std::min_element(bounds, bounds + kEight));
    for (int group = 0; group < count; group += kEight)
        for (int k = 0; k < kEight; ++k)
            keep[group + k] = keep[group + k] <= bound ? 1 : 0;
}

// Appends to list the packed entries whose mark is set, in order, and pads it with copies of its
// last entry to padded(length) entries. list has room for count entries and the padding; the
// answer is the length without padding.
template <class Padding>
uint32_t CollectMarked(const uint32_t* keep, int count, const uint32_t* packed, std::vector<uint32_t>& list,
                       Padding padded) {
    const size_t start = list.size();
    list.resize(start + size_t(count) + padded(uint32_t(count)));
    uint32_t* out = list.data() + start;
    uint32_t length = 0;
    for (int i = 0; i < count; ++i) {
        out[length] = packed[i];
        length += keep[i];
    }
    const uint32_t total = padded(length);
    for (uint32_t i = length; i < total; ++i)
        out[i] = out[length - 1];
    list.resize(start + total);
    return length;
}

// The search for callers built for the oldest processors, with the widest vectors there are.
__attribute__((target_clones("avx2", "default"))) uint8_t
SearchWithWideVectors(const uint32_t* candidates, uint32_t length, uint8_t red, uint8_t green, uint8_t blue) {
    return SearchPackedEntries<EightLanes>(candidates, length, red, green, blue);
}

} // namespace

NearestColourFinder::NearestColourFinder(std::span<const RgbQuad, 256> table)
    : m_cellLists(static_cast<uint32_t*>(std::calloc(kCellCount, sizeof(uint32_t)))),
      m_blockLists(kBlockCount) {
    if (!m_cellLists)
        throw std::bad_alloc();
    for (int i = 0; i < kColourTableEntries; ++i) {
        const RgbQuad& entry = table[size_t(i)];
        m_packed[i] = (uint32_t(i) << 24) | (uint32_t(entry.red) << 16) | (uint32_t(entry.green) << 8) |
                      uint32_t(entry.blue);
    }
}

void NearestColourFinder::FillBlockList(uint32_t block) {
    BlockList& list = m_blockLists[block];
    const int32_t low[3] = {int32_t(block >> 6) << 5, int32_t((block >> 3) & 7) << 5,
                            int32_t(block & 7) << 5};
    uint32_t keep[kColourTableEntries];
    MarkCandidates(m_packed, kColourTableEntries, low, 32, keep);
    const uint32_t start = uint32_t(m_blockPacked.size());
    const uint32_t length =
        CollectMarked(keep, kColourTableEntries, m_packed, m_blockPacked, Padded<kSearchGroup>);
    list = BlockList{start, length, true};
}

uint8_t NearestColourFinder::NearestOnce(uint8_t red, uint8_t green, uint8_t blue) {
    const BlockList& list = ListBlock((uint32_t(red >> 5) << 6) | (uint32_t(green >> 5) << 3) | (blue >> 5));
    return SearchWithWideVectors(m_blockPacked.data() + list.start, Padded<kSearchGroup>(list.length), red,
                                 green, blue);
}

uint32_t NearestColourFinder::ListCell(uint32_t cell) {
    // Taken at the first listing, as a finder that only answers NearestOnce lists no cell.
    if (!m_shortLists)
        m_shortLists.reset(new uint32_t[size_t(kCellCount) * kShortList]);
    // No entry outside the list of the cell's block can be nearest inside the cell.
    const int32_t red = int32_t(cell >> (2 * kCellBits));
    const int32_t green = int32_t(cell >> kCellBits) & kCellMask;
    const int32_t blue = int32_t(cell) & kCellMask;
    constexpr int kBelowBlock = kCellBits - 3;
    const BlockList& block =
        ListBlock(uint32_t((red >> kBelowBlock) << 6 | (green >> kBelowBlock) << 3 | (blue >> kBelowBlock)));
    const int blockPadded = int(Padded<kSearchGroup>(block.length));
    const int32_t low[3] = {red << kCellShift, green << kCellShift, blue << kCellShift};
    // The padding repeats the last entry; only the marks of the first length entries are read.
    uint32_t keep[kColourTableEntries];
    MarkCandidates(m_blockPacked.data() + block.start, blockPadded, low, 1 << kCellShift, keep);
    // Padded, so that the search goes a whole group at a time, and a short list as far as a pair
    // search reads.
    auto padded = [](uint32_t length) { return std::max(kShortList, Padded<kSearchGroup>(length)); };
    // Drawn at the end of the long lists, and moved to the cell's own place when short.
    const uint32_t start = uint32_t(m_longLists.size());
    const uint32_t length =
        CollectMarked(keep, int(block.length), m_blockPacked.data() + block.start, m_longLists, padded);
    uint32_t list = padded(length);
    if (list == kShortList) {
        std::copy_n(m_longLists.data() + start, kShortList, m_shortLists.get() + size_t(cell) * kShortList);
        m_longLists.resize(start);
    } else {
        list |= start << kLengthBits;
    }
    m_cellLists[cell] = list;
    return list;
}

} // namespace codec
