/*
 * Connects the button's properties, messages and animation steps to the face that draws it. A
 * caption, font or frame change is stored in the control, handed to m_face and followed by a
 * repaint request. The backdrop composes the button when it answers; otherwise the button redraws
 * its own window. Frame numbers count from 0 while their entries in the face's table start at 1,
 * so code that addresses the table adds one. Keys and presses are handled here, and the other
 * messages go through the shared routes.
 */
#include "controls/button_control/button_control.h"

#include "controls/error_reporting/error_catalog.h"
#include "imaging/blits/surface_ops.h"
#include "imaging/kavro_error.h"
#include "platform/base/code_page.h"
#include "platform/com/dispids.h"
#include "platform/user/constants.h"
#include "platform/user/input.h"

namespace controls {
namespace {

constexpr ChildEventIds kButtonEvents{kButtonEventClick,     kButtonEventDblClick, kButtonEventMouseDown,
                                      kButtonEventMouseMove, kButtonEventMouseUp,  kButtonEventMouseEnter,
                                      kButtonEventMouseLeave};
constexpr FrameEventIds kButtonFrameEvents{kButtonEventAsyncProgress, kButtonEventReadyStateChange};

// Pairs the name a property is saved under with its id. A renamed entry would no longer match
// values saved before.
constexpr com::PersistEntry kPersisted[] = {
    {"Caption", kButtonCaption},
    {"Font", kButtonFont},
    {"Enabled", kButtonEnabled},
    {"ZLevel", kButtonZLevel},
    {"BackStyle", kButtonBackStyle},
    {"ClickStyle", kButtonClickStyle},
    {"TextColor", kButtonTextColor},
    {"HiLite", kButtonHiLite},
    {"HiLiteColor", kButtonHiLiteColor},
    {"HiLiteWidth", kButtonHiLiteWidth},
    {"TransparentColor", kButtonTransparentColor},
    {"LatchButton", kButtonLatchButton},
    {"ShadowText", kButtonShadowText},
    {"MaxFrames", kButtonMaxFrames},
    {"UpFrame", kButtonUpFrame},
    {"DownFrame", kButtonDownFrame},
    {"ForceHiLite", kButtonForceHiLite},
    {"AutoSize", kButtonAutoSize},
    {"AutoStretch", kButtonAutoStretch},
    {"Dither", kButtonDither},
    {"AnimEnabled", kButtonAnimEnabled},
    {"AnimRate", kButtonAnimRate},
    {"AnimLoop", kButtonAnimLoop},
    {"AnimStartFrame", kButtonAnimStartFrame},
    {"AnimEndFrame", kButtonAnimEndFrame},
    {"StretchMode", kButtonStretchMode},
};

const com::Clsid kPages[] = {com::kClsidKavroButtonProps, com::kStockColorPageClsid,
                             com::kStockFontPageClsid};

// GetKeyState returns a signed 16-bit value, so below zero means the high bit is set and the key
// is down. Shift with Alt gives 1 + 4 = 5.
int16_t KeyShiftState() {
    int16_t shift = 0;
    if (user::GetKeyState(user::VK_SHIFT) < 0)
        shift |= 1;
    if (user::GetKeyState(user::VK_CONTROL) < 0)
        shift |= 2;
    if (user::GetKeyState(user::VK_MENU) < 0)
        shift |= 4;
    return shift;
}

} // namespace

const com::ControlClass& KavroButton::ControlClassInfo() {
    // Built on first use and kept for the life of the process, so the reference handed to the base
    // constructor stays valid.
    static const com::ControlClass kClass{
        .coclass = &KavroButtonClass(),
        .miscStatus = kKavroButtonMiscStatus,
        .persisted = kPersisted,
        .propertyPages = kPages,
        .windowClassName = "KavroButtonWindow",
        .propertiesVerb = 1,
        .answersPersistStream = false,
    };
    return kClass;
}

KavroButton::KavroButton(com::Module* module)
    : ChildControl(ControlClassInfo(), m_face, kButtonEvents, kButtonFrameEvents,
                   ErrorReporter(KavroErrorCatalog(), std::string(kKavroButtonProgId)), int16_t{2},
                   int16_t{0}) {
    // Without a module the control works but is not counted as one of the module's objects.
    if (module)
        m_counted = std::make_unique<com::ModuleObject>(*module);
    m_face.SetShadowText(true);
    m_face.SetFont(m_fontObject->Font().Handle());
}

base::HRESULT KavroButton::CallControl(uint32_t request, uintptr_t data) {
    // The caption is drawn in the font as it is now.
    if (request == TalkPaint)
        m_face.SetFont(m_fontObject->Font().Handle());
    return ChildCallControl(request, data);
}

std::span<const com::MessageRoute> KavroButton::MessageRoutes() const {
    // The returned span only points into this vector, so it must outlive the call; it is filled
    // once.
    static const std::vector<com::MessageRoute> kRoutes = [] {
        // The first route covers a range of messages: WM_KEYDOWN, WM_KEYUP and WM_CHAR have
        // consecutive numbers, so OnKey gets key releases too.
        std::vector<com::MessageRoute> routes = {
            com::Route<KavroButton, &KavroButton::OnKey>(user::WM_KEYDOWN, user::WM_CHAR),
            com::Route<KavroButton, &KavroButton::OnPress>(user::WM_LBUTTONDOWN),
        };
        for (const com::MessageRoute& route : SharedRoutes())
            routes.push_back(route);
        return routes;
    }();
    return kRoutes;
}

user::LRESULT KavroButton::OnPress(user::UINT, user::WPARAM, user::LPARAM, bool& handled) {
    // The button takes the focus so that its keys reach it; the press itself goes on.
    handled = false;
    // In design mode the focus stays where it is.
    if (UserMode() && Hwnd())
        (void)user::SetFocus(Hwnd());
    return 0;
}

user::LRESULT KavroButton::OnKey(user::UINT message, user::WPARAM wParam, user::LPARAM, bool&) {
    if (!UserMode())
        return 0;
    // A key handler may release the last outside reference; this one keeps the control alive until
    // the event returns.
    com::ComPtr<com::IUnknown> keep = KeepAlive();
    // Handlers get a copy by reference: what they change has no effect.
    com::Variant code = com::Variant::FromI2(static_cast<int16_t>(wParam));
    // KeyPress carries the character alone; KeyDown and KeyUp add the Shift, Ctrl and Alt state.
    if (message == user::WM_CHAR) {
        com::Variant arguments[] = {com::Variant::ByRef(code)};
        FireEvent(kButtonEventKeyPress, arguments);
        return 0;
    }
    com::Variant arguments[] = {com::Variant::ByRef(code), com::Variant::FromI2(KeyShiftState())};
    FireEvent(message == user::WM_KEYDOWN ? kButtonEventKeyDown : kButtonEventKeyUp, arguments);
    return 0;
}

void KavroButton::Repaint() {
    // With no backdrop to compose the button, its own window has to be invalidated.
    if (!BackdropAnswers()) {
        RequestRedraw();
        return;
    }
    NotifyBackdrop(TalkRepaint);
}

void KavroButton::OnClientSiteChanged(com::IOleClientSite* site) {
    // The base goes first, so that the ambient name is asked of the new site. Each new site
    // replaces the caption with that name; losing the site leaves the caption as it was.
    ChildFrame::OnClientSiteChanged(site);
    if (site)
        (void)SetCaptionValue(AmbientDisplayName());
}

void KavroButton::DrawDesignContent(user::HDC dc, const user::RECT& bounds) {
    m_face.SetFont(m_fontObject->Font().Handle());
    m_face.PaintDesignCaption(dc, gdi::Rect{bounds.left, bounds.top, bounds.right, bounds.bottom});
}

// ---- Font ----

base::HRESULT KavroButton::GetFont(com::DispatchCall& call) {
    call.SetResult(m_fontObject->AsVariant());
    return base::S_OK;
}

// Anything but S_OK from the copy returns before the face, the dirty flag or the container hear of
// a change.
base::HRESULT KavroButton::PutFont(com::DispatchCall& call) {
    // The given font is copied: the control keeps its own object.
    if (base::HRESULT taken = m_fontObject->TakeFrom(call.Value()); taken != base::S_OK)
        return taken;
    m_face.SetFont(m_fontObject->Font().Handle());
    SetDirty(true);
    NotifyChanged(kButtonFont);
    Repaint();
    return base::S_OK;
}

// ---- Caption ----

base::HRESULT KavroButton::GetCaption(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromString(m_caption));
    return base::S_OK;
}

base::HRESULT KavroButton::PutCaption(com::DispatchCall& call) {
    return SetCaptionValue(call.Value().AsString());
}

base::HRESULT KavroButton::SetCaptionValue(const std::string& caption) {
    // The container may refuse the edit; the old caption then stays and the caller still gets
    // S_OK.
    if (RequestEdit(kButtonCaption) == base::S_FALSE)
        return base::S_OK;
    m_caption = caption;
    // The face gets the caption in Windows-1252 while m_caption keeps the given text. A character
    // outside that code page is therefore still returned by GetCaption, though the face can't
    // receive it as it was.
    m_face.SetCaption(base::Windows1252FromUtf8(caption));
    SetDirty(true);
    NotifyChanged(kButtonCaption);
    // A composited button shows the new caption at the next repaint of its area.
    RequestRedraw();
    return base::S_OK;
}

// ---- Frames ----

base::HRESULT KavroButton::GetMaxFrames(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI2(MaxFrames()));
    return base::S_OK;
}

base::HRESULT KavroButton::PutMaxFrames(com::DispatchCall& call) {
    int16_t count = call.Value().AsI2();
    // The smallest valid count is 2. The error is built in a callback, so it is reported only if
    // the check calls for it.
    com::PutCheck check = CheckPutRange(count > 1, com::RangeRule::RunModeOnly,
                                        [&] { return Report(imaging::ErrInvalidFrame); });
    if (!check.apply)
        return check.result;
    // The tables and the count change before the frame numbers are clamped, so ShowUpFrame and
    // ShowDownFrame already work with the new size.
    ResizeLoaderTable(count);
    SetMaxFramesField(count);
    // A frame table of count + 1 entries is within the set's bounds for every count a put can
    // give; a refusal leaves the old table, which the frame numbers below still fit.
    (void)m_face.SetFrameCount(count);
    // Frames run from 0 to count - 1. With count 4, an up frame of 6 becomes 3 and is shown from
    // entry 4; a frame still in range is not touched or repainted.
    if (m_upFrame >= count) {
        m_upFrame = static_cast<int16_t>(count - 1);
        ShowUpFrame();
    }
    if (m_downFrame >= count) {
        m_downFrame = static_cast<int16_t>(count - 1);
        ShowDownFrame();
    }
    return base::S_OK;
}

void KavroButton::ShowUpFrame() {
    // The face measures the new up entry: an empty one leaves the button not ready.
    m_face.SetUpEntry(m_upFrame + 1);
    NotifyBackdrop(TalkRepaint);
}

void KavroButton::ShowDownFrame() {
    // Frame 0 is entry 1, as for the up picture.
    m_face.SetDownEntry(m_downFrame + 1);
    NotifyBackdrop(TalkRepaint);
}

void KavroButton::SetSteppedFrame(int16_t frame) {
    // The animation steps the up picture through frames of the table only.
    if (!InFrameTable(frame))
        return;
    // The step overwrites the up frame itself; the number it had before is not kept here.
    m_upFrame = frame;
    ShowUpFrame();
}

imaging::FrameHandover KavroButton::StoreFrameInFace(FramePtr frame, int32_t frameIndex) {
    bool visibleChanged = false;
    return m_face.StoreFrame(std::move(frame), frameIndex, visibleChanged);
}

bool KavroButton::VisiblePictureSize(int32_t& width, int32_t& height) const {
    // The size is written to the caller's variables even when the answer is false, which happens
    // if either side is 0.
    m_face.EntrySize(m_face.UpEntry(), width, height);
    return width != 0 && height != 0;
}

base::Result<void> KavroButton::StretchFrameToControl(int32_t frameIndex) {
    imaging::SurfaceSet& set = m_face.Surfaces();
    // ResizeSurface works on the selected surface, so the entry must exist and be selected first.
    // Frame 2, for example, needs entry 3; an empty entry fails here before anything is resampled.
    if (!set.Entry(frameIndex + 1) || !set.SelectSurface(frameIndex + 1))
        return base::Failure{imaging::ErrIndexOutOfRange};
    // The result is held back so that the up entry is measured again after a failure as well.
    base::Result<void> resized = imaging::ResizeSurface(set, ControlRect().width, ControlRect().height);
    // The resampled picture may be the up one: its size is measured again.
    m_face.SetUpEntry(m_face.UpEntry());
    return resized;
}

// ---- Methods ----

base::HRESULT KavroButton::UnlatchButton(com::DispatchCall&) {
    // Repaints only when the face reports that a latch was really undone.
    if (m_face.Unlatch())
        NotifyBackdrop(TalkRepaint);
    return base::S_OK;
}

// The frames are released even if the container refuses the empty caption.
base::HRESULT KavroButton::Clear(com::DispatchCall&) {
    (void)SetCaptionValue(std::string());
    m_face.ReleaseFrames();
    if (Updates()) {
        // The backdrop gets the address of this local rectangle, which is valid only during the
        // call.
        RectXYWH rect = ControlRect();
        (void)SendToBackdrop(TalkRepaint, TalkData(&rect));
    }
    RequestRedraw();
    return base::S_OK;
}

base::HRESULT KavroButton::PixelColor(com::DispatchCall& call) {
    // The color is read from the up picture, also while the button shows its down picture.
    return AnswerPixelColor(call, m_face.Surfaces(), m_face.UpEntry());
}

} // namespace controls
