#include "platform/codec/expansion.h"

#include "platform/codec/codec_error.h"
#include "platform/codec/pixel_access.h"

namespace codec {

base::Result<void> ExpandTo24(const ImageView& source, const MutableImageView& destination) {
    if (source.bitCount != 8)
        return base::Failure{kUnsupportedDepth};
    if (!IsReadableView(source) || destination.bitCount != 24 || !destination.rows ||
        destination.width != source.width || destination.height != source.height ||
        destination.stride < MinimumStride(24, destination.width))
        return base::Failure{kBadParameter};
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* in = source.Row(y);
        uint8_t* out = destination.Row(y);
        for (int x = 0; x < source.width; ++x) {
            const RgbQuad& entry = source.colourTable[in[x]];
            out[3 * x] = entry.blue;
            out[3 * x + 1] = entry.green;
            out[3 * x + 2] = entry.red;
        }
    }
    return {};
}

} // namespace codec
