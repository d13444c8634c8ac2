/*
 * Drives a scroll bar made of pictures: window messages and property puts go to the engine, which
 * holds the value and answers with action bits, and FireActions turns those into events. Before
 * the events go out, BeginReports copies the engine's value into m_thumbPosition and works out the
 * increment they carry; a ThumbPosition get returns that same copy. A held button repeats through
 * a window timer whose state is m_repeatDelay, so release, cancel and Clear all call StopRepeat
 * before anything else.
 */
#include "controls/scroll_control/scroll_control.h"

#include "controls/error_reporting/error_catalog.h"
#include "imaging/kavro_error.h"
#include "platform/user/constants.h"
#include "platform/user/timer.h"

#include <vector>

namespace controls {
namespace {

constexpr ChildEventIds kScrollEvents{com::kDispIdUnknown,   com::kDispIdUnknown, kScrollEventMouseDown,
                                      kScrollEventMouseMove, kScrollEventMouseUp, kScrollEventMouseEnter,
                                      kScrollEventMouseLeave};
constexpr FrameEventIds kScrollFrameEvents{kScrollEventAsyncProgress, kScrollEventReadyStateChange};

// MaxFrames stands before ThumbFrame, whose range test reads the current frame count: put the
// other way round, a stored ThumbFrame of 7 would be refused while the count is still 4.
// ThumbPosition and Updates are not in the list.
constexpr com::PersistEntry kPersisted[] = {
    {"Enabled", kScrollEnabled},
    {"MinValue", kScrollMinValue},
    {"MaxValue", kScrollMaxValue},
    {"LineInc", kScrollLineInc},
    {"PageInc", kScrollPageInc},
    {"RulerStyle", kScrollRulerStyle},
    {"ThumbStyle", kScrollThumbStyle},
    {"RulerClickStyle", kScrollRulerClickStyle},
    {"ThumbClickStyle", kScrollThumbClickStyle},
    {"ZLevel", kScrollZLevel},
    {"TransparentColor", kScrollTransparentColor},
    {"MaxFrames", kScrollMaxFrames},
    {"ThumbFrame", kScrollThumbFrame},
    {"Dither", kScrollDither},
    {"AutoSize", kScrollAutoSize},
    {"AutoStretch", kScrollAutoStretch},
    {"AnimEnabled", kScrollAnimEnabled},
    {"AnimRate", kScrollAnimRate},
    {"AnimLoop", kScrollAnimLoop},
    {"AnimStartFrame", kScrollAnimStartFrame},
    {"AnimEndFrame", kScrollAnimEndFrame},
    {"StretchMode", kScrollStretchMode},
};

// TransparentColor has no item on the scroll's own page, so the stock colour page is offered
// beside it.
const com::Clsid kPages[] = {com::kClsidKavroScrollProps, com::kStockColorPageClsid};

// The largest MaxFrames a surface set can hold: frames 0 to n - 1 take entries 1 to n.
constexpr int32_t kMaxScrollFrames = imaging::kMaxSurfaceCount - 1;

} // namespace

const com::ControlClass& KavroScroll::ControlClassInfo() {
    static const com::ControlClass kClass{
        .coclass = &KavroScrollClass(),
        .miscStatus = kKavroScrollMiscStatus,
        .persisted = kPersisted,
        .propertyPages = kPages,
        .windowClassName = "KavroScrollWindow",
        .propertiesVerb = 1,
        .answersPersistStream = false,
    };
    return kClass;
}

// The base is constructed before m_engine, so its constructor may bind the reference it gets here
// but must not use the engine yet.
KavroScroll::KavroScroll(com::Module* module)
    : ChildControl(ControlClassInfo(), m_engine, kScrollEvents, kScrollFrameEvents,
                   ErrorReporter(KavroErrorCatalog(), std::string(kKavroScrollProgId)), int16_t{4},
                   int16_t{kFirstThumbFrame}) {
    // A control made without a module, as the default argument allows, holds no ModuleObject.
    if (module)
        m_counted = std::make_unique<com::ModuleObject>(*module);
}

// ---- The value and its range ----

base::HRESULT KavroScroll::GetThumbPosition(com::DispatchCall& call) {
    // The value can be read in user mode only; at design time the get fails.
    if (!UserMode())
        return base::E_FAIL;
    call.SetResult(com::Variant::FromI4(m_thumbPosition));
    return base::S_OK;
}

base::HRESULT KavroScroll::PutThumbPosition(com::DispatchCall& call) {
    int32_t v = call.Value().AsI4();
    // The bounds may be reversed: with MinValue 100 and MaxValue 0 the first test applies and
    // accepts 0 to 100.
    bool inRange =
        m_maxValue < m_minValue ? (v <= m_minValue && v >= m_maxValue) : (v >= m_minValue && v <= m_maxValue);
    com::PutCheck check = CheckPutRange(inRange, com::RangeRule::BothModes,
                                        [&] { return Report(imaging::ErrIndexOutOfRange); });
    if (!check.apply)
        return check.result;
    // Stored before the report, because BeginReports subtracts it from the engine's value: once
    // the engine holds 50, a put of 50 reports an increment of 0, whatever the value was before.
    m_thumbPosition = v;
    MouseActions actions = 0;
    m_engine.SetValue(v, actions);
    FireActions(actions, 0, 0);
    return base::S_OK;
}

// Runs after the member table has stored the new bound in its field. Putting the engine's own
// value back makes it clamp: with the value at 80 and MaxValue lowered to 50, the engine moves to
// 50 and the report carries an increment of -30.
void KavroScroll::ApplyRange() {
    m_engine.SetRange(m_minValue, m_maxValue);
    MouseActions actions = 0;
    m_engine.SetValue(m_engine.Value(), actions);
    // A new range moves the thumb even when the value stays.
    if (m_engine.Ready())
        actions |= kActionRepaint;
    FireActions(actions, 0, 0);
}

// ---- Frames ----

base::HRESULT KavroScroll::GetMaxFrames(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI2(MaxFrames()));
    return base::S_OK;
}

base::HRESULT KavroScroll::PutMaxFrames(com::DispatchCall& call) {
    int16_t count = call.Value().AsI2();
    // The smallest count accepted is 4, which leaves frame 3 as the single thumb picture.
    com::PutCheck check =
        CheckPutRange(count > kFirstThumbFrame && count <= kMaxScrollFrames, com::RangeRule::RunModeOnly,
                      [&] { return Report(imaging::ErrInvalidFrame); });
    if (!check.apply)
        return check.result;
    // The engine is resized first because its failure ends the put: the loader table, the
    // MaxFrames field and both frame numbers then still have their old values.
    if (base::Result<void> resized = m_engine.SetFrameCount(count); !resized)
        return Report(resized.Error());
    ResizeLoaderTable(count);
    SetMaxFramesField(count);
    // A thumb frame beyond the new end moves to the last one: 8 becomes 5 when the count drops to
    // 6. As the count is above kFirstThumbFrame, the result is still a thumb frame.
    if (m_thumbFrame >= count) {
        m_thumbFrame = static_cast<int16_t>(count - 1);
        ShowThumbFrame();
    }
    if (CurrentFrame() >= count)
        SetCurrentFrameField(static_cast<int16_t>(count - 1));
    // A change notice goes out at design time only.
    if (!UserMode())
        NotifyChanged(kScrollMaxFrames);
    return base::S_OK;
}

void KavroScroll::ShowThumbFrame() {
    m_engine.SetThumbFrame(m_thumbFrame);
    // Before the engine is ready the frame number is just recorded, without asking the backdrop to
    // repaint.
    if (m_engine.Ready())
        NotifyBackdrop(TalkRepaint);
}

void KavroScroll::SetSteppedFrame(int16_t frame) {
    // The animation steps through thumb frames of the table only.
    if (!IsThumbFrame(frame))
        return;
    // Writes the field directly, so a step raises no range error; a frame outside the thumb range
    // was dropped above.
    m_thumbFrame = frame;
    ShowThumbFrame();
}

// Ownership of the frame passes to the engine with the move.
imaging::FrameHandover KavroScroll::StoreFrameInFace(FramePtr frame, int32_t frameIndex) {
    return m_engine.StoreFrame(std::move(frame), frameIndex);
}

bool KavroScroll::VisiblePictureSize(int32_t& width, int32_t& height) const {
    // The ruler picture decides whether there is anything to measure; the size returned is that of
    // the whole bar, not of the thumb frame.
    if (!m_engine.FrameHasPicture(kFrameRuler)) {
        width = height = 0;
        return false;
    }
    RectXYWH extent = m_engine.BarExtent();
    width = extent.width;
    height = extent.height;
    return width > 0 && height > 0;
}

// The frame index is ignored, since the engine stretches the bar as a whole to the control's size.
base::Result<void> KavroScroll::StretchFrameToControl(int32_t) {
    return m_engine.StretchToSize(ControlRect().width, ControlRect().height);
}

base::HRESULT KavroScroll::Clear(com::DispatchCall&) {
    // The timer stops before the pictures go, so that no repeat step runs on the emptied bar.
    StopRepeat();
    m_engine.FaceClear();
    // The engine shows its first thumb again; the property says so too.
    m_thumbFrame = kFirstThumbFrame;
    if (Updates()) {
        RectXYWH rect = ControlRect();
        (void)SendToBackdrop(TalkRepaint, TalkData(&rect));
    }
    RequestRedraw();
    return base::S_OK;
}

// ---- Events ----

// Every report takes the value, even one that fires nothing: a range put that pushes the value
// while the bar is not ready leaves ThumbPosition current, so later steps report from it.
void KavroScroll::BeginReports() {
    int32_t value = m_engine.Value();
    // The subtraction is done unsigned because the distance between two int32_t values may not
    // fit: it then wraps instead of being undefined. A move from 20 to 30 gives 10, one from 30 to
    // 20 gives -10.
    m_increment = static_cast<int32_t>(static_cast<uint32_t>(value) - static_cast<uint32_t>(m_thumbPosition));
    m_thumbPosition = value;
}

void KavroScroll::FireOwnActions(MouseActions actions, ButtonShift, int32_t, int32_t) {
    // Both numbers are copied because an event handler may put ThumbPosition and so start a nested
    // report that overwrites the members. Every event of this report then still carries the same
    // pair.
    const int32_t value = m_thumbPosition;
    const int32_t increment = m_increment;
    auto fireStep = [&](com::DispId dispid) {
        com::Variant arguments[] = {com::Variant::FromI4(value), com::Variant::FromI4(increment)};
        FireEvent(dispid, arguments);
    };
    auto fireValue = [&](com::DispId dispid) {
        com::Variant arguments[] = {com::Variant::FromI4(value)};
        FireEvent(dispid, arguments);
    };
    // The bits are tested one by one, not as alternatives, so one report can fire several events,
    // in this fixed order: ThumbRelease, for example, comes before ThumbChange.
    if (actions & kActionLineUp)
        fireStep(kScrollEventLineUp);
    if (actions & kActionLineDown)
        fireStep(kScrollEventLineDown);
    if (actions & kActionPageUp)
        fireStep(kScrollEventPageUp);
    if (actions & kActionPageDown)
        fireStep(kScrollEventPageDown);
    if (actions & kActionThumbTrack)
        fireValue(kScrollEventThumbTrack);
    if (actions & kActionThumbRelease)
        fireValue(kScrollEventThumbRelease);
    if (actions & kActionThumbChange)
        fireStep(kScrollEventThumbChange);
    if (actions & kActionThumbGrab)
        fireValue(kScrollEventThumbGrab);
}

// ---- Window messages ----

std::span<const com::MessageRoute> KavroScroll::MessageRoutes() const {
    // Built once, on the first call, and shared by all scroll controls, so the returned span stays
    // valid after this call. The scroll's own routes precede the shared ones.
    static const std::vector<com::MessageRoute> kRoutes = [] {
        std::vector<com::MessageRoute> routes = {
            com::Route<KavroScroll, &KavroScroll::OnPress>(user::WM_LBUTTONDOWN),
            com::Route<KavroScroll, &KavroScroll::OnPress>(user::WM_RBUTTONDOWN),
            com::Route<KavroScroll, &KavroScroll::OnPress>(user::WM_MBUTTONDOWN),
            // No double clicks: a second press is a press.
            com::Route<KavroScroll, &KavroScroll::OnPress>(user::WM_LBUTTONDBLCLK),
            com::Route<KavroScroll, &KavroScroll::OnPress>(user::WM_RBUTTONDBLCLK),
            com::Route<KavroScroll, &KavroScroll::OnPress>(user::WM_MBUTTONDBLCLK),
            com::Route<KavroScroll, &KavroScroll::OnRelease>(user::WM_LBUTTONUP),
            com::Route<KavroScroll, &KavroScroll::OnRelease>(user::WM_RBUTTONUP),
            com::Route<KavroScroll, &KavroScroll::OnRelease>(user::WM_MBUTTONUP),
            com::Route<KavroScroll, &KavroScroll::OnTimer>(user::WM_TIMER),
            com::Route<KavroScroll, &KavroScroll::OnCancel>(user::WM_CANCELMODE),
        };
        std::span<const com::MessageRoute> shared = SharedRoutes();
        routes.insert(routes.end(), shared.begin(), shared.end());
        return routes;
    }();
    return kRoutes;
}

user::LRESULT KavroScroll::OnPress(user::UINT message, user::WPARAM wParam, user::LPARAM lParam,
                                   bool& handled) {
    // Read before OnButtonDown, which may take the capture. Only the press that takes it starts
    // the repeat, so a second button pressed during a hold does not bring back the long first
    // delay.
    bool wasCaptured = Captured();
    user::UINT press = message == user::WM_LBUTTONDBLCLK   ? user::WM_LBUTTONDOWN
                       : message == user::WM_RBUTTONDBLCLK ? user::WM_RBUTTONDOWN
                       : message == user::WM_MBUTTONDBLCLK ? user::WM_MBUTTONDOWN
                                                           : message;
    // Double clicks are passed on as plain presses, so the second press of a fast pair moves the
    // bar like the first.
    user::LRESULT result = OnButtonDown(press, wParam, lParam, handled);
    if (!wasCaptured && Captured() && m_engine.HoldsRepeatZone() && Hwnd()) {
        m_repeatDelay = kRepeatFirstDelayMs;
        m_engine.RestartRepeatCount();
        (void)user::SetTimer(Hwnd(), kRepeatTimerId, kRepeatFirstDelayMs, nullptr);
    }
    return result;
}

void KavroScroll::StopRepeat() {
    // A delay of 0 means no repeat is running, so calling this twice does no harm.
    if (m_repeatDelay == 0)
        return;
    if (Hwnd())
        (void)user::KillTimer(Hwnd(), kRepeatTimerId);
    m_repeatDelay = 0;
}

user::LRESULT KavroScroll::OnRelease(user::UINT message, user::WPARAM wParam, user::LPARAM lParam,
                                     bool& handled) {
    // The release of any button ends the repeat, and does so before OnButtonUp handles it.
    StopRepeat();
    return OnButtonUp(message, wParam, lParam, handled);
}

user::LRESULT KavroScroll::OnTimer(user::UINT, user::WPARAM wParam, user::LPARAM, bool& handled) {
    // Another timer's message is left unhandled for others to take.
    if (wParam != kRepeatTimerId) {
        handled = false;
        return 0;
    }
    // KillTimer does not remove a WM_TIMER already in the queue, so a late one can arrive after
    // StopRepeat and must not step the value.
    if (m_repeatDelay == 0)
        return 0;
    // An event handler may drop the last outside reference to the control; this one keeps it alive
    // for the member reads that follow.
    com::ComPtr<com::IUnknown> keep = KeepAlive();
    FireActions(m_engine.RepeatStep(), 0, 0);
    // Tested after the events, since a handler may have called Clear, which sets the delay to 0
    // and must not be undone by a new timer. After the first step, SetTimer with the same id
    // replaces the 400 ms period, so steps fall due at about 400, 450 and 500 ms.
    if (m_repeatDelay == kRepeatFirstDelayMs && Hwnd()) {
        (void)user::SetTimer(Hwnd(), kRepeatTimerId, kRepeatDelayMs, nullptr);
        m_repeatDelay = kRepeatDelayMs;
    }
    return 0;
}

user::LRESULT KavroScroll::OnCancel(user::UINT message, user::WPARAM wParam, user::LPARAM lParam,
                                    bool& handled) {
    // A cancelled press gets no button-up to end its repeat, so it is stopped here.
    StopRepeat();
    return OnCancelMode(message, wParam, lParam, handled);
}

} // namespace controls
