#pragma once
// Conversion of a frame into a surface's format: same-format copies, remapping of 8-bit tables
// that differ only in the display's static colours, reduction to 8 bits (with or without
// dithering), expansion of 8-bit images, 24- to 16-bit packing, 16- to 24-bit unpacking and
// moves between the 5-5-5 and 5-6-5 layouts; and the optimised 236-colour palette of a deep
// frame. The colour-quantising work is the codec layer's.

#include "imaging/frames/packed_dib.h"
#include "platform/base/result.h"
#include "platform/codec/colour_reduction.h"

#include <cstdint>
#include <span>

namespace imaging {

enum class ConvertMode {
    // Writes the converted source into the destination's rows.
    InPlace,
    // Replaces the source by a converted copy in the destination's format.
    ReplaceSource,
};

// Converts the source into the destination's format. In place, the source's pixels are written
// into the destination's rows (over the area the two images share, from the top-left); when
// the formats are equal this is a plain copy, and the answer holds no frame. Replacing, the answer
// is a new frame with the source's size in the destination's depth, compression and table, for
// the caller to put in the source's place, or no frame when the formats are already equal (the
// source serves as it is). An 8-bit source whose table differs from the destination's only
// outside entries 10-245 is remapped in place (its static-colour pixels and its table) and
// counts as equal. The source stays the caller's in every case. Fails only with 1000, when a
// new frame cannot be had.
[[nodiscard]] base::Result<GlobalPtr<PackedDib>> ConvertDibToSurface(PackedDib* destination,
                                                                     uint8_t* destinationRows,
                                                                     PackedDib* source, uint8_t* sourceRows,
                                                                     ConvertMode mode, codec::Dither dither);

// The colour table for showing a frame on an 8-bit surface: an 8-bit frame's own table; for a
// deeper frame 236 optimised colours in entries 10-245 and the display's static colours around
// them (black where the display has none). Fails with 1000 (no memory) or 1002 (the palette
// failed), and with 1017 for no frame.
[[nodiscard]] base::Result<void> BuildOptimizedPalette(const PackedDib* frame, std::span<RgbQuad, 256> table);

// Writes the source's pixels into the 8-bit destination as indexes into the destination's
// table (dithered when asked). Over the area both images share. When the reduction fails (no
// memory for its work) the destination keeps what it held.
void ReduceTo8Bit(PackedDib* destination, uint8_t* destinationRows, const PackedDib* source,
                  const uint8_t* sourceRows, codec::Dither dither);

// Expands an 8-bit source into a 16-bit (through a 256-entry pixel table in the destination's
// layout) or 24-bit destination, over the area both share. Fails with 1006 when the source is
// not 8-bit or the destination neither 16- nor 24-bit, and 1017 for a missing image.
[[nodiscard]] base::Result<void> ExpandFrom8Bit(PackedDib* destination, uint8_t* destinationRows,
                                                const PackedDib* source, const uint8_t* sourceRows);

} // namespace imaging
