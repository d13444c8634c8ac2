#pragma once
// Reduction of an image to a given 256-colour table: each pixel becomes the index of the table
// entry nearest to its colour (least squared distance over red, green and blue; the lower index
// on a tie), either pixel by pixel or with Floyd-Steinberg error diffusion, which spreads each
// pixel's error over its right and lower neighbours (7, 3, 5, 1 sixteenths) so that areas keep
// their mean colour.

#include "platform/base/result.h"
#include "platform/codec/dib_layout.h"
#include "platform/codec/image_view.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace codec {

enum class Dither { No, Yes };

// Writes source (8, 16, 24 or 32 bits) into the 8-bit destination of the same size as indexes
// into table. The destination's own colour table is left as it is. kBadParameter when the sizes
// differ, the destination is not 8-bit or a view cannot be used; kOutOfMemory when the work rows
// cannot be had (the destination then keeps what it held).
[[nodiscard]] base::Result<void> ReduceToTable(const ImageView& source, std::span<const RgbQuad, 256> table,
                                               const MutableImageView& destination, Dither dither);

// Finds the table entry nearest to a colour (least squared distance, the lower index on a tie)
// exactly, without comparing every entry: colour space is cut into cells of 8 x 8 x 8 levels,
// and for each cell that a colour falls in, the entries that can be nearest to any colour of
// the cell are listed once (an entry whose least distance to the cell exceeds some other
// entry's greatest distance never can), drawn from the same list for the cell's block of
// 4 x 4 x 4 cells. Recent answers are remembered too.
class NearestColourFinder {
public:
    explicit NearestColourFinder(std::span<const RgbQuad, 256> table);
    uint8_t Nearest(uint8_t red, uint8_t green, uint8_t blue);

private:
    static constexpr int kCellCount = 32 * 32 * 32;
    static constexpr int kBlockCount = 8 * 8 * 8;
    void ListCandidates(int cell);
    // Appends to m_candidates the listed entries (all 256 when indexes is null) that can be
    // nearest to some colour of the cube of the given side at low.
    void Select(const int32_t* red, const int32_t* green, const int32_t* blue, const uint8_t* indexes,
                int count, const int32_t* low, int32_t side, int32_t& listStart, uint16_t& listLength);

    std::array<RgbQuad, 256> m_table;
    std::array<int32_t, 256> m_red;
    std::array<int32_t, 256> m_green;
    std::array<int32_t, 256> m_blue;
    // Per cell: where its candidate list starts in m_candidates (-1 until listed) and its length.
    std::vector<int32_t> m_cellStart;
    std::vector<uint16_t> m_cellLength;
    // The same for blocks of 4 x 4 x 4 cells.
    std::vector<int32_t> m_blockStart;
    std::vector<uint16_t> m_blockLength;
    std::vector<uint8_t> m_candidates;
    // Remembered answers: packed colour + 1 (0 for an empty slot) and the index.
    std::array<uint32_t, 1 << 14> m_cacheKeys{};
    std::array<uint8_t, 1 << 14> m_cacheValues{};
};

} // namespace codec
