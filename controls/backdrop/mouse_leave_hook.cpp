/*
 * Keeps one hover record and one mouse hook, which are set up and taken down together.
 * BeginHoverOf fills the record and installs the hook. The hover then ends when the hook sees the
 * pointer outside, when another child takes over, or when the child or its backdrop ends it; the
 * first two send TalkMouseLeft. The record is cleared before that request goes out, since the
 * child may call back in.
 */
#include "controls/backdrop/mouse_leave_hook.h"

#include "platform/user/constants.h"
#include "platform/user/input.h"

namespace controls {

namespace {

struct HoverState {
    com::ComPtr<IKavroTalk> child;
    user::RECT rect; // screen coordinates; right and bottom count as inside
    // Compared but not dereferenced.
    const BackdropEngine* owner = nullptr;
    user::HHOOK hook = 0;
};

// One per process: the pointer hovers over one child at a time.
HoverState& Hover() {
    static HoverState state;
    return state;
}

// Leaves the hook installed; callers that end the hover also call TrackMouseLeave(false).
void ClearRecord() {
    HoverState& state = Hover();
    state.child = nullptr;
    state.rect = {};
    state.owner = nullptr;
}

// With right at 100, x = 100 is inside and 101 is outside.
bool Outside(const user::RECT& rect, const user::POINT& point) {
    return point.x < rect.left || point.x > rect.right || point.y < rect.top || point.y > rect.bottom;
}

// Only HC_ACTION calls carry a message the thread really takes; others are passed on untouched.
user::LRESULT MouseLeaveProc(int code, user::WPARAM wParam, user::LPARAM lParam) {
    HoverState& state = Hover();
    user::HHOOK hook = state.hook;
    const auto* mouse = reinterpret_cast<const user::MOUSEHOOKSTRUCT*>(lParam);
    if (code == user::HC_ACTION && mouse && state.child && Outside(state.rect, mouse->pt)) {
        // The local reference keeps the child alive once the record is cleared. Clearing after the
        // call would wipe out a hover begun by the child's handler.
        com::ComPtr<IKavroTalk> child = state.child.As<IKavroTalk>();
        ClearRecord();
        TrackMouseLeave(false);
        if (child)
            (void)child->CallControl(TalkMouseLeft, PackTalkPoint(mouse->pt.x, mouse->pt.y));
    }
    // Once the hook has been removed or replaced during this call, its handle is no longer used,
    // and 0 lets the message go on.
    if (Hover().hook == hook && hook)
        return user::CallNextHookEx(hook, code, wParam, lParam);
    return 0;
}

} // namespace

void TrackMouseLeave(bool on) {
    HoverState& state = Hover();
    if (on) {
        if (!state.hook)
            state.hook = user::SetWindowsHookEx(user::WH_MOUSE, &MouseLeaveProc, 0);
    } else if (state.hook) {
        user::UnhookWindowsHookEx(state.hook);
        state.hook = 0;
    }
}

void BeginHoverOf(const BackdropEngine* owner, const HoverRecord& record) {
    HoverState& state = Hover();
    // The same child announcing itself again gets no request; its rectangle is just replaced.
    if (state.child && state.child.Get() != record.child) {
        com::ComPtr<IKavroTalk> previous = std::move(state.child);
        ClearRecord();
        (void)previous->CallControl(TalkMouseLeft, kHoverTakenOver);
    }
    state.child = com::ComPtr<IKavroTalk>(record.child);
    state.rect = user::RECT{record.left, record.top, record.right, record.bottom};
    // A record without a child ends the hover: no owner is kept and the hook goes.
    state.owner = state.child ? owner : nullptr;
    TrackMouseLeave(state.child != nullptr);
}

void EndHoverIfHeldBy(IKavroTalk* child) {
    HoverState& state = Hover();
    if (!child || state.child.Get() != child)
        return;
    ClearRecord();
    TrackMouseLeave(false);
}

void EndHoverOf(const BackdropEngine* owner) {
    HoverState& state = Hover();
    if (!owner || state.owner != owner)
        return;
    ClearRecord();
    TrackMouseLeave(false);
}

IKavroTalk* HoveredChild() {
    return Hover().child.Get();
}

bool MouseLeaveHookInstalled() {
    return Hover().hook != 0;
}

} // namespace controls
