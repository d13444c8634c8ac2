// The text control's life, the step every put ends with, the engine updates of the stored values
// and the appearance and layout members with behaviour of their own.

#include "hypertext/control/kavro_text.h"

#include "controls/drawing/ole_colour.h"
#include "hypertext/control/kavro_text_errors.h"
#include "hypertext/engine/twips.h"
#include "imaging/kavro_error.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window.h"

#include <algorithm>
#include <new>

namespace hypertext {
namespace {

// Turns a failed engine start into an exception, since the constructor calls this from its
// initialiser list and has no result to return.
std::unique_ptr<TextEngine> MakeEngine() {
    base::Result<std::unique_ptr<TextEngine>> engine = TextEngine::InitTextEngine();
    if (!engine)
        throw std::bad_alloc();
    return std::move(engine).Value();
}

// Stored colours are OLE colours, which may name a system colour instead of an RGB value, as the
// default background 0x8000000F does. The translation goes to the engine alone, so a get still
// answers what was put.
base::ColorRef Colour(int32_t oleColour) {
    return controls::TranslateOleColour(static_cast<uint32_t>(oleColour));
}

// A twip is 1/1440 inch, so the default margin of 360 twips is 24 pixels at 96 dpi. Horizontal and
// vertical lengths are converted separately because the two resolutions may differ.
int32_t PixelsX(int32_t twips) {
    return TwipsToPixelsX(gdi::HDC(), twips);
}

int32_t PixelsY(int32_t twips) {
    return TwipsToPixelsY(gdi::HDC(), twips);
}

// Serves until ApplyAllToEngine, at the end of the constructor, replaces it with the stored right
// margin.
constexpr int32_t kLeastWidthTwips = 360;
constexpr int16_t kMinFontScale = 20;
constexpr int16_t kMaxFontScale = 500;

} // namespace

// Members are built in the order the class declares them, and the view takes a reference to the
// engine, so m_engine must stay declared before m_view.
CKavroText::CKavroText(com::Module* module)
    : Control(ControlClassInfo()), m_counted(module ? std::make_unique<com::ModuleObject>(*module) : nullptr),
      m_errors(KavroTextErrorCatalog(), std::string(kKavroTextProgId)), m_engine(MakeEngine()),
      m_view(*m_engine, *this, user::GetSystemMetrics(user::SM_CXHTHUMB), PixelsX(kLeastWidthTwips)),
      m_loads(*this), m_printer(&DefaultPrinterAccess()), m_font(com::MakeObject<com::StockFont>()) {
    m_font->Font().SetPointSize(12);
    // Comes last because it reads the stored values and writes to the engine, view and load slots,
    // which must exist by then.
    ApplyAllToEngine();
}

CKavroText::~CKavroText() {
    // Loads still running would report into a control that is gone.
    m_loads.AbortAll();
    // The backdrop keeps this control's pointer without a count, so it must be told to let go
    // while the object still exists; otherwise it would hold a dangling pointer.
    if (m_self && m_backdrop) {
        // Nothing is left to tell when the backdrop refuses: the control is going either way.
        (void)m_backdrop->CallControl(controls::TalkDetach, controls::TalkData(m_self));
    }
    m_self = nullptr;
    m_backdrop = nullptr;
}

// The caller has to store the value first: apply gets no argument and reads the member. In run
// mode the step neither marks the control dirty nor announces the change.
void CKavroText::Stored(com::DispId dispid, void (CKavroText::*apply)()) {
    if (RunMode()) {
        (this->*apply)();
        return;
    }
    SetDirty(true);
    NotifyChanged(dispid);
}

// Sets the values directly, or through those Apply methods that do not repaint, because it also
// runs in the constructor. A new stored value that the engine uses needs a line here as well as in
// its own Apply method, or the change to run mode will miss it.
void CKavroText::ApplyAllToEngine() {
    EngineSettings& settings = m_engine->Settings();
    m_engine->SetBackColor(Colour(m_backColor));
    settings.textColor = Colour(m_textColor);
    settings.backStyle = m_backStyle;
    m_engine->SetFramesBackStyle(m_framesBackStyle);
    m_engine->SetTransparentColor(Colour(m_transparentColor));
    settings.shadowText = m_shadowText != 0;
    settings.shadowColor = Colour(m_shadowColor);
    settings.shadowDepth = m_shadowDepth;
    settings.useShadowColor = m_useShadowColor != 0;
    settings.useAltColorTable = m_useAltColorTable != 0;
    for (size_t i = 0; i < m_altTextColors.size(); ++i)
        settings.altTextColors[i] = Colour(m_altTextColors[i]);
    settings.margins =
        Margins{PixelsX(m_leftMargin), PixelsX(m_rightMargin), PixelsY(m_topMargin), PixelsY(m_bottomMargin)};
    m_view.SetLeastWidth(PixelsX(m_rightMargin));
    ApplyPrintMargins();
    ApplyImageInset();
    settings.linkBevel = BevelWidths{PixelsY(m_linkBevelWidth), PixelsX(m_linkBevelWidth),
                                     PixelsX(m_linkBevelWidth), PixelsY(m_linkBevelWidth)};
    settings.fontScale = m_fontScale;
    ApplyLayoutSwitches();
    // The setter is called only when the value differs. Unlike ApplyShowHiddenText, nothing here
    // updates the scroll bar, fires the event or repaints.
    if (m_engine->ShowHiddenText() != (m_showHiddenText != 0))
        m_engine->SetShowHiddenText(m_showHiddenText != 0);
    if (m_engine->ShowFrames() != (m_showFrames != 0))
        m_engine->SetShowFrames(m_showFrames != 0);
    ApplyInteractiveMode();
    for (int32_t type = 0; type < kLinkTypeCount; ++type)
        ApplyLinkStyle(type);
    ApplyUseBundleOptions();
    m_view.SetUpdates(m_updates != 0);
    // A negative count, which design mode can store because puts check their range in run mode
    // only, is taken as 0. The load slots follow the engine's count once the engine has accepted
    // the new size.
    if (m_engine->MaxFrames() != m_maxFrames && m_engine->SetFrameSlots(std::max<int16_t>(m_maxFrames, 0)))
        m_loads.SetFrameSlotCount(m_engine->MaxFrames());
}

// ---- Engine updates of the stored values ----

void CKavroText::ApplyBackColor() {
    m_engine->SetBackColor(Colour(m_backColor));
    Repaint();
}

void CKavroText::ApplyTextColor() {
    m_engine->Settings().textColor = Colour(m_textColor);
    Repaint();
}

void CKavroText::ApplyBackStyle() {
    m_engine->Settings().backStyle = m_backStyle;
    // The drawing surface takes the style with its key colour.
    m_engine->SetBackColor(m_engine->BackColor());
    Repaint();
}

void CKavroText::ApplyFramesBackStyle() {
    m_engine->SetFramesBackStyle(m_framesBackStyle);
    Repaint();
}

void CKavroText::ApplyTransparentColor() {
    m_engine->SetTransparentColor(Colour(m_transparentColor));
    Repaint();
}

void CKavroText::ApplyShadow() {
    EngineSettings& settings = m_engine->Settings();
    settings.shadowText = m_shadowText != 0;
    settings.shadowColor = Colour(m_shadowColor);
    settings.shadowDepth = m_shadowDepth;
    Repaint();
}

void CKavroText::ApplyUseShadowColor() {
    m_engine->Settings().useShadowColor = m_useShadowColor != 0;
    // The switch affects shadowed text alone, so without shadows there is nothing to repaint.
    if (m_shadowText)
        Repaint();
}

void CKavroText::ApplyAltColors() {
    EngineSettings& settings = m_engine->Settings();
    settings.useAltColorTable = m_useAltColorTable != 0;
    for (size_t i = 0; i < m_altTextColors.size(); ++i)
        settings.altTextColors[i] = Colour(m_altTextColors[i]);
    if (m_engine->Formatted())
        Repaint();
}

void CKavroText::ApplyScrollbar() {
    // The view decides about the bar from its copies of the control's state, so these are
    // refreshed first.
    SyncedView().SetScrollbar(m_scrollbar != 0);
}

// Only hands the engine the new margins; text already laid out is not reformatted or repainted
// here.
void CKavroText::ApplyMargins() {
    m_engine->Settings().margins =
        Margins{PixelsX(m_leftMargin), PixelsX(m_rightMargin), PixelsY(m_topMargin), PixelsY(m_bottomMargin)};
}

void CKavroText::ApplyRightMargin() {
    ApplyMargins();
    // The right margin is also the least width beside which the scroll bar shows.
    SyncedView().SetLeastWidth(PixelsX(m_rightMargin));
}

void CKavroText::ApplyPrintMargins() {
    m_engine->Settings().printMargins = Margins{PixelsX(m_printLeftMargin), PixelsX(m_printRightMargin),
                                                PixelsY(m_printTopMargin), PixelsY(m_printBottomMargin)};
}

void CKavroText::ApplyImageInset() {
    m_engine->Settings().imageInset = PixelsY(m_imageInset);
}

void CKavroText::ApplyLinkBevelWidth() {
    m_engine->Settings().linkBevel = BevelWidths{PixelsY(m_linkBevelWidth), PixelsX(m_linkBevelWidth),
                                                 PixelsX(m_linkBevelWidth), PixelsY(m_linkBevelWidth)};
    Repaint();
}

void CKavroText::ApplyLayoutSwitches() {
    EngineSettings& settings = m_engine->Settings();
    settings.honorLeadingSpaces = m_honorLeadingSpaces != 0;
    settings.shrinkFrames = m_shrinkFrames != 0;
    settings.stretchBackdrop = m_stretchBackdrop != 0;
}

// The flag can change which lines exist, so for formatted text the scroll bar is brought up to
// date first, then the container hears the new line count, and then the repaint is requested.
// Without formatted text the flag alone is set.
void CKavroText::ApplyShowHiddenText() {
    m_engine->SetShowHiddenText(m_showHiddenText != 0);
    if (!m_engine->Formatted())
        return;
    SyncedView().UpdateScrollBar();
    FireFormatted();
    Repaint();
}

void CKavroText::ApplyShowFrames() {
    m_engine->SetShowFrames(m_showFrames != 0);
    Repaint();
}

void CKavroText::ApplyInteractiveMode() {
    m_engine->Settings().interactiveMode = static_cast<InteractiveMode>(m_interactiveMode);
}

// linkType indexes both the stored and the engine's styles, so it must lie from 0 to
// kLinkTypeCount - 1. There is no repaint here, which lets ApplyAllToEngine call it in a loop.
void CKavroText::ApplyLinkStyle(int32_t linkType) {
    const StoredLinkStyle& stored = m_linkStyles[static_cast<size_t>(linkType)];
    LinkStyle& style = m_engine->Settings().linkStyles[static_cast<size_t>(linkType)];
    style.light = Colour(stored.light);
    style.fill = Colour(stored.fill);
    style.shadow = Colour(stored.shadow);
    style.displayType = stored.displayType;
    style.active = stored.active != 0;
}

void CKavroText::ApplyUseBundleOptions() {
    m_engine->Settings().useBundleOptions = m_useBundleOptions != 0;
}

// The stacking level goes to the backdrop as a child state message, not to the engine.
void CKavroText::ApplyZLevel() {
    SendChildState(controls::TalkSetZLevel);
}

// ---- Repainting ----

TextView& CKavroText::SyncedView() {
    // The view holds copies of this state, and nothing here pushes a change of m_rect or of the
    // backdrop to it when it happens. Code that depends on them should reach the view through this
    // method rather than m_view.
    m_view.SetRunMode(RunMode());
    m_view.SetUpdates(m_updates != 0);
    m_view.SetOnBackdrop(OnBackdrop());
    m_view.SetControlRect(m_rect);
    return m_view;
}

void CKavroText::Repaint(RefreshEngine refresh) {
    // Design mode has no engine picture to refresh; a member that must show there asks for a
    // redraw itself, as PutFont does.
    if (!RunMode())
        return;
    SyncedView().RequestRepaint(refresh);
}

void CKavroText::FireFormatted() {
    const TextLayout& layout = m_engine->Layout();
    // An unformatted layout reports 0 lines, while the character count is given either way.
    com::Variant arguments[] = {com::Variant::FromI4(layout.formatted ? layout.LineCount() : 0),
                                com::Variant::FromI4(m_engine->Content().TextLength())};
    FireEvent(kTextEventFormatted, arguments);
}

// ---- Appearance and layout members ----

base::HRESULT CKavroText::GetFont(com::DispatchCall& call) {
    call.SetResult(m_font->AsVariant());
    return base::S_OK;
}

base::HRESULT CKavroText::PutFont(com::DispatchCall& call) {
    // The given font is copied: the control keeps its own object.
    if (base::HRESULT taken = m_font->TakeFrom(call.Value()); taken != base::S_OK)
        return taken;
    // Unlike the puts that end in Stored, this one marks the control dirty and announces the
    // change in both modes. The redraw is for design mode; in run mode the document on show is not
    // repainted.
    SetDirty(true);
    NotifyChanged(kTextFont);
    if (!RunMode())
        RequestRedraw();
    return base::S_OK;
}

base::HRESULT CKavroText::GetWindowHandle(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(static_cast<int32_t>(Hwnd())));
    return base::S_OK;
}

base::HRESULT CKavroText::GetReadyState(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(m_loads.ReadyState()));
    return base::S_OK;
}

base::HRESULT CKavroText::GetAltTextColor(com::DispatchCall& call) {
    int16_t index = call.I2(0);
    if (index < 0 || index >= static_cast<int16_t>(m_altTextColors.size()))
        return Report(kErrInvalidIndex);
    call.SetResult(com::Variant::FromI4(m_altTextColors[static_cast<size_t>(index)]));
    return base::S_OK;
}

base::HRESULT CKavroText::PutAltTextColor(com::DispatchCall& call) {
    int16_t index = call.I2(0);
    bool inRange = index >= 0 && index < static_cast<int16_t>(m_altTextColors.size());
    com::PutCheck check =
        CheckPutRange(inRange, com::RangeRule::RunModeOnly, [&] { return Report(kErrInvalidIndex); });
    if (!check.apply)
        return check.result;
    m_altTextColors[static_cast<size_t>(index)] = call.Value().AsI4();
    if (!RunMode()) {
        SetDirty(true);
        NotifyChanged(kTextAltTextColor);
        return base::S_OK;
    }
    m_engine->Settings().altTextColors[static_cast<size_t>(index)] =
        Colour(m_altTextColors[static_cast<size_t>(index)]);
    // A changed entry can show only while the table is in use and there is formatted text.
    if (m_useAltColorTable && m_engine->Formatted())
        Repaint();
    return base::S_OK;
}

base::HRESULT CKavroText::InitAltColorTable(com::DispatchCall&) {
    // The stored table gets the untranslated text colour, so gets answer the OLE value; the engine
    // resets its own working table separately. Nothing is repainted here.
    m_altTextColors.fill(m_textColor);
    if (RunMode())
        m_engine->InitAltColorTable();
    return base::S_OK;
}

base::HRESULT CKavroText::GetUpdates(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromBoolValue(m_updates));
    return base::S_OK;
}

base::HRESULT CKavroText::PutUpdates(com::DispatchCall& call) {
    int16_t value = call.Value().AsBoolValue();
    // Worked out before m_updates is overwritten: -1 over 0 counts as turning on, -1 over -1 does
    // not. Turning on repaints, to show what was held back while updates were off.
    bool turnedOn = value && !m_updates;
    m_updates = value;
    m_view.SetUpdates(value != 0);
    if (!RunMode()) {
        SetDirty(true);
        NotifyChanged(kTextUpdates);
    } else if (turnedOn) {
        Repaint();
    }
    return base::S_OK;
}

base::HRESULT CKavroText::GetScrollbarWidth(com::DispatchCall& call) {
    int32_t pixels = m_view.ScrollbarWidth();
    int32_t dpi = DeviceDpiX(gdi::HDC());
    // Pixels back to twips: 17 pixels at 96 dpi give 17 * 1440 / 96 = 255. A resolution of 0
    // answers 0 instead of dividing by it.
    call.SetResult(com::Variant::FromI2(static_cast<int16_t>(dpi > 0 ? pixels * kTwipsPerInch / dpi : 0)));
    return base::S_OK;
}

base::HRESULT CKavroText::PutMaxFrames(com::DispatchCall& call) {
    int16_t count = call.Value().AsI2();
    com::PutCheck check =
        CheckPutRange(count >= 0, com::RangeRule::RunModeOnly, [&] { return Report(kErrInvalidIndex); });
    if (!check.apply)
        return check.result;
    // Design mode only records the count; the slots are made when ApplyAllToEngine runs on the
    // change to run mode.
    if (!RunMode()) {
        m_maxFrames = count;
        SetDirty(true);
        NotifyChanged(kTextMaxFrames);
        return base::S_OK;
    }
    // Loads in the slots that go are aborted before the slots are.
    m_loads.SetFrameSlotCount(count);
    if (base::Result<void> resized = m_engine->SetFrameSlots(count); !resized) {
        // The engine refused, so the load slots go back to the count it really has. m_maxFrames is
        // not yet touched and still answers the old value.
        m_loads.SetFrameSlotCount(m_engine->MaxFrames());
        return Report(resized.Error());
    }
    m_maxFrames = count;
    // Must follow the store above, because the clamp compares with m_maxFrames.
    SetCurrentFrameClamped();
    return base::S_OK;
}

void CKavroText::SetCurrentFrameClamped() {
    // As the image control does: a current frame past the table moves to its last slot.
    if (m_currentFrame >= m_maxFrames)
        m_currentFrame = static_cast<int16_t>(std::max(m_maxFrames - 1, 0));
}

base::HRESULT CKavroText::GetTabPosition(com::DispatchCall& call) {
    // The stops live in the engine with no stored copy in the control. The index is clamped so
    // that the read stays inside the table whatever m_tabsIndex holds.
    call.SetResult(com::Variant::FromI2(m_engine->TabStopsTwips()[static_cast<size_t>(
        std::clamp<int16_t>(m_tabsIndex, 0, kTabStopCount - 1))]));
    return base::S_OK;
}

base::HRESULT CKavroText::PutTabPosition(com::DispatchCall& call) {
    // The stop is kept in the engine in both modes: plain-text documents loaded afterwards take it.
    m_engine->SetTabStop(m_tabsIndex, call.Value().AsI2());
    if (!RunMode()) {
        SetDirty(true);
        NotifyChanged(kTextTabPosition);
    }
    return base::S_OK;
}

base::HRESULT CKavroText::PutFontScale(com::DispatchCall& call) {
    int16_t scale = call.Value().AsI2();
    // Both limits are allowed: in run mode 20 and 500 pass, while 19 and 501 are reported.
    com::PutCheck check =
        CheckPutRange(scale >= kMinFontScale && scale <= kMaxFontScale, com::RangeRule::RunModeOnly,
                      [&] { return Report(kErrInvalidFontScale); });
    if (!check.apply)
        return check.result;
    m_fontScale = scale;
    if (!RunMode()) {
        SetDirty(true);
        NotifyChanged(kTextFontScale);
        return base::S_OK;
    }
    m_engine->Settings().fontScale = scale;
    // With updates off or no formatted text the engine still has the new scale, but no
    // reformatting is done and no event is fired here.
    if (!m_updates || !m_engine->Formatted())
        return base::S_OK;
    int32_t topCharacter = m_engine->LineFirstCharacter(m_engine->Layout().topLine);
    m_engine->ReformatText();
    FireFormatted();
    // A negative character means there was no top line to return to, so a plain repaint is
    // requested instead.
    if (topCharacter >= 0 && m_engine->Formatted())
        SyncedView().SetTopIndex(topCharacter);
    else
        Repaint();
    return base::S_OK;
}

} // namespace hypertext
