#pragma once
// Which decoding a probed picture gets. JPEG pictures (and TIFF pictures compressed with JPEG)
// decode through the scaling JPEG path, which honours the thumbnail choice and delivers 8 bits
// for 256-colour pictures and 24 otherwise; every other format decodes whole.

#include "platform/codec/format_code.h"
#include "platform/codec/picture_info.h"

#include <cstdint>

namespace controls {

enum class DecodeOperation : int32_t {
    // Sequential JPEG of every flavour, and JPEG inside TIFF.
    Jpeg = 18010,
    ProgressiveJpeg = 13010,
    // Every other format; GIF and LZW TIFF are named apart so the choice stays visible.
    General = 85010,
};

struct DecodeChoice {
    DecodeOperation operation = DecodeOperation::General;
    // The JPEG paths scale by the thumbnail choice; the general path always decodes whole.
    bool scalesToThumbnail = false;
};

DecodeChoice ChooseDecodeOperation(codec::FormatCode format);

// The codec's options for a choice: the thumbnail only where the operation scales.
codec::DecodeOptions DecodeOptionsFor(const DecodeChoice& choice, codec::Thumbnail thumbnail);

} // namespace controls
