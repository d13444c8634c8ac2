#pragma once
// LoadNotice: what a frame loader tells the control that owns it about a load, with the talk
// request TalkLoadProgress: bytes received, the finished picture or the undecoded bytes,
// the result so far and whether the load is done. The loader owns the record; a receiver that
// keeps anything of it copies it during the call.

#include "platform/base/global_memory.h"
#include "platform/base/hresult.h"

#include <cstdint>
#include <string>

namespace controls {

// What a load brings: a picture (decoded into a frame) or a palette file (delivered undecoded).
enum class LoadKind : int32_t { Frame = 0, Palette = 1 };

struct LoadNotice {
    // Total bytes received so far.
    uint32_t total = 0;
    uint32_t unused = 0;
    // Bytes received in the last chunk.
    uint32_t chunk = 0;
    // The finished picture (a packed DIB) of a decoding load, or the received bytes of an
    // undecoded load (exactly `total` bytes), in the last notice only; 0 when there is none. The
    // block comes unlocked and the receiver of the notice owns it, whether it uses it or not.
    base::HGLOBAL data = 0;
    // HRESULT of the load so far.
    base::HRESULT result = base::S_OK;
    // The binding's error text after a failed download, else empty.
    std::string errorText;
    // 1 in the last notice of the load; a download that failed or was aborted ends instead with
    // done 0 and a failure result.
    uint32_t done = 0;
    // Given at creation: the control's frame slot and what the load brings.
    int32_t frameIndex = 0;
    LoadKind kind = LoadKind::Frame;
    // The number of the loader that sends the notice (FrameLoader::LoadId), unique in the
    // process, so a control can tell the notices of a replaced load from those of the current one.
    uint32_t loadId = 0;
};

} // namespace controls
