#include "controls/label_control/label_control.h"

#include "controls/error_reporting/error_catalog.h"
#include "controls/talk/find_backdrop.h"
#include "imaging/kavro_error.h"
#include "platform/base/code_page.h"
#include "platform/gdi/colours.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/text.h"

namespace controls {
namespace {

constexpr ChildEventIds kLabelEvents{kLabelEventClick,     kLabelEventDblClick, kLabelEventMouseDown,
                                     kLabelEventMouseMove, kLabelEventMouseUp,  kLabelEventMouseEnter,
                                     kLabelEventMouseLeave};

constexpr com::PersistEntry kPersisted[] = {
    {"Caption", kLabelCaption},         {"Font", kLabelFont},
    {"Enabled", kLabelEnabled},         {"ZLevel", kLabelZLevel},
    {"TextColor", kLabelTextColor},     {"HiLite", kLabelHiLite},
    {"HiLiteColor", kLabelHiLiteColor}, {"HiLiteWidth", kLabelHiLiteWidth},
    {"HAlign", kLabelHAlign},           {"VAlign", kLabelVAlign},
    {"ShadowText", kLabelShadowText},   {"BackStyle", kLabelBackStyle},
    {"AutoSize", kLabelAutoSize},       {"WordWrap", kLabelWordWrap},
    {"BackColor", kLabelBackColor},
};

const com::Clsid kPages[] = {com::kStockColorPageClsid, com::kStockFontPageClsid, com::kClsidKavroLabelProps};

RectXYWH ToXYWH(const com::Rect& rect) {
    return RectXYWH{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace

const com::ControlClass& KavroLabel::ControlClassInfo() {
    static const com::ControlClass kClass{
        .coclass = &KavroLabelClass(),
        .miscStatus = kKavroLabelMiscStatus,
        .persisted = kPersisted,
        .propertyPages = kPages,
        .windowClassName = "KavroLabelWindow",
        .propertiesVerb = 1,
        .answersPersistStream = true,
    };
    return kClass;
}

KavroLabel::KavroLabel(com::Module* module)
    : ChildControl(ControlClassInfo(), m_face, kLabelEvents,
                   ErrorReporter(KavroErrorCatalog(), std::string(kKavroLabelProgId))) {
    if (module)
        m_counted = std::make_unique<com::ModuleObject>(*module);
    InitAutoSize(0);
    m_face.SetFont(m_fontObject->Font().Handle());
    m_face.SetWordWrap(false);
    m_face.SetBackColor(Translate(m_backColor));
}

base::HRESULT KavroLabel::CallControl(uint32_t request, uintptr_t data) {
    // The label answers the backdrop's own requests only.
    switch (request) {
    case TalkSetSurface:
    case TalkMouseLeft:
    case TalkPaint:
    case TalkUpdates:
    case TalkRestack:
        break;
    default:
        return base::S_OK;
    }
    if (request == TalkPaint)
        m_face.SetFont(m_fontObject->Font().Handle());
    return ChildCallControl(request, data);
}

base::ColorRef KavroLabel::Translate(uint32_t oleColour) const {
    base::ColorRef colour = 0;
    if (gdi::OleTranslateColor(oleColour, gdi::HPALETTE{}, &colour) != base::S_OK)
        return oleColour & 0xFFFFFF;
    return colour;
}

void KavroLabel::Repaint() {
    com::ComPtr<IBackTalk> backdrop;
    bool found = FindBackdrop(Hwnd(), ClientSite(), backdrop) == base::S_OK && backdrop;
    if (found)
        NotifyBackdrop(TalkRepaint);
    if (!found || !UserMode())
        RequestRedraw();
}

void KavroLabel::ClearContent() {
    (void)SetCaptionValue(std::string());
    m_face.FaceClear();
}

void KavroLabel::OnClientSiteChanged(com::IOleClientSite* site) {
    ChildFrame::OnClientSiteChanged(site);
    if (site)
        (void)SetCaptionValue(AmbientDisplayName());
}

void KavroLabel::OnObjectRectsChanged(const com::Rect& previous) {
    // The label's face takes the whole rectangle, size included, before the backdrop hears.
    m_face.SetRect(ToXYWH(PositionRect()));
    ChildFrame::OnObjectRectsChanged(previous);
}

void KavroLabel::DrawDesignContent(user::HDC dc, const user::RECT&) {
    m_face.SetFont(m_fontObject->Font().Handle());
    m_face.Paint(dc);
}

// ---- Font ----

base::HRESULT KavroLabel::GetFont(com::DispatchCall& call) {
    call.SetResult(m_fontObject->AsVariant());
    return base::S_OK;
}

base::HRESULT KavroLabel::PutFont(com::DispatchCall& call) {
    // The given font is copied: the control keeps its own object.
    if (base::HRESULT taken = m_fontObject->TakeFrom(call.Value()); taken != base::S_OK)
        return taken;
    m_face.SetFont(m_fontObject->Font().Handle());
    SetDirty(true);
    NotifyChanged(kLabelFont);
    Repaint();
    return base::S_OK;
}

// ---- Caption and its fit ----

base::HRESULT KavroLabel::GetCaption(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromString(m_caption));
    return base::S_OK;
}

base::HRESULT KavroLabel::PutCaption(com::DispatchCall& call) {
    return SetCaptionValue(call.Value().AsString());
}

base::HRESULT KavroLabel::SetCaptionValue(const std::string& caption) {
    if (RequestEdit(kLabelCaption) == base::S_FALSE)
        return base::S_OK;
    m_caption = caption;
    m_face.SetText(base::Windows1252FromUtf8(caption));
    SetAutoSizeValue(m_autoSize);
    SetDirty(true);
    NotifyChanged(kLabelCaption);
    Repaint();
    return base::S_OK;
}

base::HRESULT KavroLabel::TextExtent(int32_t& width, int32_t& height) {
    width = height = 0;
    if (m_caption.empty())
        return base::S_FALSE;
    gdi::HDC dc = gdi::CreateCompatibleDC(gdi::HDC{});
    if (!dc)
        return base::E_FAIL;
    gdi::HFONT previous = gdi::SelectObject(dc, m_fontObject->Font().Handle());
    RectXYWH position = ToXYWH(PositionRect());
    gdi::Rect rect{position.left, position.top, position.left + position.width,
                   position.top + position.height};
    uint32_t format = gdi::DT_CALCRECT | (m_wordWrap ? gdi::DT_WORDBREAK : gdi::DT_SINGLELINE);
    (void)gdi::DrawText(dc, m_face.Text(), &rect, format);
    gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    int32_t grow = m_hiLite ? m_hiLiteWidth : 1;
    width = rect.right - rect.left + 2 * grow;
    height = rect.bottom - rect.top + 2 * grow;
    return base::S_OK;
}

void KavroLabel::SetAutoSizeValue(int16_t value) {
    int32_t width = 0;
    int32_t height = 0;
    if (value && TextExtent(width, height) == base::S_OK && InPlaceSite()) {
        RectXYWH position = ToXYWH(PositionRect());
        if (position.width != width || position.height != height) {
            // The flag is set aside so that the new extent is taken.
            SetAutoSize(false);
            (void)SetControlSize(width, height);
        }
    }
    m_autoSize = value;
    SetAutoSize(value != 0);
}

base::HRESULT KavroLabel::GetLabelAutoSize(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromBoolValue(m_autoSize));
    return base::S_OK;
}

base::HRESULT KavroLabel::PutLabelAutoSize(com::DispatchCall& call) {
    SetAutoSizeValue(call.Value().AsBoolValue());
    return base::S_OK;
}

base::HRESULT KavroLabel::GetWordWrap(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromBoolValue(m_wordWrap));
    return base::S_OK;
}

base::HRESULT KavroLabel::PutWordWrap(com::DispatchCall& call) {
    m_wordWrap = call.Value().AsBoolValue();
    m_face.SetWordWrap(m_wordWrap != 0);
    SetAutoSizeValue(m_autoSize);
    return base::S_OK;
}

// ---- Look ----

base::HRESULT KavroLabel::GetTextColor(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(static_cast<int32_t>(m_textColor)));
    return base::S_OK;
}

base::HRESULT KavroLabel::PutTextColor(com::DispatchCall& call) {
    m_textColor = static_cast<uint32_t>(call.Value().AsI4());
    m_face.SetTextColor(Translate(m_textColor));
    Repaint();
    NotifyChanged(kLabelTextColor);
    return base::S_OK;
}

base::HRESULT KavroLabel::GetHiLite(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromBoolValue(m_hiLite));
    return base::S_OK;
}

base::HRESULT KavroLabel::PutHiLite(com::DispatchCall& call) {
    m_hiLite = call.Value().AsBoolValue();
    m_face.SetHiLite(m_hiLite != 0);
    SetAutoSizeValue(m_autoSize);
    return base::S_OK;
}

base::HRESULT KavroLabel::GetHiLiteColor(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(static_cast<int32_t>(m_hiLiteColor)));
    return base::S_OK;
}

base::HRESULT KavroLabel::PutHiLiteColor(com::DispatchCall& call) {
    m_hiLiteColor = static_cast<uint32_t>(call.Value().AsI4());
    m_face.SetHiLiteColor(Translate(m_hiLiteColor));
    NotifyChanged(kLabelHiLiteColor);
    return base::S_OK;
}

base::HRESULT KavroLabel::GetHiLiteWidth(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI2(m_hiLiteWidth));
    return base::S_OK;
}

base::HRESULT KavroLabel::PutHiLiteWidth(com::DispatchCall& call) {
    int16_t width = call.Value().AsI2();
    com::PutCheck check = CheckPutRange(width >= 0, com::RangeRule::RunModeOnly,
                                        [&] { return Report(imaging::ErrIndexOutOfRange); });
    if (!check.apply)
        return check.result;
    m_hiLiteWidth = width;
    m_face.SetHiLiteWidth(width);
    SetAutoSizeValue(m_autoSize);
    return base::S_OK;
}

#define KAVRO_LABEL_VALUE(Name, member, Kind, read)                                                          \
    base::HRESULT KavroLabel::Get##Name(com::DispatchCall& call) {                                           \
        call.SetResult(com::Variant::From##Kind(member));                                                    \
        return base::S_OK;                                                                                   \
    }                                                                                                        \
    base::HRESULT KavroLabel::Put##Name(com::DispatchCall& call) {                                           \
        member = call.Value().read();                                                                        \
        m_face.Set##Name(member);                                                                            \
        Repaint();                                                                                           \
        return base::S_OK;                                                                                   \
    }

// Stored without a check: out-of-range values act as left, top and transparent.
KAVRO_LABEL_VALUE(HAlign, m_hAlign, I4, AsI4)
KAVRO_LABEL_VALUE(VAlign, m_vAlign, I4, AsI4)
KAVRO_LABEL_VALUE(BackStyle, m_backStyle, I4, AsI4)
KAVRO_LABEL_VALUE(ShadowText, m_shadowText, BoolValue, AsBoolValue)

#undef KAVRO_LABEL_VALUE

base::HRESULT KavroLabel::GetBackColor(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(static_cast<int32_t>(m_backColor)));
    return base::S_OK;
}

base::HRESULT KavroLabel::PutBackColor(com::DispatchCall& call) {
    m_backColor = static_cast<uint32_t>(call.Value().AsI4());
    m_face.SetBackColor(Translate(m_backColor));
    Repaint();
    return base::S_OK;
}

base::HRESULT KavroLabel::Clear(com::DispatchCall&) {
    (void)SetCaptionValue(std::string());
    Repaint();
    return base::S_OK;
}

} // namespace controls
