#include "controls/button_control/button_control.h"

#include "controls/error_reporting/error_catalog.h"
#include "controls/talk/find_backdrop.h"
#include "imaging/blits/surface_ops.h"
#include "imaging/kavro_error.h"
#include "platform/base/code_page.h"
#include "platform/com/dispids.h"
#include "platform/gdi/colours.h"
#include "platform/user/constants.h"
#include "platform/user/input.h"

namespace controls {
namespace {

constexpr ChildEventIds kButtonEvents{kButtonEventClick,     kButtonEventDblClick, kButtonEventMouseDown,
                                      kButtonEventMouseMove, kButtonEventMouseUp,  kButtonEventMouseEnter,
                                      kButtonEventMouseLeave};
constexpr FrameEventIds kButtonFrameEvents{kButtonEventAsyncProgress, kButtonEventReadyStateChange};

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
    static const std::vector<com::MessageRoute> kRoutes = [] {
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
    if (UserMode() && Hwnd())
        (void)user::SetFocus(Hwnd());
    return 0;
}

user::LRESULT KavroButton::OnKey(user::UINT message, user::WPARAM wParam, user::LPARAM, bool&) {
    if (!UserMode())
        return 0;
    com::ComPtr<com::IUnknown> keep = KeepAlive();
    // Handlers get a copy by reference: what they change has no effect.
    com::Variant code = com::Variant::FromI2(static_cast<int16_t>(wParam));
    if (message == user::WM_CHAR) {
        com::Variant arguments[] = {com::Variant::ByRef(code)};
        FireEvent(kButtonEventKeyPress, arguments);
        return 0;
    }
    com::Variant arguments[] = {com::Variant::ByRef(code), com::Variant::FromI2(KeyShiftState())};
    FireEvent(message == user::WM_KEYDOWN ? kButtonEventKeyDown : kButtonEventKeyUp, arguments);
    return 0;
}

base::ColorRef KavroButton::Translate(uint32_t oleColour) const {
    base::ColorRef colour = 0;
    if (gdi::OleTranslateColor(oleColour, gdi::HPALETTE{}, &colour) != base::S_OK)
        return oleColour & 0xFFFFFF;
    return colour;
}

void KavroButton::Repaint() {
    com::ComPtr<IBackTalk> backdrop;
    if (FindBackdrop(Hwnd(), ClientSite(), backdrop) != base::S_OK || !backdrop) {
        RequestRedraw();
        return;
    }
    NotifyBackdrop(TalkRepaint);
}

void KavroButton::OnClientSiteChanged(com::IOleClientSite* site) {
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
    if (RequestEdit(kButtonCaption) == base::S_FALSE)
        return base::S_OK;
    m_caption = caption;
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
    com::PutCheck check = CheckPutRange(count > 1, com::RangeRule::RunModeOnly,
                                        [&] { return Report(imaging::ErrInvalidFrame); });
    if (!check.apply)
        return check.result;
    ResizeLoaderTable(count);
    SetMaxFramesField(count);
    (void)m_face.SetFrameCount(count);
    if (m_upFrame >= count)
        (void)PutUpFrameValue(static_cast<int16_t>(count - 1));
    if (m_downFrame >= count)
        (void)PutDownFrameValue(static_cast<int16_t>(count - 1));
    return base::S_OK;
}

base::HRESULT KavroButton::GetUpFrame(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI2(m_upFrame));
    return base::S_OK;
}

base::HRESULT KavroButton::PutUpFrame(com::DispatchCall& call) {
    return PutUpFrameValue(call.Value().AsI2());
}

base::HRESULT KavroButton::PutUpFrameValue(int16_t frame) {
    com::PutCheck check = CheckPutRange(frame >= 0 && frame < MaxFrames(), com::RangeRule::RunModeOnly,
                                        [&] { return Report(imaging::ErrInvalidFrame); });
    if (!check.apply)
        return check.result;
    m_upFrame = frame;
    // The face measures the new up entry: an empty one leaves the button not ready.
    m_face.SetUpEntry(frame + 1);
    NotifyBackdrop(TalkRepaint);
    return base::S_OK;
}

base::HRESULT KavroButton::GetDownFrame(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI2(m_downFrame));
    return base::S_OK;
}

base::HRESULT KavroButton::PutDownFrame(com::DispatchCall& call) {
    return PutDownFrameValue(call.Value().AsI2());
}

base::HRESULT KavroButton::PutDownFrameValue(int16_t frame) {
    com::PutCheck check = CheckPutRange(frame >= 0 && frame < MaxFrames(), com::RangeRule::RunModeOnly,
                                        [&] { return Report(imaging::ErrInvalidFrame); });
    if (!check.apply)
        return check.result;
    m_downFrame = frame;
    m_face.SetDownEntry(frame + 1);
    NotifyBackdrop(TalkRepaint);
    return base::S_OK;
}

int KavroButton::StoreFrameInFace(imaging::PackedDib* frame, int32_t frameIndex) {
    bool visibleChanged = false;
    return m_face.StoreFrame(frame, frameIndex, visibleChanged);
}

bool KavroButton::VisiblePictureSize(int32_t& width, int32_t& height) const {
    m_face.EntrySize(m_face.UpEntry(), width, height);
    return width != 0 && height != 0;
}

int KavroButton::StretchFrameToControl(int32_t frameIndex) {
    imaging::SurfaceSet& set = m_face.Surfaces();
    if (set.SelectSurface(frameIndex + 1) != 0 || !set.Entry(frameIndex + 1))
        return imaging::ErrIndexOutOfRange;
    int code = imaging::ResizeSurface(set, ControlRect().width, ControlRect().height);
    // The resampled picture may be the up one: its size is measured again.
    m_face.SetUpEntry(m_face.UpEntry());
    return code;
}

// ---- Look ----

#define KAVRO_BUTTON_FLAG(Name, member, effect)                                                              \
    base::HRESULT KavroButton::Get##Name(com::DispatchCall& call) {                                          \
        call.SetResult(com::Variant::FromBoolValue(member));                                                 \
        return base::S_OK;                                                                                   \
    }                                                                                                        \
    base::HRESULT KavroButton::Put##Name(com::DispatchCall& call) {                                          \
        member = call.Value().AsBoolValue();                                                                 \
        effect;                                                                                              \
        return base::S_OK;                                                                                   \
    }

KAVRO_BUTTON_FLAG(HiLite, m_hiLite, m_face.SetHiLite(m_hiLite != 0))
KAVRO_BUTTON_FLAG(LatchButton, m_latchButton, m_face.SetLatch(m_latchButton != 0))
KAVRO_BUTTON_FLAG(ShadowText, m_shadowText, (m_face.SetShadowText(m_shadowText != 0), Repaint()))
KAVRO_BUTTON_FLAG(ForceHiLite, m_forceHiLite,
                  (m_face.SetForceHiLite(m_forceHiLite != 0), NotifyBackdrop(TalkRepaint)))

#undef KAVRO_BUTTON_FLAG

base::HRESULT KavroButton::GetBackStyle(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(m_backStyle));
    return base::S_OK;
}

base::HRESULT KavroButton::PutBackStyle(com::DispatchCall& call) {
    m_backStyle = call.Value().AsI4();
    m_face.SetBackStyle(m_backStyle);
    NotifyBackdrop(TalkRepaint);
    return base::S_OK;
}

base::HRESULT KavroButton::GetClickStyle(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(m_clickStyle));
    return base::S_OK;
}

base::HRESULT KavroButton::PutClickStyle(com::DispatchCall& call) {
    m_clickStyle = call.Value().AsI4();
    m_face.SetClickStyle(m_clickStyle);
    return base::S_OK;
}

base::HRESULT KavroButton::GetTextColor(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(static_cast<int32_t>(m_textColor)));
    return base::S_OK;
}

base::HRESULT KavroButton::PutTextColor(com::DispatchCall& call) {
    m_textColor = static_cast<uint32_t>(call.Value().AsI4());
    m_face.SetTextColor(Translate(m_textColor));
    Repaint();
    NotifyChanged(kButtonTextColor);
    return base::S_OK;
}

base::HRESULT KavroButton::GetHiLiteColor(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(static_cast<int32_t>(m_hiLiteColor)));
    return base::S_OK;
}

base::HRESULT KavroButton::PutHiLiteColor(com::DispatchCall& call) {
    m_hiLiteColor = static_cast<uint32_t>(call.Value().AsI4());
    m_face.SetHiLiteColor(Translate(m_hiLiteColor));
    NotifyChanged(kButtonHiLiteColor);
    return base::S_OK;
}

base::HRESULT KavroButton::GetHiLiteWidth(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI2(m_hiLiteWidth));
    return base::S_OK;
}

base::HRESULT KavroButton::PutHiLiteWidth(com::DispatchCall& call) {
    int16_t width = call.Value().AsI2();
    com::PutCheck check = CheckPutRange(width >= 0, com::RangeRule::RunModeOnly,
                                        [&] { return Report(imaging::ErrIndexOutOfRange); });
    if (!check.apply)
        return check.result;
    m_hiLiteWidth = width;
    m_face.SetHiLiteWidth(width);
    return base::S_OK;
}

base::HRESULT KavroButton::GetTransparentColor(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(static_cast<int32_t>(m_transparentColor)));
    return base::S_OK;
}

base::HRESULT KavroButton::PutTransparentColor(com::DispatchCall& call) {
    m_transparentColor = static_cast<uint32_t>(call.Value().AsI4());
    m_face.SetKeyColor(Translate(m_transparentColor));
    NotifyBackdrop(TalkRepaint);
    NotifyChanged(kButtonTransparentColor);
    return base::S_OK;
}

// ---- Methods ----

base::HRESULT KavroButton::UnlatchButton(com::DispatchCall&) {
    if (m_face.Unlatch())
        NotifyBackdrop(TalkRepaint);
    return base::S_OK;
}

base::HRESULT KavroButton::Clear(com::DispatchCall&) {
    (void)SetCaptionValue(std::string());
    m_face.ReleaseFrames();
    if (Updates()) {
        RectXYWH rect = ControlRect();
        (void)SendToBackdrop(TalkRepaint, TalkData(&rect));
    }
    RequestRedraw();
    return base::S_OK;
}

base::HRESULT KavroButton::PixelColor(com::DispatchCall& call) {
    int16_t x = call.I2(0);
    int16_t y = call.I2(1);
    imaging::SurfaceSet& set = m_face.Surfaces();
    base::ColorRef colour = 0;
    int code = imaging::ErrBadParameter;
    int32_t entry = m_face.UpEntry();
    if (set.SelectSurface(entry) == 0 && set.Entry(entry) && set.Entry(entry)->header)
        code = imaging::PixelColor(set, x, y, &colour);
    if (code != 0) {
        call.SetArgument(2, com::Variant::FromI4(0));
        return Report(imaging::ErrBadParameter);
    }
    call.SetArgument(2, com::Variant::FromI4(static_cast<int32_t>(colour)));
    return base::S_OK;
}

} // namespace controls
