#pragma once
// The table entry nearest to a colour (least squared distance over red, green and blue; the lower
// index on a tie), found exactly without comparing every entry. Colour space is cut into blocks of
// 32 x 32 x 32 levels and those into cells of 16 x 16 x 16. The first time a colour falls in a
// block, the entries that can be nearest to some colour of the block are listed: an entry whose
// least distance to the block exceeds another entry's greatest distance never can. The first time
// a colour falls in a cell, the cell's list is drawn the same way from its block's. A photograph's
// cells list about eight entries each, and nearly all at most sixteen, so most searches are a
// fixed run of sixteen multiply-adds without a branch on the list's length; two colours can share
// one run (NearestPair), each in one half of the vectors.

#include "platform/codec/dib_layout.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace codec {

// Lists are searched eight entries at a time, or four for each of two colours.
using FourLanes = uint32_t __attribute__((vector_size(4 * sizeof(uint32_t))));
using EightLanes = uint32_t __attribute__((vector_size(8 * sizeof(uint32_t))));
constexpr uint32_t kHalfGroup = sizeof(FourLanes) / sizeof(uint32_t);
constexpr uint32_t kSearchGroup = sizeof(EightLanes) / sizeof(uint32_t);

// The finder's search over a list of packed entries (index << 24 | red << 16 | green << 8 |
// blue) whose length is a multiple of kGroup, kGroup entries at a time. Each entry's key is its
// squared distance above its index, so the least key is the nearest entry and, among equally
// near ones, the lowest index; padding repeats an entry and changes no least key. Inline, so that
// a caller built for wider vectors (target_clones) searches with them.
template <class Lanes>
inline uint8_t SearchPackedEntries(const uint32_t* candidates, uint32_t length, uint8_t red, uint8_t green,
                                   uint8_t blue) {
    constexpr uint32_t kGroup = sizeof(Lanes) / sizeof(uint32_t);
    const Lanes r = Lanes{} + uint32_t{red};
    const Lanes g = Lanes{} + uint32_t{green};
    const Lanes b = Lanes{} + uint32_t{blue};
    Lanes best = ~Lanes{};
    for (uint32_t i = 0; i < length; i += kGroup) {
        Lanes packed;
        std::memcpy(&packed, candidates + i, sizeof packed);
        // Differences wrap as unsigned numbers; their squares are still exact.
        const Lanes dr = ((packed >> 16) & 0xFF) - r;
        const Lanes dg = ((packed >> 8) & 0xFF) - g;
        const Lanes db = (packed & 0xFF) - b;
        const Lanes key = ((dr * dr + dg * dg + db * db) << 8) | (packed >> 24);
        best = key < best ? key : best;
    }
    FourLanes four;
    if constexpr (kGroup == 8) {
        four = __builtin_shufflevector(best, best, 0, 1, 2, 3);
        const FourLanes high = __builtin_shufflevector(best, best, 4, 5, 6, 7);
        four = high < four ? high : four;
    } else {
        static_assert(kGroup == 4);
        four = best;
    }
    FourLanes swapped = __builtin_shufflevector(four, four, 2, 3, 0, 1);
    four = swapped < four ? swapped : four;
    swapped = __builtin_shufflevector(four, four, 1, 0, 3, 2);
    four = swapped < four ? swapped : four;
    return uint8_t(four[0]);
}

// A colour as four lanes: red, green, blue and a fourth kept at 0.
using ColourLanes = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));

struct NearestTwo {
    uint8_t first;
    uint8_t second;
};

class NearestColourFinder {
public:
    explicit NearestColourFinder(std::span<const RgbQuad, 256> table);

    // For many colours: lists the colour's cell the first time, then searches the cell's list.
    uint8_t Nearest(uint8_t red, uint8_t green, uint8_t blue) {
        const uint32_t cell = CellOf(red, green, blue);
        const uint32_t list = CellList(cell);
        const uint32_t length = list & kLengthMask;
        const uint32_t* entries =
            length == kShortList ? ShortList(cell) : m_longLists.data() + (list >> kLengthBits);
        return SearchPackedEntries<EightLanes>(entries, length, red, green, blue);
    }

    // The nearest entries to two colours (each channel 0 to 255), searched together: the first
    // colour's list in the low half of each vector and the second's in the high half.
    NearestTwo NearestPair(ColourLanes first, ColourLanes second) {
        const uint32_t firstCell = CellOf(uint8_t(first[0]), uint8_t(first[1]), uint8_t(first[2]));
        const uint32_t secondCell = CellOf(uint8_t(second[0]), uint8_t(second[1]), uint8_t(second[2]));
        // No list is shorter than kShortList, so the lengths' bits together exceed it only when
        // one of them does.
        if (((CellList(firstCell) | CellList(secondCell)) & kLengthMask) > kShortList) [[unlikely]]
            return NearestTwo{Nearest(uint8_t(first[0]), uint8_t(first[1]), uint8_t(first[2])),
                              Nearest(uint8_t(second[0]), uint8_t(second[1]), uint8_t(second[2]))};
        return SearchTwoShortLists(ShortList(firstCell), ShortList(secondCell), first, second);
    }

    // For colours that each fall in a cell of their own (the means of histogram cells): searches
    // the block's list, which costs less than listing a cell for one colour.
    uint8_t NearestOnce(uint8_t red, uint8_t green, uint8_t blue);

private:
    // A channel's top kCellBits bits name its cell, its top three its block.
    static constexpr int kCellBits = 4;
    static constexpr int kCellShift = 8 - kCellBits;
    static constexpr int kCellMask = (1 << kCellBits) - 1;
    static constexpr int kCellCount = 1 << (3 * kCellBits);
    static constexpr int kBlockCount = 8 * 8 * 8;
    // A cell's list is its length (16 to 256, padding included) and, for a list longer than
    // kShortList, its start in the run of long lists above it; so no list is 0, which marks a
    // cell not yet listed.
    static constexpr int kLengthBits = 9;
    static constexpr uint32_t kLengthMask = (1u << kLengthBits) - 1;
    static constexpr uint32_t kUnlisted = 0;
    // Every cell list holds at least this many entries, padding included; a pair of colours is
    // searched together when both lists hold no more.
    static constexpr uint32_t kShortList = 16;

    static uint32_t CellOf(uint8_t red, uint8_t green, uint8_t blue) {
        return (uint32_t(red >> kCellShift) << (2 * kCellBits)) |
               (uint32_t(green >> kCellShift) << kCellBits) | uint32_t(blue >> kCellShift);
    }
    // A short list lies at a place fixed by its cell, so its entries can be read as soon as the
    // cell is known.
    const uint32_t* ShortList(uint32_t cell) const { return m_shortLists.get() + size_t(cell) * kShortList; }
    uint32_t CellList(uint32_t cell) {
        const uint32_t list = m_cellLists[cell];
        return list != kUnlisted ? list : ListCell(cell);
    }
    // The least key of each half folded to its first lane: squared distance above index, as in
    // SearchPackedEntries.
    static NearestTwo SearchTwoShortLists(const uint32_t* first, const uint32_t* second, ColourLanes a,
                                          ColourLanes b) {
        const EightLanes both = EightLanes(__builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7));
        const EightLanes red = __builtin_shufflevector(both, both, 0, 0, 0, 0, 4, 4, 4, 4);
        const EightLanes green = __builtin_shufflevector(both, both, 1, 1, 1, 1, 5, 5, 5, 5);
        const EightLanes blue = __builtin_shufflevector(both, both, 2, 2, 2, 2, 6, 6, 6, 6);
        EightLanes best = ~EightLanes{};
        for (uint32_t i = 0; i < kShortList; i += kHalfGroup) {
            FourLanes low;
            FourLanes high;
            std::memcpy(&low, first + i, sizeof low);
            std::memcpy(&high, second + i, sizeof high);
            const EightLanes packed = __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
            const EightLanes dr = ((packed >> 16) & 0xFF) - red;
            const EightLanes dg = ((packed >> 8) & 0xFF) - green;
            const EightLanes db = (packed & 0xFF) - blue;
            const EightLanes key = ((dr * dr + dg * dg + db * db) << 8) | (packed >> 24);
            best = key < best ? key : best;
        }
        EightLanes swapped = __builtin_shufflevector(best, best, 2, 3, 0, 1, 6, 7, 4, 5);
        best = swapped < best ? swapped : best;
        swapped = __builtin_shufflevector(best, best, 1, 0, 3, 2, 5, 4, 7, 6);
        best = swapped < best ? swapped : best;
        return NearestTwo{uint8_t(best[0]), uint8_t(best[4])};
    }

    struct BlockList {
        uint32_t start = 0;
        uint32_t length = 0; // entries, without the padding
        bool listed = false;
    };

    template <uint32_t kGroup> static constexpr uint32_t Padded(uint32_t length) {
        return (length + kGroup - 1) / kGroup * kGroup;
    }
    uint32_t ListCell(uint32_t cell);
    const BlockList& ListBlock(uint32_t block) {
        if (!m_blockLists[block].listed)
            FillBlockList(block);
        return m_blockLists[block];
    }
    void FillBlockList(uint32_t block);

    // The table's entries packed.
    uint32_t m_packed[kColourTableEntries];
    // Zeroed memory straight from the allocator: a finder that only answers NearestOnce touches
    // none of it.
    struct FreeMemory {
        void operator()(uint32_t* memory) const { std::free(memory); }
    };
    std::unique_ptr<uint32_t[], FreeMemory> m_cellLists;
    // kShortList entries for each cell, written as its list is drawn (left uninitialised before).
    std::unique_ptr<uint32_t[]> m_shortLists;
    std::vector<uint32_t> m_longLists;
    std::vector<BlockList> m_blockLists;
    // The block lists, packed, each list padded to a multiple of kSearchGroup with copies of its
    // last entry; the cell lists are padded the same way, to a multiple of kSearchGroup and at
    // least kShortList.
    std::vector<uint32_t> m_blockPacked;
};

} // namespace codec
