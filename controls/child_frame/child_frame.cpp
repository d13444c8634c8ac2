/*
 * Connects a windowed child control to the backdrop that composites it. Mouse messages go through
 * the route table to handlers that shift the point into the parent's coordinates, hand it to the
 * face and pass the resulting action mask to FireActions, which turns it into backdrop requests
 * and events. Requests from the backdrop come in at ChildCallControl and go mostly to the face.
 * NotifyBackdrop reads m_rect, m_visible and m_updates, so handlers store a new value before they
 * call it. m_self is set from attach to detach and marks the control as registered.
 */
#include "controls/child_frame/child_frame.h"

#include "controls/drawing/design_frame.h"
#include "controls/talk/find_backdrop.h"
#include "platform/user/constants.h"
#include "platform/user/input.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace controls {
namespace {

// The signed 16-bit coordinates of a mouse message's lParam.
int32_t PointX(user::LPARAM point) {
    // The cast to int16_t restores the sign: with the mouse captured, a point left of the window
    // has a negative x, and a low word of 0xFFFB must read as -5, not 65531.
    return static_cast<int16_t>(static_cast<uint32_t>(point) & 0xFFFF);
}
int32_t PointY(user::LPARAM point) {
    return static_cast<int16_t>((static_cast<uint32_t>(point) >> 16) & 0xFFFF);
}

RectXYWH ToXYWH(const com::Rect& rect) {
    return imaging::RectToXYWH(rect.left, rect.top, rect.right, rect.bottom);
}

// A far point that lies outside every picture: cancel resets the face's press state with it.
constexpr int32_t kFarPoint = -65535;

} // namespace

ButtonShift KeyFlagsToButtonShift(user::WPARAM keyFlags) {
    ButtonShift result;
    if (keyFlags & user::MK_LBUTTON)
        result.button = 1;
    if (keyFlags & user::MK_MBUTTON)
        result.button = 4;
    if (keyFlags & user::MK_RBUTTON)
        result.button = 2;
    // Alt is assigned, while Shift and Ctrl are or-ed in after it, so this test has to stay first
    // or it would wipe their bits. Alt with Ctrl gives 4 | 2 = 6.
    if (user::GetKeyState(user::VK_MENU) & 0x8000)
        result.shift = 4;
    if (keyFlags & user::MK_SHIFT)
        result.shift = static_cast<int16_t>(result.shift | 1);
    if (keyFlags & user::MK_CONTROL)
        result.shift = static_cast<int16_t>(result.shift | 2);
    return result;
}

// Only binds the face reference. A face that the derived control holds as a member is constructed
// after this base, so nothing may be called on it here.
ChildFrame::ChildFrame(const com::ControlClass& controlClass, ChildFace& face, const ChildEventIds& events,
                       ErrorReporter errors)
    : ControlBase(controlClass), m_face(face), m_events(events), m_errors(std::move(errors)) {}

const com::FieldProperty<ChildFrame, int32_t> ChildFrame::kZLevel =
    com::Field(&ChildFrame::m_zLevel).OnChange([](ChildFrame& self) { self.NotifyBackdrop(TalkUpdate); });

// Works from the stored m_self, since TalkSelf() belongs to the derived part, which is already
// destroyed when this body runs.
ChildFrame::~ChildFrame() {
    // The site never went (the control was released while registered): the backdrop must not
    // keep a child that is gone. The detach is sent to the backdrop still held.
    if (m_self && m_backdrop) {
        // Nothing is left to tell when the backdrop refuses: the control is going either way.
        (void)m_backdrop->CallControl(TalkDetach, TalkData(m_self));
    }
    m_self = nullptr;
    m_backdrop = nullptr;
}

// ---- Talk ----

base::HRESULT ChildFrame::SendToBackdrop(uint32_t request, uintptr_t data) {
    // The search writes its result into m_backdrop, so a send can leave a counted reference there.
    // Detach therefore clears the member after its send, not before.
    if (FindBackdrop(Hwnd(), ClientSite(), kBackdropSearchObjects, m_backdrop) != base::S_OK || !m_backdrop)
        return base::S_OK;
    return m_backdrop->CallControl(request, data);
}

// Searches into a local pointer, so that asking leaves m_backdrop and its reference as they were.
bool ChildFrame::BackdropAnswers() const {
    com::ComPtr<IBackTalk> backdrop;
    return FindBackdrop(Hwnd(), ClientSite(), kBackdropSearchObjects, backdrop) == base::S_OK && backdrop;
}

// The meaning of `data` depends on the request: a record's address for TalkSetSurface and
// TalkPaint, a packed screen point for TalkMouseLeft, a plain number for TalkUpdates.
base::HRESULT ChildFrame::ChildCallControl(uint32_t request, uintptr_t data) {
    switch (request) {
    case TalkSetSurface:
        if (data) {
            m_face.FaceSetSurface(TalkRecord<const SurfaceInfo>(data));
        } else {
            // Content goes while the composite is still attached; the null surface then releases
            // entry 0, which FaceClear leaves alone.
            ClearContent();
            m_face.FaceSetSurface(nullptr);
        }
        return base::S_OK;
    case TalkMouseLeft:
        PointerLeft(data);
        return base::S_OK;
    case TalkPaint:
        if (data)
            m_face.FacePaint(*TalkRecord<const RectXYWH>(data));
        return base::S_OK;
    case TalkUpdates:
        m_backdropUpdates = static_cast<int32_t>(data);
        return base::S_OK;
    case TalkRestack:
        // Each window sent here goes below its siblings, so when several are restacked in turn the
        // last one ends lowest. The zero position and size are ignored because of SWP_NOMOVE and
        // SWP_NOSIZE.
        if (Hwnd())
            user::SetWindowPos(Hwnd(), user::HWND_BOTTOM, 0, 0, 0, 0,
                               user::SWP_NOACTIVATE | user::SWP_NOREDRAW | user::SWP_NOMOVE |
                                   user::SWP_NOSIZE);
        return base::S_OK;
    default:
        return OnOtherRequest(request, data);
    }
}

void ChildFrame::PointerLeft(uintptr_t data) {
    user::HWND window = Hwnd();
    if (!window)
        return;
    // The point is unsigned screen coordinates; the take-over value lands far outside.
    user::POINT point{static_cast<int32_t>(data & 0xFFFF), static_cast<int32_t>((data >> 16) & 0xFFFF)};
    // The face hit-tests in the parent's client coordinates, so the screen point is converted
    // against the parent and not against the control's own window.
    user::HWND parent = user::GetParent(window);
    if (parent)
        user::ScreenToClient(parent, &point);
    MouseActions actions = m_face.FaceMove(point.x, point.y);
    // No mouse message stands behind this step, so only the repaint and the leave pass; a
    // MouseMove in the face's answer is dropped. The zero flags and point are not reported, as
    // MouseLeave takes no arguments.
    FireActions(actions & (kActionRepaint | kActionMouseLeave), 0, 0);
}

// TalkRepaint sends areas to redraw and is held back by the updates flag and the face's readiness;
// TalkUpdate sends the control's state regardless of both. Other requests do nothing here.
void ChildFrame::NotifyBackdrop(uint32_t request) {
    if (request == TalkRepaint) {
        // A repaint dropped here leaves m_oldArea as it is, so the next one that goes through
        // still covers the place the control had when its updates were turned off.
        if (!m_updates || !m_face.FaceReady())
            return;
        // A width below 1 means that no old area is waiting, and the current rectangle is enough.
        if (m_oldArea.width < 1) {
            RectXYWH area = m_rect;
            (void)SendToBackdrop(TalkRepaint, TalkData(&area));
            return;
        }
        // Touching areas go as one: 50 x 20 at (10, 10) and 50 x 20 at (40, 10) become 80 x 20 at
        // (10, 10). Areas apart go as two requests, which spares the space between them.
        if (imaging::XYWHOverlap(m_oldArea, m_rect)) {
            RectXYWH area = imaging::XYWHUnion(m_oldArea, m_rect);
            (void)SendToBackdrop(TalkRepaint, TalkData(&area));
        } else {
            // Both rectangles are copied before the first send, so a call back into the control
            // during it cannot alter the second.
            RectXYWH current = m_rect;
            RectXYWH old = m_oldArea;
            (void)SendToBackdrop(TalkRepaint, TalkData(&current));
            (void)SendToBackdrop(TalkRepaint, TalkData(&old));
        }
        // The old place is now covered; without the reset, later repaints would keep including it.
        m_oldArea = RectXYWH{};
        return;
    }
    if (request == TalkUpdate) {
        RectXYWH rect = m_rect;
        // The flags are reduced to 1 or 0 because m_updates keeps the caller's value, such as -1
        // for true. The record points at the local `rect` and is valid only during the call.
        ChildState state{TalkSelf(), &rect, m_zLevel, m_visible ? 1 : 0, m_updates ? 1 : 0, 0};
        (void)SendToBackdrop(TalkUpdate, TalkData(&state));
    }
}

void ChildFrame::Detach() {
    if (!m_self)
        return;
    IKavroTalk* self = m_self;
    // Cleared before the send, so that a call back into the control during it finds it
    // unregistered and a second Detach returns at once. The local copy still names the control to
    // the backdrop.
    m_self = nullptr;
    (void)SendToBackdrop(TalkDetach, TalkData(self));
    // The break point of the two: the backdrop no longer knows the control, and the control lets
    // the backdrop go.
    m_backdrop = nullptr;
}

// Acts only when the site goes. OnLeavingBackdrop runs while the control is still registered, then
// the detach; OnLeftSite runs even for a control that never registered.
void ChildFrame::OnClientSiteChanged(com::IOleClientSite* site) {
    if (site)
        return;
    if (m_self) {
        OnLeavingBackdrop();
        Detach();
    }
    OnLeftSite();
}

// ---- Events ----

void ChildFrame::FireActions(MouseActions actions, user::WPARAM keyFlags, user::LPARAM point) {
    // An event handler may release the last outside reference to the control; this one keeps it
    // alive until the remaining actions have run.
    com::ComPtr<com::IUnknown> keep = KeepAlive();
    BeginReports();
    ButtonShift buttonShift = KeyFlagsToButtonShift(keyFlags);
    // Events report the point in the control's own window coordinates, unlike the face, which gets
    // it with the control's left and top added.
    int32_t x = PointX(point);
    int32_t y = PointY(point);
    auto fireMouse = [&](com::DispId dispid) {
        com::Variant arguments[] = {com::Variant::FromI2(buttonShift.button),
                                    com::Variant::FromI2(buttonShift.shift), com::Variant::FromI4(x),
                                    com::Variant::FromI4(y)};
        FireEvent(dispid, arguments);
    };
    auto firePlain = [&](com::DispId dispid) {
        if (dispid != com::kDispIdUnknown)
            FireEvent(dispid);
    };

    // The repaint is requested before any event, so handlers run after the backdrop has been told
    // of the new look. The tests below fix the event order for one mask: Click, for example, fires
    // before MouseUp.
    if (actions & kActionRepaint)
        NotifyBackdrop(TalkRepaint);
    if (actions & kActionClick)
        firePlain(m_events.click);
    if (actions & kActionDblClick)
        firePlain(m_events.dblClick);
    if (actions & kActionMouseEnter) {
        // Only a registered child can hold the hover: the backdrop sends TalkMouseLeft to children of
        // its list alone.
        if (m_self && Hwnd() &&
            FindBackdrop(Hwnd(), ClientSite(), kBackdropSearchObjects, m_backdrop) == base::S_OK &&
            m_backdrop) {
            // The hover record carries the client area in screen coordinates, the same system in
            // which TalkMouseLeft later gives its point. ClientToScreen converts one point, hence
            // the two corners.
            user::RECT client;
            user::GetClientRect(Hwnd(), &client);
            user::POINT topLeft{client.left, client.top};
            user::POINT bottomRight{client.right, client.bottom};
            user::ClientToScreen(Hwnd(), &topLeft);
            user::ClientToScreen(Hwnd(), &bottomRight);
            HoverRecord record{m_self, topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
            (void)m_backdrop->CallControl(TalkHoverBegin, TalkData(&record));
        }
        firePlain(m_events.mouseEnter);
    }
    if (actions & kActionMouseLeave)
        firePlain(m_events.mouseLeave);
    if (actions & kActionMouseDown)
        fireMouse(m_events.mouseDown);
    if (actions & kActionMouseMove)
        fireMouse(m_events.mouseMove);
    if (actions & kActionMouseUp)
        fireMouse(m_events.mouseUp);
    if (actions & 0xFF00)
        FireOwnActions(actions, buttonShift, x, y);
}

// ---- Window messages ----

std::span<const com::MessageRoute> ChildFrame::SharedRoutes() {
    // One table serves all controls built on the frame. The three buttons share their handlers,
    // and only OnButtonUp looks at which message came.
    static const com::MessageRoute kRoutes[] = {
        com::Route<ChildFrame, &ChildFrame::OnCreate>(user::WM_CREATE),
        com::Route<ChildFrame, &ChildFrame::OnEraseBackground>(user::WM_ERASEBKGND),
        com::Route<ChildFrame, &ChildFrame::OnShowWindow>(user::WM_SHOWWINDOW),
        com::Route<ChildFrame, &ChildFrame::OnWindowPosChanging>(user::WM_WINDOWPOSCHANGING),
        com::Route<ChildFrame, &ChildFrame::OnMove>(user::WM_MOVE),
        com::Route<ChildFrame, &ChildFrame::OnMouseMove>(user::WM_MOUSEMOVE),
        com::Route<ChildFrame, &ChildFrame::OnButtonDown>(user::WM_LBUTTONDOWN),
        com::Route<ChildFrame, &ChildFrame::OnButtonDown>(user::WM_RBUTTONDOWN),
        com::Route<ChildFrame, &ChildFrame::OnButtonDown>(user::WM_MBUTTONDOWN),
        com::Route<ChildFrame, &ChildFrame::OnButtonUp>(user::WM_LBUTTONUP),
        com::Route<ChildFrame, &ChildFrame::OnButtonUp>(user::WM_RBUTTONUP),
        com::Route<ChildFrame, &ChildFrame::OnButtonUp>(user::WM_MBUTTONUP),
        com::Route<ChildFrame, &ChildFrame::OnButtonDoubleClick>(user::WM_LBUTTONDBLCLK),
        com::Route<ChildFrame, &ChildFrame::OnButtonDoubleClick>(user::WM_RBUTTONDBLCLK),
        com::Route<ChildFrame, &ChildFrame::OnButtonDoubleClick>(user::WM_MBUTTONDBLCLK),
        com::Route<ChildFrame, &ChildFrame::OnCancelMode>(user::WM_CANCELMODE),
    };
    return kRoutes;
}

uint32_t ChildFrame::WindowStyle() const {
    // A control loaded disabled starts with a disabled window, so that it acts as it reads.
    uint32_t style = ControlBase::WindowStyle();
    if (!m_enabled && UserMode())
        style |= user::WS_DISABLED;
    return style;
}

user::LRESULT ChildFrame::OnCreate(user::UINT, user::WPARAM, user::LPARAM, bool&) {
    user::HWND window = Hwnd();
    // Without CS_DBLCLKS Windows sends the second press of a double click as a plain button-down,
    // and OnButtonDoubleClick would never run. The style belongs to the window class, so it holds
    // for every window of that class.
    user::SetClassLongPtr(window, user::GCL_STYLE,
                          user::GetClassLongPtr(window, user::GCL_STYLE) | user::CS_DBLCLKS);
    // Taken before the search because the attach record below carries this rectangle. Without a
    // backdrop the window is still created, and m_self stays as it was.
    m_rect = ToXYWH(PositionRect());
    if (FindBackdrop(window, ClientSite(), kBackdropSearchObjects, m_backdrop) != base::S_OK || !m_backdrop)
        return 0;
    if (m_self) {
        // Registered already (a window made again): the old registration goes first, with the
        // backdrop it named, and the backdrop is found again for the new one.
        Detach();
        if (FindBackdrop(window, ClientSite(), kBackdropSearchObjects, m_backdrop) != base::S_OK ||
            !m_backdrop)
            return 0;
    }
    // Set before the attach call, so the control already counts as registered if the backdrop
    // calls back during it.
    m_self = TalkSelf();
    RectXYWH rect = m_rect;
    ChildState state{m_self, &rect, m_zLevel, m_visible ? 1 : 0, 0, 0};
    (void)m_backdrop->CallControl(TalkAttach, TalkData(&state));
    return 0;
}

// A ready face rules the design look out. Otherwise it shows at design time, and at run time
// unless the backdrop last sent an updates value of 0; as m_backdropUpdates starts at 1, a running
// control without a picture shows the frame until then.
bool ChildFrame::DesignLookShows() const {
    if (m_face.FaceReady())
        return false;
    return !(UserMode() && m_backdropUpdates == 0);
}

user::LRESULT ChildFrame::OnEraseBackground(user::UINT, user::WPARAM wParam, user::LPARAM, bool&) {
    if (DesignLookShows() && Hwnd()) {
        user::RECT client;
        user::GetClientRect(Hwnd(), &client);
        DrawButtonFrame(static_cast<user::HDC>(wParam),
                        gdi::Rect{client.left, client.top, client.right, client.bottom}, FrameStyle::Raised);
    }
    // Answered even when nothing was drawn: it stops Windows from erasing the area, which would
    // wipe the composited picture under the window.
    return 1;
}

void ChildFrame::OnDraw(user::HDC dc, const user::RECT& bounds) {
    if (!DesignLookShows())
        return;
    DrawButtonFrame(dc, gdi::Rect{bounds.left, bounds.top, bounds.right, bounds.bottom}, FrameStyle::Raised);
    DrawDesignContent(dc, bounds);
}

user::LRESULT ChildFrame::OnShowWindow(user::UINT, user::WPARAM wParam, user::LPARAM, bool&) {
    // Stored first, since the TalkUpdate below reads m_visible for its record.
    m_visible = wParam != 0;
    m_face.FaceSetVisible(m_visible);
    NotifyBackdrop(TalkUpdate);
    return 0;
}

user::LRESULT ChildFrame::OnWindowPosChanging(user::UINT, user::WPARAM, user::LPARAM lParam, bool& handled) {
    // Passes the message on to the default handling; this handler only watches it and adjusts the
    // flags.
    handled = false;
    auto* position = reinterpret_cast<user::WINDOWPOS*>(lParam);
    if (!position)
        return 0;
    // Comparing with m_visible reports real changes only: a hide that OnShowWindow has already
    // recorded is not sent again.
    if ((position->flags & user::SWP_HIDEWINDOW) && m_visible) {
        m_visible = false;
        m_face.FaceSetVisible(false);
        NotifyBackdrop(TalkUpdate);
    } else if ((position->flags & user::SWP_SHOWWINDOW) && !m_visible) {
        m_visible = true;
        m_face.FaceSetVisible(true);
        NotifyBackdrop(TalkUpdate);
    }
    // The window never repaints itself over the composite.
    if (m_face.FaceReady())
        position->flags |= user::SWP_NOREDRAW;
    return 0;
}

user::LRESULT ChildFrame::OnMove(user::UINT, user::WPARAM, user::LPARAM, bool&) {
    FollowWindowPosition();
    return 0;
}

// m_rect comes first because the face and the TalkUpdate both take their values from it. m_oldArea
// is left alone, so a move made with updates off keeps the earlier place for the next repaint.
void ChildFrame::OnObjectRectsChanged(const com::Rect&) {
    m_rect = ToXYWH(PositionRect());
    m_face.FaceSetPosition(m_rect.left, m_rect.top);
    NotifyBackdrop(TalkUpdate);
    if (!UserMode())
        RequestRedraw();
}

// One press at a time: a second button pressed while the first is held reaches neither the face
// nor the events. The capture brings the release here even when the pointer has left the window.
void ChildFrame::Press(user::WPARAM wParam, user::LPARAM lParam) {
    if (m_captured)
        return;
    user::SetCapture(Hwnd());
    m_captured = true;
    // Window coordinates become the parent's: a press at (5, 3) in a control at (100, 40) reaches
    // the face as (105, 43).
    MouseActions actions = m_face.FacePress(PointX(lParam) + m_rect.left, PointY(lParam) + m_rect.top);
    FireActions(actions, wParam, lParam);
}

user::LRESULT ChildFrame::OnButtonDown(user::UINT, user::WPARAM wParam, user::LPARAM lParam, bool&) {
    if (!UserMode())
        return 0;
    Press(wParam, lParam);
    return 0;
}

user::LRESULT ChildFrame::OnButtonDoubleClick(user::UINT, user::WPARAM wParam, user::LPARAM lParam, bool&) {
    if (!UserMode())
        return 0;
    // Windows sends this message in place of the second button-down, so it must also press. The
    // mark tells the coming release to report a double click.
    m_dblClickMark = true;
    Press(wParam, lParam);
    return 0;
}

user::LRESULT ChildFrame::OnButtonUp(user::UINT message, user::WPARAM wParam, user::LPARAM lParam, bool&) {
    // Without a press of its own the control ignores the release. The first button to come up ends
    // the press, whichever button began it.
    if (!UserMode() || !m_captured)
        return 0;
    m_captured = false;
    user::ReleaseCapture();
    MouseActions actions = m_face.FaceRelease(PointX(lParam) + m_rect.left, PointY(lParam) + m_rect.top);
    // The face knows only clicks; here the click of a marked press is replaced, so its release
    // fires DblClick and no second Click.
    if (m_dblClickMark) {
        if (actions & kActionClick)
            actions = (actions & ~kActionClick) | kActionDblClick;
        if (actions & kActionRegionClick)
            actions = (actions & ~kActionRegionClick) | kActionRegionDblClick;
    }
    // The mark belongs to one press: a double press released elsewhere must not turn the next
    // plain click into a double click.
    m_dblClickMark = false;
    // The key flags of a button-up message no longer hold the button that came up. Or-ing it back
    // in makes a lone left release report Button 1 instead of 0.
    user::WPARAM released = message == user::WM_LBUTTONUP   ? user::MK_LBUTTON
                            : message == user::WM_MBUTTONUP ? user::MK_MBUTTON
                                                            : user::MK_RBUTTON;
    FireActions(actions, wParam | released, lParam);
    return 0;
}

user::LRESULT ChildFrame::OnMouseMove(user::UINT, user::WPARAM wParam, user::LPARAM lParam, bool&) {
    if (!UserMode())
        return 0;
    // Runs with or without a capture: the face needs plain moves to notice the pointer entering,
    // and captured ones to follow it outside the window.
    MouseActions actions = m_face.FaceMove(PointX(lParam) + m_rect.left, PointY(lParam) + m_rect.top);
    FireActions(actions, wParam, lParam);
    return 0;
}

user::LRESULT ChildFrame::OnCancelMode(user::UINT, user::WPARAM, user::LPARAM, bool& handled) {
    handled = false;
    if (!m_captured)
        return 0;
    // The press ends without a real release. The face's answer is discarded, so cancelling fires
    // no event.
    m_captured = false;
    user::ReleaseCapture();
    (void)m_face.FaceRelease(kFarPoint, kFarPoint);
    return 0;
}

// ---- Shared dispatch members ----

base::HRESULT ChildFrame::GetEnabled(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromBoolValue(m_enabled));
    return base::S_OK;
}

// Values are compared as given, so putting 1 over -1 counts as a change. Without a window or at
// design time the value is only stored, and WindowStyle applies it when a run-time window is
// created.
base::HRESULT ChildFrame::PutEnabled(com::DispatchCall& call) {
    int16_t value = call.Value().AsBoolValue();
    if (value == m_enabled)
        return base::S_OK;
    m_enabled = value;
    if (UserMode() && Hwnd()) {
        user::EnableWindow(Hwnd(), value != 0);
        // A disabled window takes no input, so a control that is UI active must give that state
        // up.
        if (!value && UiActive())
            (void)UIDeactivate();
    }
    return base::S_OK;
}

base::HRESULT ChildFrame::GetWindowHandle(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(static_cast<int32_t>(Hwnd())));
    return base::S_OK;
}

base::HRESULT ChildFrame::GetAutoSize(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromBoolValue(m_autoSizeValue));
    return base::S_OK;
}

base::HRESULT ChildFrame::PutAutoSize(com::DispatchCall& call) {
    int16_t value = call.Value().AsBoolValue();
    // The fit comes first; the flag is stored after it, so that the resize it causes is taken.
    if (value && m_face.FaceReady())
        FitToPicture();
    m_autoSizeValue = value;
    // The base gets a plain bool, while m_autoSizeValue keeps the caller's number for GetAutoSize.
    SetAutoSize(value != 0);
    return base::S_OK;
}

base::HRESULT ChildFrame::GetUpdates(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromBoolValue(m_updates));
    return base::S_OK;
}

base::HRESULT ChildFrame::PutUpdates(com::DispatchCall& call) {
    int16_t value = call.Value().AsBoolValue();
    if (value && !m_updates) {
        // The flag is stored first because NotifyBackdrop tests it. After a move made with updates
        // off, this repaint covers both places: off at (10, 10), moved to (200, 10), on again
        // redraws the two areas.
        m_updates = value;
        NotifyBackdrop(TalkRepaint);
        return base::S_OK;
    }
    // Remembers where the control was last drawn, so that the repaint after updates come back can
    // also clear that place.
    m_oldArea = m_rect;
    m_updates = value;
    return base::S_OK;
}

base::HRESULT ChildFrame::About(com::DispatchCall&) {
    return ShowAbout();
}

} // namespace controls
