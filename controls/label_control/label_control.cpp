/*
 * Connects a text label to three parties: the OLE container it sits in, the backdrop it is
 * composed on, and the LabelFace that does the drawing. The control keeps the property values and
 * copies what the face needs into it, then calls Repaint. Backdrop requests arrive through
 * CallControl and go on to the shared child code, while a container without a backdrop gets its
 * drawing through DrawDesignContent. Fitting the control to its caption runs through
 * SetAutoSizeValue, which relies on the caption, font and rectangle already being up to date.
 */
#include "controls/label_control/label_control.h"

#include "controls/drawing/ole_colour.h"
#include "controls/error_reporting/error_catalog.h"
#include "imaging/kavro_error.h"
#include "platform/base/code_page.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/text.h"

namespace controls {
namespace {

// Filled by position, so the order must stay click, double click, down, move, up, enter, leave.
constexpr ChildEventIds kLabelEvents{kLabelEventClick,     kLabelEventDblClick, kLabelEventMouseDown,
                                     kLabelEventMouseMove, kLabelEventMouseUp,  kLabelEventMouseEnter,
                                     kLabelEventMouseLeave};

// Pairs each saved name with the DISPID of a member in DispatchTable. Window and Updates are
// members too but are not listed here, so this table does not save them.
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

// Turns edges into origin and size: left 10, top 20, right 110, bottom 50 gives 10, 20, 100, 30.
RectXYWH ToXYWH(const com::Rect& rect) {
    return RectXYWH{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace

// Built on the first call and shared by all labels. The constructor hands it to the base class, so
// it must outlive every control. The value of propertiesVerb has to match the verb number that
// KavroLabelScript registers.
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

// Base classes are constructed before members, so m_face does not exist yet when it is passed
// here. The base constructor must not call into it.
KavroLabel::KavroLabel(com::Module* module)
    : ChildControl(ControlClassInfo(), m_face, kLabelEvents,
                   ErrorReporter(KavroErrorCatalog(), std::string(kKavroLabelProgId))) {
    if (module)
        m_counted = std::make_unique<com::ModuleObject>(*module);
    // The face's format flags start at 0, which is neither single line nor word wrap, so wrapping
    // is set explicitly. The back colour starts as a system colour index (high bit set) and has to
    // be translated before GDI can draw with it.
    InitAutoSize(0);
    m_face.SetFont(m_fontObject->Font().Handle());
    m_face.SetWordWrap(false);
    m_face.SetBackColor(TranslateOleColour(m_backColor));
}

// Requests outside the list are answered with S_OK and have no effect.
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
    // Font() hands out the description by reference, so it can change without PutFont. The handle
    // is fetched again before each composed paint instead of trusting the last one set.
    if (request == TalkPaint)
        m_face.SetFont(m_fontObject->Font().Handle());
    return ChildCallControl(request, data);
}

// With a backdrop answering in user mode, only the notification goes out, because the label's
// pixels are part of the backdrop's composite.
void KavroLabel::Repaint() {
    bool found = BackdropAnswers();
    if (found)
        NotifyBackdrop(TalkRepaint);
    if (!found || !UserMode())
        RequestRedraw();
}

// The container may refuse the caption change, in which case the text stays, but the face's
// pressed and lit state is dropped either way.
void KavroLabel::ClearContent() {
    (void)SetCaptionValue(std::string());
    m_face.FaceClear();
}

// A newly sited label shows the container's name for it. The class asks for its client site before
// its data is loaded, so a saved Caption loaded afterwards replaces this one. Removing the site
// leaves the caption alone.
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

// A non-null context makes the face draw from 0,0 with its box and without the highlight outline.
void KavroLabel::DrawDesignContent(user::HDC dc, const user::RECT&) {
    m_face.SetFont(m_fontObject->Font().Handle());
    m_face.Paint(dc);
}

// ---- Font ----

base::HRESULT KavroLabel::GetFont(com::DispatchCall& call) {
    call.SetResult(m_fontObject->AsVariant());
    return base::S_OK;
}

// When the source is not accepted, its error is returned and neither the face nor the dirty flag
// is touched. On success the face must get the handle again, since it only borrows it.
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

// A container that vetoes the edit leaves everything unchanged, yet the caller still gets S_OK.
// Both m_caption and the face's text must be set before the fit, because TextExtent tests the
// first for emptiness and measures the second.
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

// Measures on a temporary memory context, so no window is needed. DT_CALCRECT only adjusts the
// rectangle and draws nothing.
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
    // The font goes back out before the context is deleted, as the font object still owns it.
    gdi::SelectObject(dc, previous);
    gdi::DeleteDC(dc);
    // Room for the outline on both sides, or one pixel without a highlight. A single line of 80 by
    // 16 gives 82 by 18, and 84 by 20 with a highlight of width 2.
    int32_t grow = m_hiLite ? m_hiLiteWidth : 1;
    width = rect.right - rect.left + 2 * grow;
    height = rect.bottom - rect.top + 2 * grow;
    return base::S_OK;
}

// Also called with the current value to fit again after the caption, highlight or wrapping
// changes. Resizing needs a non-empty caption and an in-place site, and is skipped when the size
// already matches. The value is stored in every case.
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

// Unlike ClearContent this leaves the face's pointer state alone. The extra Repaint also covers a
// caption change the container refused.
base::HRESULT KavroLabel::Clear(com::DispatchCall&) {
    (void)SetCaptionValue(std::string());
    Repaint();
    return base::S_OK;
}

} // namespace controls
