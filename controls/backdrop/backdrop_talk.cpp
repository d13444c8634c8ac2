/*
 * Carries out one talk request by turning its untyped data into a record and calling the engine or
 * the control behind host. Load requests branch off first and take no lock here. The others run
 * wholly under the engine lock with one device context at hand, taken only while the host presents
 * at once. Every request that gets past the lock answers S_OK, even when its record is missing.
 */
#include "controls/backdrop/backdrop_talk.h"

#include "controls/backdrop/mouse_leave_hook.h"
#include "platform/user/window_dc.h"

namespace controls {

namespace {

bool ResetsWipe(uint32_t request) {
    switch (request) {
    case TalkAttach:
    case TalkDetach:
    case TalkSetVisible:
    case TalkMove:
    case TalkSetZLevel:
    case TalkRepaint:
    case TalkUpdate:
        return true;
    default:
        return false;
    }
}

// The device context a request works with, released at the end unless handed on.
class RequestDc {
public:
    RequestDc(user::HWND window, bool take) : m_window(window) {
        if (take && window)
            m_dc = user::GetDC(window);
    }
    ~RequestDc() {
        if (m_dc)
            user::ReleaseDC(m_window, m_dc);
    }
    RequestDc(const RequestDc&) = delete;
    RequestDc& operator=(const RequestDc&) = delete;
    gdi::HDC Get() const { return m_dc; }
    // Empties m_dc, so the destructor releases nothing and whoever receives the context has to
    // release it.
    gdi::HDC HandOn() { return std::exchange(m_dc, gdi::HDC()); }

private:
    user::HWND m_window;
    gdi::HDC m_dc;
};

} // namespace

base::HRESULT HandleBackdropRequest(BackdropEngine& engine, BackdropTalkHost& host, uint32_t request,
                                    uintptr_t data) {
    // The load requests fire the control's events: they run outside the lock.
    switch (request) {
    case TalkLoadBegin:
        return host.LoadBegin();
    case TalkLoadEnd:
        return host.LoadEnd();
    case TalkLoadProgress:
        return host.LoadProgress(data);
    default:
        break;
    }

    std::lock_guard guard(engine.Lock());
    // Declared after guard, so the context is released before the lock is given up. It stays empty
    // without a window or while presenting is held back.
    RequestDc dc(host.TalkWindow(), host.PresentsNow());
    switch (request) {
    case TalkHoverBegin:
        if (const auto* record = TalkRecord<HoverRecord>(data))
            engine.BeginHover(*record);
        break;
    case TalkHoverEnd:
        engine.EndHover(TalkRecord<IKavroTalk>(data));
        break;
    case TalkAttach:
        if (const auto* state = TalkRecord<ChildState>(data))
            engine.AttachChild(dc.Get(), *state);
        break;
    case TalkDetach: {
        auto* child = TalkRecord<IKavroTalk>(data);
        engine.DetachChild(dc.Get(), child);
        // A child that leaves while hovered would otherwise stay referenced by the hover record
        // and could still be sent TalkMouseLeft.
        engine.EndHover(child);
        break;
    }
    case TalkSetVisible:
        if (const auto* state = TalkRecord<ChildState>(data))
            engine.SetChildVisible(dc.Get(), state->child, state->visible);
        break;
    case TalkMove:
        if (const auto* state = TalkRecord<ChildState>(data); state && state->rect)
            engine.MoveChild(dc.Get(), state->child, *state->rect);
        break;
    case TalkSetZLevel:
        if (const auto* state = TalkRecord<ChildState>(data))
            engine.SetChildZLevel(dc.Get(), state->child, state->zLevel);
        break;
    case TalkRepaint: {
        const auto* rect = TalkRecord<RectXYWH>(data);
        engine.RepaintBackdrop(dc.Get(), rect);
        break;
    }
    case TalkGetWindow: {
        auto* query = TalkRecord<WindowQuery>(data);
        if (!query)
            break;
        if (query->area)
            engine.AddDirtyRect(*query->area);
        // Runs without a context because the caller gets the window's context below. The asked
        // area is marked dirty first, so that this repaint can include it.
        engine.RepaintBackdrop(gdi::HDC(), nullptr);
        query->dc = dc.HandOn();
        query->window = host.TalkWindow();
        break;
    }
    case TalkUpdate:
        if (const auto* state = TalkRecord<ChildState>(data))
            engine.UpdateChild(dc.Get(), *state);
        break;
    default:
        break;
    }
    // Hover requests and TalkGetWindow keep the wipe type. Without a context nothing was
    // presented, so a chosen transition stays for later.
    if (dc.Get() && ResetsWipe(request))
        host.ResetWipeType();
    return base::S_OK;
}

} // namespace controls
