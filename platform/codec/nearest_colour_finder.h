#pragma once
// The table entry nearest to a colour (least squared distance over red, green and blue; the lower
// index on a tie), found exactly without comparing every entry. Colour space is cut into blocks of
// 32 x 32 x 32 levels and those into cells of 8 x 8 x 8. The first time a colour falls in a block,
// the entries that can be nearest to some colour of the block are listed: an entry whose least
// distance to the block exceeds another entry's greatest distance never can. The first time a
// colour falls in a cell, the cell's list is drawn the same way from its block's. A photograph's
// cells list about four entries each, so a search is a few multiply-adds over one short run.

#include "platform/codec/dib_layout.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace codec {

class NearestColourFinder {
public:
    explicit NearestColourFinder(std::span<const RgbQuad, 256> table);

    // For many colours: lists the colour's cell the first time, then searches the cell's list.
    uint8_t Nearest(uint8_t red, uint8_t green, uint8_t blue) {
        const uint32_t cell = (uint32_t(red >> 3) << 10) | (uint32_t(green >> 3) << 5) | (blue >> 3);
        uint32_t list = m_cellLists[cell];
        if (list == kUnlisted)
            list = ListCell(cell);
        return Search(m_cellCandidates.data() + (list >> kLengthBits), list & kLengthMask, red, green, blue);
    }

    // For colours that each fall in a cell of their own (the means of histogram cells): searches
    // the block's list, which costs less than listing a cell for one colour.
    uint8_t NearestOnce(uint8_t red, uint8_t green, uint8_t blue);

private:
    static constexpr int kCellCount = 32 * 32 * 32;
    static constexpr int kBlockCount = 8 * 8 * 8;
    // A cell's list is its start in the cell run above its length (0 to 256).
    static constexpr int kLengthBits = 9;
    static constexpr uint32_t kLengthMask = (1u << kLengthBits) - 1;
    static constexpr uint32_t kUnlisted = UINT32_MAX;
    // Block lists are padded to a multiple of this many entries, so that the loops over them
    // have no remainder.
    static constexpr uint32_t kBlockPadding = 8;

    struct BlockList {
        uint32_t start = 0;
        uint32_t length = 0; // entries, without the padding
        bool listed = false;
    };

    // Entries are packed as index << 24 | red << 16 | green << 8 | blue. Each candidate's key is
    // its distance above its index, so the least key is the nearest entry and, among equally
    // near ones, the lowest index. Lists are in index order, so an entry equal to the colour (key
    // below 256) cannot be beaten by the entries after it.
    static uint8_t Search(const uint32_t* candidate, uint32_t length, uint8_t red, uint8_t green,
                          uint8_t blue) {
        const uint32_t* end = candidate + length;
        uint32_t best = UINT32_MAX;
        for (; candidate != end && best >= 256; ++candidate) {
            const uint32_t packed = *candidate;
            const int dr = int((packed >> 16) & 0xFF) - red;
            const int dg = int((packed >> 8) & 0xFF) - green;
            const int db = int(packed & 0xFF) - blue;
            best = std::min(best, (uint32_t(dr * dr + dg * dg + db * db) << 8) | (packed >> 24));
        }
        return uint8_t(best);
    }

    uint32_t ListCell(uint32_t cell);
    const BlockList& ListBlock(uint32_t block);

    // The table's colours one channel to an array, and packed.
    int32_t m_red[kColourTableEntries];
    int32_t m_green[kColourTableEntries];
    int32_t m_blue[kColourTableEntries];
    uint32_t m_packed[kColourTableEntries];
    std::vector<uint32_t> m_cellLists;
    std::vector<uint32_t> m_cellCandidates;
    std::vector<BlockList> m_blockLists;
    // The block lists, one channel to an array and packed, each list padded with copies of its
    // last entry.
    std::vector<int32_t> m_blockRed;
    std::vector<int32_t> m_blockGreen;
    std::vector<int32_t> m_blockBlue;
    std::vector<uint32_t> m_blockPacked;
};

} // namespace codec
