#pragma once
// The one way a frame enters a control, whichever control it is (backdrop, image, button,
// scroll, text): a handle given to LoadFrameHandle, picture bytes given to LoadBlob, a block that
// a load notice or a decoder hands over, or a locked frame handed over whole. Each form becomes a
// locked frame owned by a GlobalPtr, checked and turned bottom-up (NormalizeDib), and that owner
// travels by value to the frame's final owner, the receiver: a control's surface entry, or the
// backdrop's engine, which copies what it needs and frees it. A receiver that refuses the frame
// lets it go, and it is freed on the way back; nothing below this entry frees a frame by hand.
//
//   return DeliverFrame(FrameFromHandle(handle), Errors(),
//                       [&](imaging::GlobalPtr<imaging::PackedDib> frame) { return Store(std::move(frame));
//                       });
//
// Failures are reported once, by DeliverFrame, with the control's error reporter.
//
// Interface thread only.

#include "controls/error_reporting/report_error.h"
#include "imaging/frames/packed_dib.h"
#include "platform/base/global_memory.h"
#include "platform/base/result.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace controls {

using FramePtr = imaging::GlobalPtr<imaging::PackedDib>;

// Where a frame that entered goes. The receiver owns the frame from the call on; it answers a bare
// code or an HRESULT, not yet reported.
using FrameReceiver = std::function<base::Result<void>(FramePtr frame)>;

// A locked frame handed over whole: checked and turned bottom-up. 1002 (the frame freed) when it
// is not a frame.
[[nodiscard]] base::Result<FramePtr> CheckedFrame(FramePtr frame);
// The frame of a handle handed over (LoadFrameHandle): the block belongs to the control from this
// call on. 1002 for 0, a handle that names no block, or a block that is no frame.
[[nodiscard]] base::Result<FramePtr> FrameFromHandle(base::HGLOBAL handle);
// The frame of an unlocked block handed over (a load notice's picture): 1002 for no block, or a
// block that is no frame.
[[nodiscard]] base::Result<FramePtr> FrameFromBlock(base::GlobalBlock block);
// The frame of picture bytes (LoadBlob). The size must lie within the bytes: 1017 for a negative
// size or one beyond them. The bytes are decoded by a frame loader (its failure: 0x800403E8,
// 0x800403EA or 0x800403EE); 1000 when the decoded block cannot be locked.
[[nodiscard]] base::Result<FramePtr> FrameFromBlob(std::string_view bytes, int32_t size);

// Hands a frame that entered to the receiver and answers what the control's method returns:
// S_OK, or the failure of the entry or of the receiver, reported through `errors` (once).
[[nodiscard]] base::HRESULT DeliverFrame(base::Result<FramePtr> entered, const ErrorReporter& errors,
                                         const FrameReceiver& receiver);

} // namespace controls
