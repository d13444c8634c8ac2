#pragma once
// Expansion of an 8-bit image to 24 bits through its colour table.

#include "platform/base/result.h"
#include "platform/codec/image_view.h"

namespace codec {

// Writes each pixel of the 8-bit source as the blue, green and red of its table entry into the
// 24-bit destination of the same size. kUnsupportedDepth for a source that is not 8-bit;
// kBadParameter when the sizes differ or the destination is not 24-bit.
[[nodiscard]] base::Result<void> ExpandTo24(const ImageView& source, const MutableImageView& destination);

} // namespace codec
