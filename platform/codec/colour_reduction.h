#pragma once
// Reduction of an image to a given 256-colour table: each pixel becomes the index of the table
// entry nearest to its colour (least squared distance over red, green and blue; the lower index
// on a tie), either pixel by pixel or with Floyd-Steinberg error diffusion, which spreads each
// pixel's error over its right and lower neighbours (7, 3, 5, 1 sixteenths) so that areas keep
// their mean colour.

#include "platform/base/result.h"
#include "platform/codec/dib_layout.h"
#include "platform/codec/image_view.h"
#include "platform/codec/nearest_colour_finder.h"

#include <cstdint>
#include <span>

namespace codec {

enum class Dither { No, Yes };

// Writes source (8, 16, 24 or 32 bits) into the 8-bit destination of the same size as indexes
// into table. The destination's own colour table is left as it is. kBadParameter when the sizes
// differ, the destination is not 8-bit or a view cannot be used; kOutOfMemory when the work rows
// or the search lists cannot be had (the destination may then be partly written).
[[nodiscard]] base::Result<void> ReduceToTable(const ImageView& source, std::span<const RgbQuad, 256> table,
                                               const MutableImageView& destination, Dither dither);

} // namespace codec
