/*
 * Maps a probed format code to a decoding path and builds the codec options which that path can
 * honour.
 */
#include "controls/frame_loader/decode_operation.h"

namespace controls {

DecodeChoice ChooseDecodeOperation(codec::FormatCode format) {
    using codec::FormatCode;
    // Codes of the JPEG flavours, including the ones older probes reported for JPEG inside
    // other containers.
    static constexpr FormatCode kSequentialJpeg[] = {
        FormatCode::From("JPGE"), FormatCode::From("PC2E"), FormatCode::From("JPEG"),
        FormatCode::From("PC2J"), FormatCode::From("PICJ"), FormatCode::From("TIFJ"),
    };
    for (FormatCode code : kSequentialJpeg)
        if (format == code)
            return DecodeChoice{DecodeOperation::Jpeg, true};
    if (format == codec::kFormatJpegProgressive)
        return DecodeChoice{DecodeOperation::ProgressiveJpeg, true};
    // An unrecognised code also lands here, so each format gets a choice and callers have no
    // failure to handle.
    return DecodeChoice{DecodeOperation::General, false};
}

codec::DecodeOptions DecodeOptionsFor(const DecodeChoice& choice, codec::Thumbnail thumbnail) {
    codec::DecodeOptions options;
    // A thumbnail requested with a General choice is dropped here, so the codec is asked for the
    // full-size picture.
    options.thumbnail = choice.scalesToThumbnail ? thumbnail : codec::Thumbnail::None;
    return options;
}

} // namespace controls
