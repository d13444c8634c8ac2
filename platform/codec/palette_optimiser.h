#pragma once
// The optimised palette of a deep image: the colours that best stand for it, for showing it on
// an 8-bit surface. An image with no more distinct colours than asked for gets exactly its own
// colours; any other gets colourCount colours from a variance-minimising split of its colour
// histogram (Wu's method on 5-bit channels), refined by passes that move each colour to the mean
// of the pixels nearest to it.

#include "platform/base/result.h"
#include "platform/codec/dib_layout.h"
#include "platform/codec/image_view.h"

#include <vector>

namespace codec {

// At most colourCount (1 to 256) colours, in no particular order (reserved bytes 0); fewer only
// when the image has fewer distinct colours. kBadParameter for a count out of range or a view
// that cannot be read; kOutOfMemory when the work tables cannot be had.
[[nodiscard]] base::Result<std::vector<RgbQuad>> OptimisedPalette(const ImageView& image, int colourCount);

} // namespace codec
