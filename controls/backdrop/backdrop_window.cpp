// KavroBackdrop: its window (messages, mouse and key events) and its drawing.

#include "controls/backdrop/backdrop_control.h"

#include "controls/drawing/design_frame.h"
#include "controls/talk/find_backdrop.h"
#include "imaging/transitions/wipe_type.h"
#include "platform/com/dispids.h"
#include "platform/gdi/gdi.h"
#include "platform/user/constants.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace controls {

namespace {

// Button and Shift of the mouse events: a later button test overrides an earlier one, so right
// wins over middle and middle over left; Shift adds Alt from the key state.
void KeyFlagsToButtonShift(user::WPARAM keyFlags, int16_t& button, int16_t& shift) {
    // Example: left and right held with Shift and Alt down give button 2 (1 is overwritten) and
    // shift 5 (4 from Alt, then 1 added). With no button held, as in a plain move, button stays 0.
    button = 0;
    if (keyFlags & user::MK_LBUTTON)
        button = 1;
    if (keyFlags & user::MK_MBUTTON)
        button = 4;
    if (keyFlags & user::MK_RBUTTON)
        button = 2;
    shift = 0;
    // The key flags of a mouse message have bits for Shift and Ctrl but none for Alt, so Alt is
    // asked for separately. This assignment must come before the two that add their bits.
    if (user::GetKeyState(user::VK_MENU) & 0x8000)
        shift = 4;
    if (keyFlags & user::MK_SHIFT)
        shift |= 1;
    if (keyFlags & user::MK_CONTROL)
        shift |= 2;
}

// Key messages carry no modifier flags, so all three come from the key state, whose high bit means
// down. Shift is 1, Ctrl 2 and Alt 4; Ctrl with Alt gives 6.
int16_t KeyShiftState() {
    int16_t shift = 0;
    if (user::GetKeyState(user::VK_SHIFT) & 0x8000)
        shift |= 1;
    if (user::GetKeyState(user::VK_CONTROL) & 0x8000)
        shift |= 2;
    if (user::GetKeyState(user::VK_MENU) & 0x8000)
        shift |= 4;
    return shift;
}

// Names the button a message is about. The key flags can't tell this on release, since they list
// the buttons still held. The default stands for the middle button, so pass button messages only.
user::WPARAM ButtonFlag(user::UINT message) {
    switch (message) {
    case user::WM_LBUTTONDOWN:
    case user::WM_LBUTTONUP:
    case user::WM_LBUTTONDBLCLK:
        return user::MK_LBUTTON;
    case user::WM_RBUTTONDOWN:
    case user::WM_RBUTTONUP:
    case user::WM_RBUTTONDBLCLK:
        return user::MK_RBUTTON;
    default:
        return user::MK_MBUTTON;
    }
}

} // namespace

struct BackdropRoutes {
    using K = KavroBackdrop;
    // Static storage keeps the span returned by MessageRoutes valid after the call. The three
    // buttons share their handlers, which tell them apart by the message or the key flags.
    static constexpr com::MessageRoute kRoutes[] = {
        com::Route<K, &K::OnCreate>(user::WM_CREATE),
        com::Route<K, &K::OnEraseBackground>(user::WM_ERASEBKGND),
        com::Route<K, &K::OnMove>(user::WM_MOVE),
        com::Route<K, &K::OnCancelMode>(user::WM_CANCELMODE),
        com::Route<K, &K::OnKey>(user::WM_KEYDOWN),
        com::Route<K, &K::OnKey>(user::WM_KEYUP),
        com::Route<K, &K::OnChar>(user::WM_CHAR),
        com::Route<K, &K::OnMouseMove>(user::WM_MOUSEMOVE),
        com::Route<K, &K::OnButtonDown>(user::WM_LBUTTONDOWN),
        com::Route<K, &K::OnButtonDown>(user::WM_RBUTTONDOWN),
        com::Route<K, &K::OnButtonDown>(user::WM_MBUTTONDOWN),
        com::Route<K, &K::OnButtonUp>(user::WM_LBUTTONUP),
        com::Route<K, &K::OnButtonUp>(user::WM_RBUTTONUP),
        com::Route<K, &K::OnButtonUp>(user::WM_MBUTTONUP),
        com::Route<K, &K::OnButtonDoubleClick>(user::WM_LBUTTONDBLCLK),
        com::Route<K, &K::OnButtonDoubleClick>(user::WM_RBUTTONDBLCLK),
        com::Route<K, &K::OnButtonDoubleClick>(user::WM_MBUTTONDBLCLK),
        com::Route<K, &K::OnFindBackdrop>(WM_FINDBACKDROP),
    };
};

std::span<const com::MessageRoute> KavroBackdrop::MessageRoutes() const {
    return BackdropRoutes::kRoutes;
}

// Puts the Enabled state into the style, so a window made while the control is disabled takes no
// mouse or keyboard input from the start.
uint32_t KavroBackdrop::WindowStyle() const {
    uint32_t style = ControlBase::WindowStyle();
    if (!m_enabled)
        style |= user::WS_DISABLED;
    return style;
}

// The window's subclass: the site's simple-frame filter sees each message before and after the
// window procedure; S_FALSE from PreMessageFilter swallows it.
static user::LRESULT SimpleFrameFilter(user::HWND hwnd, user::UINT message, user::WPARAM wParam,
                                       user::LPARAM lParam, uintptr_t subclassId, uintptr_t refData) {
    auto* control = reinterpret_cast<KavroBackdrop*>(refData);
    // The last message a window gets: the subclass and the property, which both hold the control's
    // pointer, are removed here. The site's filter is not asked about it.
    if (message == user::WM_NCDESTROY) {
        user::RemoveWindowSubclass(hwnd, &SimpleFrameFilter, subclassId);
        user::RemoveProp(hwnd, std::string(kBackdropWindowProperty));
        return user::DefSubclassProc(hwnd, message, wParam, lParam);
    }
    // The counted reference keeps the site alive through both filter calls, even if the window
    // procedure changes the control's site in between.
    com::ComPtr<com::ISimpleFrameSite> site = control ? control->SimpleFrameSite() : nullptr;
    if (!site)
        return user::DefSubclassProc(hwnd, message, wParam, lParam);
    intptr_t result = 0;
    uint32_t cookie = 0;
    // A swallowed message reaches neither the window procedure nor PostMessageFilter. Its answer
    // is what the filter wrote to result, or 0 if it wrote nothing. Otherwise the cookie links
    // this call to the later one, which may still change result.
    if (site->PreMessageFilter(hwnd, message, wParam, lParam, &result, &cookie) == base::S_FALSE)
        return result;
    result = user::DefSubclassProc(hwnd, message, wParam, lParam);
    (void)site->PostMessageFilter(hwnd, message, wParam, lParam, &result, cookie);
    return result;
}

user::LRESULT KavroBackdrop::OnCreate(user::UINT, user::WPARAM, user::LPARAM, bool& handled) {
    // Without CS_DBLCLKS Windows sends a second button-down instead of a double-click message, and
    // OnButtonDoubleClick would not run. The style belongs to the window class, so it holds for
    // every window of that class.
    uintptr_t style = user::GetClassLongPtr(Hwnd(), user::GCL_STYLE);
    user::SetClassLongPtr(Hwnd(), user::GCL_STYLE, style | user::CS_DBLCLKS);
    user::SetProp(Hwnd(), std::string(kBackdropWindowProperty), reinterpret_cast<uintptr_t>(this));
    user::SetWindowSubclass(Hwnd(), &SimpleFrameFilter, 1, reinterpret_cast<uintptr_t>(this));
    // Lets WM_CREATE go on to the default handling after the setup here.
    handled = false;
    return 0;
}

// Fires the events named by the action bits in a fixed order, whatever the order of the bits:
// Click comes before MouseUp when both are set.
void KavroBackdrop::FireActions(uint32_t actions, user::WPARAM keyFlags, user::LPARAM point) {
    // An event handler may drop the last outside reference to the control; this one keeps it alive
    // until the remaining events are fired.
    com::ComPtr<com::IUnknown> keep = KeepAlive();
    int16_t button = 0;
    int16_t shift = 0;
    KeyFlagsToButtonShift(keyFlags, button, shift);
    // The coordinates are read as signed values: with the mouse captured, the pointer can lie left
    // of or above the window.
    int32_t x = user::GET_X_LPARAM(point);
    int32_t y = user::GET_Y_LPARAM(point);
    auto mouse = [&](com::DispId dispid) {
        std::vector<com::Variant> arguments{com::Variant::FromI2(button), com::Variant::FromI2(shift),
                                            com::Variant::FromI4(x), com::Variant::FromI4(y)};
        FireEvent(dispid, arguments);
    };
    if (actions & kActionClick)
        FireEvent(com::kDispIdClick);
    if (actions & kActionDblClick)
        FireEvent(com::kDispIdDblClick);
    if (actions & kActionMouseDown)
        mouse(com::kDispIdMouseDown);
    if (actions & kActionMouseMove)
        mouse(com::kDispIdMouseMove);
    if (actions & kActionMouseUp)
        mouse(com::kDispIdMouseUp);
}

user::LRESULT KavroBackdrop::OnButtonDown(user::UINT, user::WPARAM wParam, user::LPARAM lParam, bool&) {
    if (!RunMode())
        return 0;
    // Capture brings the button-up here even when the pointer has left the window by then.
    user::SetCapture(Hwnd());
    user::SetFocus(Hwnd());
    FireActions(kActionMouseDown, wParam, lParam);
    return 0;
}

// A double click arrives as down, up, double-click, up. The events are MouseDown, Click, MouseUp,
// DblClick, MouseUp: the mark left by the double click drops the second Click.
user::LRESULT KavroBackdrop::OnButtonUp(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool&) {
    if (!RunMode())
        return 0;
    user::ReleaseCapture();
    user::WPARAM flag = ButtonFlag(message);
    uint32_t actions = kActionClick | kActionMouseUp;
    if (m_doubleClickMarks & flag) {
        actions = kActionMouseUp;
        // Clears just this button's mark, so its next ordinary release clicks again while marks of
        // other buttons stay.
        m_doubleClickMarks &= ~flag;
    }
    // The released button is missing from wParam, so its flag is put back; otherwise a lone left
    // release would report button 0 instead of 1.
    FireActions(actions, wParam | flag, lParam);
    return 0;
}

user::LRESULT KavroBackdrop::OnButtonDoubleClick(user::UINT message, user::WPARAM wParam, user::LPARAM lParam,
                                                 bool&) {
    if (!RunMode())
        return 0;
    // The second press comes as this message and not as a button-down, so the capture has to be
    // taken again.
    user::SetCapture(Hwnd());
    m_doubleClickMarks |= ButtonFlag(message);
    FireActions(kActionDblClick, wParam, lParam);
    return 0;
}

user::LRESULT KavroBackdrop::OnMouseMove(user::UINT, user::WPARAM wParam, user::LPARAM lParam, bool&) {
    FireActions(kActionMouseMove, wParam, lParam);
    return 0;
}

user::LRESULT KavroBackdrop::OnKey(user::UINT message, user::WPARAM wParam, user::LPARAM, bool&) {
    if (!RunMode())
        return 0;
    com::Variant keyCode = com::Variant::FromI2(static_cast<int16_t>(wParam));
    // ByRef points at the local keyCode, which must outlive the event call. A value changed by the
    // handler is not read back.
    std::vector<com::Variant> arguments{com::Variant::ByRef(keyCode), com::Variant::FromI2(KeyShiftState())};
    FireEvent(message == user::WM_KEYDOWN ? com::kDispIdKeyDown : com::kDispIdKeyUp, arguments);
    return 0;
}

user::LRESULT KavroBackdrop::OnChar(user::UINT, user::WPARAM wParam, user::LPARAM, bool&) {
    if (!RunMode())
        return 0;
    com::Variant keyAscii = com::Variant::FromI2(static_cast<int16_t>(wParam));
    std::vector<com::Variant> arguments{com::Variant::ByRef(keyAscii)};
    FireEvent(com::kDispIdKeyPress, arguments);
    return 0;
}

user::LRESULT KavroBackdrop::OnCancelMode(user::UINT, user::WPARAM, user::LPARAM, bool& handled) {
    // Capture that belongs to another window is left alone.
    if (user::GetCapture() == Hwnd())
        user::ReleaseCapture();
    handled = false;
    return 0;
}

user::LRESULT KavroBackdrop::OnMove(user::UINT, user::WPARAM, user::LPARAM, bool&) {
    FollowWindowPosition();
    return 0;
}

user::LRESULT KavroBackdrop::OnFindBackdrop(user::UINT, user::WPARAM wParam, user::LPARAM lParam, bool&) {
    // The cast picks the IBackTalk part of the object before its address is handed out.
    AnswerFindBackdrop(static_cast<IBackTalk*>(this), wParam, lParam);
    return 0;
}

// ---- drawing ----

void KavroBackdrop::DrawSunkenFrame(user::HDC dc, const user::RECT& bounds) {
    DrawButtonFrame(dc, gdi::Rect{bounds.left, bounds.top, bounds.right, bounds.bottom}, FrameStyle::Sunken);
}

// Call with the engine lock held, as both callers do. On the first erase a ready engine isn't
// painted but a redraw is requested, so the picture follows through OnDraw; the name is drawn
// either way.
void KavroBackdrop::DrawDesign(user::HDC dc, const user::RECT& bounds, bool firstErase) {
    if (m_engine.Ready()) {
        if (firstErase)
            RequestRedraw();
        else
            m_engine.PaintBackdrop(dc);
    } else {
        DrawSunkenFrame(dc, bounds);
    }
    std::string name = AmbientDisplayName();
    if (!name.empty()) {
        // Transparent mode keeps the picture visible between the letters; the old mode goes back
        // because the context belongs to the caller.
        int32_t oldMode = gdi::SetBkMode(dc, gdi::TRANSPARENT);
        gdi::TextOut(dc, 5, 5, name);
        gdi::SetBkMode(dc, oldMode);
    }
}

user::LRESULT KavroBackdrop::OnEraseBackground(user::UINT, user::WPARAM wParam, user::LPARAM, bool&) {
    gdi::HDC dc(static_cast<base::Handle>(wParam));
    user::RECT bounds;
    user::GetClientRect(Hwnd(), &bounds);
    std::lock_guard guard(m_engine.Lock());
    if (!RunMode()) {
        DrawDesign(dc, bounds, !m_erasedOnce);
        m_erasedOnce = true;
    } else if (!m_engine.Ready() && m_updates != 0 && m_loadBatch <= 0) {
        // Run mode draws here only while there is no picture to show. A ready engine paints in
        // OnDraw, and with updates off or a load pending the window is left as it is.
        DrawSunkenFrame(dc, bounds);
    }
    // Nonzero tells Windows that the background is done, so it doesn't fill it.
    return 1;
}

void KavroBackdrop::OnDraw(user::HDC dc, const user::RECT& bounds) {
    {
        std::lock_guard guard(m_engine.Lock());
        if (!RunMode()) {
            DrawDesign(dc, bounds, false);
        } else if (m_updates != 0 && m_loadBatch <= 0) {
            if (m_engine.Ready())
                m_engine.PaintBackdrop(dc);
            else
                DrawSunkenFrame(dc, bounds);
        }
    }
    // The Paint event runs outside the engine lock.
    if (RunMode()) {
        // The handle travels as a 32-bit integer, which is enough because Windows keeps the
        // significant part of such handles within 32 bits.
        std::vector<com::Variant> arguments{com::Variant::FromI4(static_cast<int32_t>(dc.value))};
        FireEvent(kDispIdBackdropPaint, arguments);
    }
    // A transition serves one presentation; this runs even when nothing was painted above.
    SetWipeType(imaging::WipeBlt);
}

} // namespace controls
