#pragma once
// ConvertCmykTo24: a 32-bit CMYK picture (as the JPEG decoder delivers it: per pixel the three
// inks c0, c1, c2 and black k in the high byte) made into a 24-bit frame. Black is folded into
// each ink first, c' = min(255, c - c * k / 256 + k); each ink then adds its own contribution of
// red, green and blue from a table (saturating at 255 per channel), and the frame's pixel is white
// less that sum. The header becomes 24 bits and the block shrinks to the 24-bit size; rows are
// padded to four bytes at both depths.
//
// Any thread.

#include "platform/base/global_memory.h"
#include "platform/base/result.h"

#include <array>
#include <cstdint>

namespace hypertext {

// The contribution tables, one per ink, as 0x00RRGGBB: from 0 at index 0 to these at 255, each
// channel in proportion to the index.
constexpr std::array<uint32_t, 3> kInkContributionAtFull = {0x1749DA, 0x67B413, 0xA00F00};
uint32_t InkContribution(int ink, uint8_t amount);

// The packed white-less-sum value of one pixel, 0x00RRGGBB.
uint32_t CmykPixelTo24(uint8_t c0, uint8_t c1, uint8_t c2, uint8_t k);

// Converts the frame in place. 0x800403EA for a block that holds no 32-bit picture of its size.
[[nodiscard]] base::Result<base::GlobalBlock> ConvertCmykTo24(base::GlobalBlock frame);

} // namespace hypertext
