#pragma once
// Smooth resizing of 24-bit images, one axis after the other: an axis that shrinks averages the
// source pixels each target pixel covers, weighted by how much of each it covers; an axis that
// grows (or keeps its size) interpolates linearly between the two nearest source pixel centres.

#include "platform/base/result.h"
#include "platform/codec/image_view.h"

namespace codec {

// Resamples the 24-bit source into the 24-bit destination, whose size is the new size.
// kUnsupportedDepth for a source that is not 24-bit; kBadParameter for a destination that is not
// 24-bit or has no rows; kOutOfMemory when the work buffers cannot be had.
[[nodiscard]] base::Result<void> ResizeSmooth(const ImageView& source, const MutableImageView& destination);

} // namespace codec
