#pragma once
// The backdrop's handling of the talk requests (its CallControl): the engine lock is held for
// the whole request; while the backdrop presents (Updates on, or design mode) and no load is
// pending, the request works with a device context of the backdrop's window, otherwise it only
// marks dirty areas. After TalkAttach, TalkDetach, TalkSetVisible, TalkMove, TalkSetZLevel, TalkRepaint and
// TalkUpdate with a context, the backdrop's
// transition goes back to WipeBlt. Unknown requests and requests about unknown children answer
// S_OK and change nothing.
//
// Interface thread only.

#include "controls/backdrop/backdrop_engine.h"
#include "controls/talk/talk_interfaces.h"

namespace controls {

// What the request handling needs of the control around the engine.
class BackdropTalkHost {
public:
    // The backdrop's window (0 without one).
    virtual user::HWND TalkWindow() const = 0;
    // True when requests present at once: Updates on or design mode, and no load pending.
    virtual bool PresentsNow() const = 0;
    // The next presentation is a plain copy again (WipeType 0).
    virtual void ResetWipeType() = 0;
    // TalkLoadBegin, TalkLoadEnd and TalkLoadProgress; they run after the engine lock is released, so events
    // they fire never run under it.
    virtual base::HRESULT LoadBegin() = 0;
    virtual base::HRESULT LoadEnd() = 0;
    virtual base::HRESULT LoadProgress(uintptr_t notice) = 0;

protected:
    ~BackdropTalkHost() = default;
};

[[nodiscard]] base::HRESULT HandleBackdropRequest(BackdropEngine& engine, BackdropTalkHost& host,
                                                  uint32_t request, uintptr_t data);

} // namespace controls
