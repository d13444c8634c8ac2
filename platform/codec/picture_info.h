#pragma once
// What a probe learns from the first bytes of a picture, and the answers and options that the
// decoders share.

#include "platform/codec/format_code.h"
#include "platform/codec/frame.h"

#include <cstdint>

namespace codec {

struct PictureInfo {
    int width = 0;
    // Always positive; topFirst tells the stored row order.
    int height = 0;
    bool topFirst = false;
    // What the decoder delivers: 8 (with a colour table), 24, or 32 (CMYK JPEG).
    int bitCount = 0;
    FormatCode format;

    // The height as a DIB header gives it: negative for a picture stored top row first.
    int32_t SignedHeight() const { return topFirst ? -height : height; }
};

// Whether the caller may push more bytes later. With Yes, a decoder never answers NeedMoreData:
// data that ends early is a failure.
enum class DataComplete { No, Yes };

enum class ProbeStatus { Recognised, NeedMoreData, NotRecognised };

struct ProbeResult {
    ProbeStatus status = ProbeStatus::NotRecognised;
    PictureInfo info;
};

enum class DecodeStatus {
    // Everything pushed so far is used; push more.
    NeedMoreData,
    // New rows are in the frame since the last answer; push more (or push nothing with
    // DataComplete::Yes) to go on.
    RowsReady,
    // The frame is complete.
    Finished,
    // The data is corrupt or unsupported; Error() tells the code.
    Failed,
};

// The frame loader's thumbnail choice (`tagTHUMB`): the part of the picture's area kept. JPEG
// decodes scale each side by a half, a quarter or an eighth; other formats decode whole.
enum class Thumbnail : int32_t {
    None = 0,
    Quarter = 1,
    Sixteenth = 2,
    SixtyFourth = 3,
};

struct DecodeOptions {
    Thumbnail thumbnail = Thumbnail::None;
    // Pictures with more pixels than this are refused (kBadParameter turns into kInvalidPicture).
    int64_t maxArea = kMaxPictureArea;
};

} // namespace codec
