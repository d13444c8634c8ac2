/*
 * Implements a small control that exercises the framework and logs what reaches it. Static tables
 * at the end describe its properties, methods, events, persistence and pages; ClassDescription
 * gathers them for the Control base, which calls back into the accessors and hooks here. Property
 * puts go through range checks and StoreProperty, while window messages go through MessageRoutes
 * to the mouse handlers, which fire events. The press and release handlers share the capture and
 * double-click flags, so a release counts only after a press that took the capture. Log texts are
 * compared literally by the tests.
 */
#include "tests/com/control/sample_control.h"

#include "platform/user/constants.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace com::testing {

using namespace user;

std::string Describe(const Rect& rect) {
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom) + ")";
}

SampleControl::SampleControl() : Control(ClassDescription()) {}

// The flag belongs to the test that asked to watch and must outlive the control, as it is written
// here. Without a watcher the pointer is null.
SampleControl::~SampleControl() {
    if (m_destroyed)
        *m_destroyed = true;
}

// The same number serves as the interface error and the help context, so a caller can match either
// against kSampleErrorOutOfRange.
HRESULT SampleControl::OutOfRange() const {
    return ReportControlError(base::InterfaceError(kSampleErrorOutOfRange), "Invalid property value",
                              "Sample.hlp", kSampleErrorOutOfRange);
}

HRESULT SampleControl::GetEnabled(DispatchCall& call) {
    call.SetResult(Variant::FromBoolValue(m_enabled));
    return base::S_OK;
}
HRESULT SampleControl::PutEnabled(DispatchCall& call) {
    // StoreProperty asks the site first and reports the change afterwards. If the site refuses,
    // the member keeps its value and the put returns S_FALSE.
    return StoreProperty(kDispIdEnabled, m_enabled, call.Value().AsBoolValue());
}
HRESULT SampleControl::GetCaption(DispatchCall& call) {
    call.SetResult(Variant::FromString(m_caption));
    return base::S_OK;
}
HRESULT SampleControl::PutCaption(DispatchCall& call) {
    return StoreProperty(kDispIdCaption, m_caption, call.Value().AsString());
}
HRESULT SampleControl::GetLevel(DispatchCall& call) {
    call.SetResult(Variant::FromI2(m_level));
    return base::S_OK;
}
HRESULT SampleControl::PutLevel(DispatchCall& call) {
    // Logged before the range check, so a put that is then refused appears too, along with the
    // mode the site reported at that moment.
    m_log.push_back(UserMode() ? "put Level (run)" : "put Level (design)");
    int16_t value = call.Value().AsI2();
    // Putting 11 in run mode returns the error from OutOfRange. In design mode the same put
    // returns success, but apply is false, so the old value stays.
    PutCheck check =
        CheckPutRange(value >= 0 && value <= 10, RangeRule::RunModeOnly, [this] { return OutOfRange(); });
    if (!check.apply)
        return check.result;
    return StoreProperty(kDispIdLevel, m_level, value);
}
HRESULT SampleControl::GetStep(DispatchCall& call) {
    call.SetResult(Variant::FromI2(m_step));
    return base::S_OK;
}
HRESULT SampleControl::PutStep(DispatchCall& call) {
    int16_t value = call.Value().AsI2();
    // The rule holds in both modes, so 0 or 6 is an error even in design mode.
    PutCheck check =
        CheckPutRange(value >= 1 && value <= 5, RangeRule::BothModes, [this] { return OutOfRange(); });
    if (!check.apply)
        return check.result;
    return StoreProperty(kDispIdStep, m_step, value);
}
HRESULT SampleControl::GetAutoSizeProperty(DispatchCall& call) {
    call.SetResult(Variant::FromBool(AutoSize()));
    return base::S_OK;
}
HRESULT SampleControl::PutAutoSizeProperty(DispatchCall& call) {
    // The size the control has now becomes the one it keeps.
    SetNaturalExtent(Extent());
    SetAutoSize(call.Value().AsBool());
    // The flag is kept by the base class and does not pass through StoreProperty, so the change is
    // reported here.
    NotifyChanged(kDispIdAutoSize);
    return base::S_OK;
}
HRESULT SampleControl::GetWindowHandle(DispatchCall& call) {
    call.SetResult(Variant::FromI4(static_cast<int32_t>(Hwnd())));
    return base::S_OK;
}
// The control sets its own size here, so auto-sizing is off during the call and is restored
// whether or not the size was accepted.
HRESULT SampleControl::Resize(DispatchCall& call) {
    bool autoSize = AutoSize();
    SetAutoSize(false);
    HRESULT hr = SetControlSize(call.I4(0), call.I4(1));
    SetAutoSize(autoSize);
    return hr;
}
HRESULT SampleControl::About(DispatchCall&) {
    return ShowAbout();
}

void SampleControl::OnClientSiteChanged(IOleClientSite* site) {
    m_log.push_back(site ? "site" : "site removed");
}

// Runs after the new rectangle is in place: the old one comes as the argument, the new one from
// PositionRect.
void SampleControl::OnObjectRectsChanged(const Rect& previous) {
    m_log.push_back("rects " + Describe(previous) + " -> " + Describe(PositionRect()));
}

void SampleControl::OnDraw(HDC, const RECT&) {
    ++m_drawCount;
}

// The table is static, so the returned span stays valid. Both press messages share one handler,
// which tells them apart by the message number.
std::span<const MessageRoute> SampleControl::MessageRoutes() const {
    static constexpr MessageRoute kRoutes[] = {
        Route<SampleControl, &SampleControl::OnCreate>(WM_CREATE),
        Route<SampleControl, &SampleControl::OnPress>(WM_LBUTTONDOWN),
        Route<SampleControl, &SampleControl::OnPress>(WM_LBUTTONDBLCLK),
        Route<SampleControl, &SampleControl::OnRelease>(WM_LBUTTONUP),
        Route<SampleControl, &SampleControl::OnMove>(WM_MOVE),
        Route<SampleControl, &SampleControl::OnCancelMode>(WM_CANCELMODE),
    };
    return kRoutes;
}

LRESULT SampleControl::OnCreate(UINT, WPARAM, LPARAM, bool& handled) {
    // Double clicks arrive only for classes that ask.
    SetClassLongPtr(Hwnd(), GCL_STYLE, GetClassLongPtr(Hwnd(), GCL_STYLE) | CS_DBLCLKS);
    m_log.push_back("create " + Describe(PositionRect()));
    // Leaving the message unhandled lets the framework go on with its own processing of the
    // creation.
    handled = false;
    return 0;
}

// The capture and its flag are set before the event fires, because a handler may remove the
// control and its window. A second press while captured fires nothing, though a double click is
// still marked.
LRESULT SampleControl::OnPress(UINT message, WPARAM wParam, LPARAM lParam, bool&) {
    if (!UserMode())
        return 0;
    if (message == WM_LBUTTONDBLCLK)
        m_doubleClickMark = true;
    if (m_captured)
        return 0;
    SetCapture(Hwnd());
    m_captured = true;
    FireMouse(kDispIdMouseDown, wParam, lParam);
    // The framework keeps the control alive until the message is handled, whatever the
    // handlers of the event did.
    m_log.push_back("pressed");
    return 0;
}

// The click test is half open: in a window 100 wide, x from 0 to 99 counts. Coordinates are
// signed, since a captured mouse can be left of or above the window. MouseUp fires in either case.
LRESULT SampleControl::OnRelease(UINT, WPARAM wParam, LPARAM lParam, bool&) {
    if (!UserMode() || !m_captured)
        return 0;
    ReleaseCapture();
    m_captured = false;
    // A Click or DblClick handler may remove the control, and MouseUp is still fired from this
    // object afterwards.
    auto keep = KeepAlive();
    RECT client;
    GetClientRect(Hwnd(), &client);
    int x = GET_X_LPARAM(lParam);
    int y = GET_Y_LPARAM(lParam);
    if (x >= 0 && y >= 0 && x < client.right && y < client.bottom) {
        FireEvent(m_doubleClickMark ? kDispIdDblClick : kDispIdClick);
        m_doubleClickMark = false;
    }
    FireMouse(kDispIdMouseUp, wParam | MK_LBUTTON, lParam);
    return 0;
}

LRESULT SampleControl::OnMove(UINT, WPARAM, LPARAM, bool&) {
    FollowWindowPosition();
    return 0;
}

// The flag is cleared before the capture is given up, so a release that arrives later is ignored
// and fires neither Click nor MouseUp.
LRESULT SampleControl::OnCancelMode(UINT, WPARAM, LPARAM, bool&) {
    if (m_captured) {
        m_captured = false;
        ReleaseCapture();
    }
    return 0;
}

// Shift counts 1 and Ctrl 2, so both together give 3. The order of the arguments must match the
// parameters declared in kSampleEventMembers.
void SampleControl::FireMouse(DispId dispid, WPARAM keyFlags, LPARAM point) {
    int16_t button = (keyFlags & MK_LBUTTON) ? 1 : 0;
    int16_t shift = static_cast<int16_t>(((keyFlags & MK_SHIFT) ? 1 : 0) | ((keyFlags & MK_CONTROL) ? 2 : 0));
    Variant arguments[] = {Variant::FromI2(button), Variant::FromI2(shift),
                           Variant::FromI4(GET_X_LPARAM(point)), Variant::FromI4(GET_Y_LPARAM(point))};
    FireEvent(dispid, arguments);
}

namespace {

// A get and its put share one dispatch id. Window has only a get, which makes it read-only.
constexpr MemberInfo kSampleMembers[] = {
    PropertyGet("Enabled", kDispIdEnabled, VariantType::Bool,
                Bind<SampleControl, &SampleControl::GetEnabled>()),
    PropertyPut("Enabled", kDispIdEnabled, VariantType::Bool,
                Bind<SampleControl, &SampleControl::PutEnabled>()),
    PropertyGet("Caption", kDispIdCaption, VariantType::String,
                Bind<SampleControl, &SampleControl::GetCaption>()),
    PropertyPut("Caption", kDispIdCaption, VariantType::String,
                Bind<SampleControl, &SampleControl::PutCaption>()),
    PropertyGet("Level", kDispIdLevel, VariantType::I2, Bind<SampleControl, &SampleControl::GetLevel>()),
    PropertyPut("Level", kDispIdLevel, VariantType::I2, Bind<SampleControl, &SampleControl::PutLevel>()),
    PropertyGet("Step", kDispIdStep, VariantType::I2, Bind<SampleControl, &SampleControl::GetStep>()),
    PropertyPut("Step", kDispIdStep, VariantType::I2, Bind<SampleControl, &SampleControl::PutStep>()),
    PropertyGet("AutoSize", kDispIdAutoSize, VariantType::Bool,
                Bind<SampleControl, &SampleControl::GetAutoSizeProperty>()),
    PropertyPut("AutoSize", kDispIdAutoSize, VariantType::Bool,
                Bind<SampleControl, &SampleControl::PutAutoSizeProperty>()),
    PropertyGet("Window", kDispIdHwnd, VariantType::I4,
                Bind<SampleControl, &SampleControl::GetWindowHandle>()),
    Method("Resize", kDispIdResize, {{"Width", VariantType::I4}, {"Height", VariantType::I4}},
           VariantType::Empty, Bind<SampleControl, &SampleControl::Resize>()),
    Method("About", kDispIdAboutBox, {}, VariantType::Empty, Bind<SampleControl, &SampleControl::About>()),
};

constexpr MemberInfo kSampleEventMembers[] = {
    Event("Click", kDispIdClick, {}),
    Event("DblClick", kDispIdDblClick, {}),
    Event("MouseDown", kDispIdMouseDown,
          {{"Button", VariantType::I2},
           {"Shift", VariantType::I2},
           {"x", VariantType::I4},
           {"y", VariantType::I4}}),
    Event("MouseUp", kDispIdMouseUp,
          {{"Button", VariantType::I2},
           {"Shift", VariantType::I2},
           {"x", VariantType::I4},
           {"y", VariantType::I4}}),
};

constexpr Iid kSampleEventsIid{0x6B3E52A3, 0x1C44, 0x4F0D, {0x8E, 0x21, 0x5A, 0x90, 0x11, 0x02, 0x03, 0x04}};
constexpr InterfaceInfo kSampleInterface{
    ISampleControl::kIid, "ISampleControl", InterfaceKind::Dual, kSampleMembers, {}};
constexpr InterfaceInfo kSampleEvents{
    kSampleEventsIid, "ISampleControlEvents", InterfaceKind::Events, kSampleEventMembers, {}};
constexpr CoclassInfo kSampleCoclass{kSampleClsid,
                                     "SampleControl",
                                     "SampleControl.SampleControl.1",
                                     "SampleControl.SampleControl",
                                     "SampleControl Control V1.0",
                                     &kSampleInterface,
                                     &kSampleEvents};
// The order here is the order in the stream, which stores no names, so moving an entry makes
// streams saved earlier unreadable or wrong.
constexpr PersistEntry kSamplePersisted[] = {
    {"Enabled", kDispIdEnabled},
    {"Caption", kDispIdCaption},
    {"Level", kDispIdLevel},
    {"Step", kDispIdStep},
};
constexpr Clsid kSamplePages[] = {kSamplePageClsid, kStockColorPageClsid};

} // namespace

const InterfaceInfo& SampleControl::DispatchTable() {
    return kSampleInterface;
}

// Built on first use and kept for the life of the program, since the constructor hands it to the
// base by reference. The flag for setting the site first lets property puts during a load see the
// container's mode.
const ControlClass& SampleControl::ClassDescription() {
    static const ControlClass description{
        &kSampleCoclass,
        kMiscRecomposeOnResize | kMiscCantLinkInside | kMiscInsideOut | kMiscActivateWhenVisible |
            kMiscSetClientSiteFirst,
        kSamplePersisted,
        kSamplePages,
        kSampleWindowClass,
    };
    return description;
}

} // namespace com::testing
