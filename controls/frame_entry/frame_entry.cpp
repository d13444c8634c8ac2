/*
 * Turns handles, blocks and picture bytes into checked frames, then passes them to a receiver. The
 * entry functions only return failure codes; reporting waits until DeliverFrame, which skips the
 * receiver when entry failed. Ownership moves at each step, so a failed check releases the frame
 * as its owner goes out of scope.
 */
#include "controls/frame_entry/frame_entry.h"

#include "controls/frame_loader/frame_loader.h"
#include "imaging/kavro_error.h"

#include <span>

namespace controls {

base::Result<FramePtr> CheckedFrame(FramePtr frame) {
    // A block that could not be locked arrives here as a null pointer and gets the same code as a
    // malformed frame.
    if (!frame || !imaging::NormalizeDib(frame.get()))
        return base::Failure{imaging::ErrInvalidDib};
    return frame;
}

base::Result<FramePtr> FrameFromHandle(base::HGLOBAL handle) {
    return FrameFromBlock(base::GlobalBlock(handle));
}

base::Result<FramePtr> FrameFromBlock(base::GlobalBlock block) {
    return CheckedFrame(imaging::LockBlock<imaging::PackedDib>(std::move(block)));
}

base::Result<FramePtr> FrameFromBlob(std::string_view bytes, int32_t size) {
    // The size the caller gives is never trusted past the bytes it passes.
    if (size < 0 || static_cast<uint64_t>(size) > bytes.size())
        return base::Failure{imaging::ErrBadParameter};
    base::Result<base::GlobalBlock> decoded = DecodePictureBlob(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<size_t>(size)));
    if (!decoded)
        return base::Failure{decoded.Error()};
    FramePtr frame = imaging::LockBlock<imaging::PackedDib>(std::move(decoded).Value());
    // Tested ahead of CheckedFrame, which would report the failed lock as an invalid DIB.
    if (!frame)
        return base::Failure{imaging::ErrOutOfMemory};
    return CheckedFrame(std::move(frame));
}

base::HRESULT DeliverFrame(base::Result<FramePtr> entered, const ErrorReporter& errors,
                           const FrameReceiver& receiver) {
    if (!entered)
        return errors.Report(entered.Error());
    base::Result<void> taken = receiver(std::move(entered).Value());
    if (!taken)
        return errors.Report(taken.Error());
    return base::S_OK;
}

} // namespace controls
