// The text control's link members: the styles of the current LinkType, adding, walking, removing
// and highlighting links. Any change of the link list ends a GetFirstLink / GetNextLink walk.

#include "hypertext/control/kavro_text.h"

#include "controls/drawing/ole_colour.h"
#include "controls/drawing/shade_colour.h"
#include "hypertext/control/kavro_text_errors.h"
#include "hypertext/links/marking.h"

namespace hypertext {
namespace {

// Each link type from 0 to 255 has a stored style in m_linkStyles, and the property members read
// and write the entry that m_linkType selects, so LinkType has to be set before the colours. The
// style puts end in LinkStyleChanged, which in run mode hands the style to the engine and
// repaints, and otherwise marks the control dirty. The list members work on the engine's links and
// call EndLinkSequence once the list has changed. GetFirstLink and GetNextLink leave the link they
// reach in m_found, where the GetFound members read it.
constexpr int16_t kLastLinkType = kLinkTypeCount - 1;
// The types AddLink takes: the application's, not the marks (0) nor 255.
constexpr int16_t kFirstAddedLinkType = 1;
// Types 0 and 255 can still be styled and deleted, since PutLinkType, SetLinkActive and
// DeleteLinks test against the whole table.
constexpr int16_t kLastAddedLinkType = 254;
// Steps for ShadeColor, used when the bevels follow the fill: the positive one gives the light
// edge, the negative one the shadow edge.
constexpr int32_t kLightShade = 40;
constexpr int32_t kShadowShade = -60;

} // namespace

// Returns a reference, so a put through it changes the table itself. The index is not tested here
// and relies on PutLinkType storing nothing outside 0 to 255.
StoredLinkStyle& CKavroText::CurrentLinkStyle() {
    return m_linkStyles[static_cast<size_t>(m_linkType)];
}

// The dispid matters outside run mode alone, where the container is told which property changed.
// In run mode the style of the current type goes straight to the engine.
void CKavroText::LinkStyleChanged(com::DispId dispid) {
    if (!RunMode()) {
        SetDirty(true);
        NotifyChanged(dispid);
        return;
    }
    ApplyLinkStyle(m_linkType);
    Repaint();
}

base::HRESULT CKavroText::PutLinkType(com::DispatchCall& call) {
    int16_t type = call.Value().AsI2();
    // A type outside the table is ignored.
    if (type < 0 || type > kLastLinkType)
        return base::S_FALSE;
    // A refused type such as 300 never reaches this line, so the type chosen before stays current
    // and later colour puts still go to it.
    m_linkType = type;
    return base::S_OK;
}

base::HRESULT CKavroText::GetLinkLightColor(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(CurrentLinkStyle().light));
    return base::S_OK;
}

base::HRESULT CKavroText::PutLinkLightColor(com::DispatchCall& call) {
    CurrentLinkStyle().light = call.Value().AsI4();
    LinkStyleChanged(kTextLinkLightColor);
    return base::S_OK;
}

base::HRESULT CKavroText::GetLinkShadowColor(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(CurrentLinkStyle().shadow));
    return base::S_OK;
}

base::HRESULT CKavroText::PutLinkShadowColor(com::DispatchCall& call) {
    CurrentLinkStyle().shadow = call.Value().AsI4();
    LinkStyleChanged(kTextLinkShadowColor);
    return base::S_OK;
}

base::HRESULT CKavroText::GetLinkFillColor(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI4(CurrentLinkStyle().fill));
    return base::S_OK;
}

// With m_autoShadeLinkBevels set, a fill put also overwrites the light and shadow colours, so edge
// colours of one's own have to be put after the fill.
base::HRESULT CKavroText::PutLinkFillColor(com::DispatchCall& call) {
    StoredLinkStyle& style = CurrentLinkStyle();
    style.fill = call.Value().AsI4();
    if (m_autoShadeLinkBevels) {
        // The shades are of the colour the fill shows: a system colour is translated first.
        base::ColorRef fill = controls::TranslateOleColour(static_cast<uint32_t>(style.fill));
        style.light = static_cast<int32_t>(controls::ShadeColor(fill, kLightShade));
        style.shadow = static_cast<int32_t>(controls::ShadeColor(fill, kShadowShade));
    }
    // Called after the shades are stored, so that a single ApplyLinkStyle takes all three colours
    // to the engine.
    LinkStyleChanged(kTextLinkFillColor);
    return base::S_OK;
}

base::HRESULT CKavroText::GetLinkDisplayType(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromI2(CurrentLinkStyle().displayType));
    return base::S_OK;
}

base::HRESULT CKavroText::PutLinkDisplayType(com::DispatchCall& call) {
    int16_t type = call.Value().AsI2();
    // Other values are ignored.
    if (type < kLinkNotDrawn || type > kLinkUnderline)
        return base::S_FALSE;
    CurrentLinkStyle().displayType = type;
    LinkStyleChanged(kTextLinkDisplayType);
    return base::S_OK;
}

base::HRESULT CKavroText::GetLinkActive(com::DispatchCall& call) {
    call.SetResult(com::Variant::FromBool(CurrentLinkStyle().active != 0));
    return base::S_OK;
}

base::HRESULT CKavroText::PutLinkActive(com::DispatchCall& call) {
    CurrentLinkStyle().active = call.Value().AsBoolValue();
    LinkStyleChanged(kTextLinkActive);
    return base::S_OK;
}

// Takes the type as an argument and leaves m_linkType alone. A type outside 0 to 255 is reported
// as an error here, where PutLinkType ignores it.
base::HRESULT CKavroText::SetLinkActive(com::DispatchCall& call) {
    int16_t type = call.I2(0);
    if (type < 0 || type > kLastLinkType)
        return Report(kErrInvalidLinkType);
    m_linkStyles[static_cast<size_t>(type)].active = call.Argument(1).AsBoolValue();
    ApplyLinkStyle(type);
    Repaint();
    return base::S_OK;
}

base::HRESULT CKavroText::AddLink(com::DispatchCall& call) {
    int32_t start = call.I4(0);
    int32_t end = call.I4(1);
    int16_t type = call.I2(2);
    int32_t userId = call.I4(3);
    if (type < kFirstAddedLinkType || type > kLastAddedLinkType)
        return Report(kErrInvalidLinkType);
    base::Result<bool> inserted = m_engine->Links().InsertLink(start, end, userId, type);
    if (!inserted)
        return Report(inserted.Error());
    // Reached only after a successful insert: a refused AddLink leaves a running walk as it was.
    EndLinkSequence();
    // The redraw is skipped when the new link could not show. Formatted() has to be tested before
    // LineOfCharacter, which looks the character up in the laid-out lines.
    if (m_updates && m_engine->Formatted() && m_engine->Settings().IsActiveType(type) &&
        (LineVisible(LineOfCharacter(start)) || LineVisible(LineOfCharacter(end))))
        Repaint(RefreshEngine::Yes);
    return base::S_OK;
}

// m_found is shared with FindText, FindUserID and PutCurrentIndex, so a step of the walk replaces
// their last result and they replace its.
void CKavroText::SetFoundLink(const LinkRecord& link) {
    m_found = FoundValues{link.startIndex, link.endIndex, link.userId, link.linkType};
}

base::HRESULT CKavroText::GetFirstLink(com::DispatchCall& call) {
    // Cleared first, so an empty list does not leave the values of an earlier search to be read.
    m_found = FoundValues{};
    std::optional<LinkRecord> first = m_engine->Links().FirstLink();
    if (first)
        SetFoundLink(*first);
    call.SetResult(com::Variant::FromBool(first.has_value()));
    return base::S_OK;
}

base::HRESULT CKavroText::GetNextLink(com::DispatchCall& call) {
    m_found = FoundValues{};
    LinkList& links = m_engine->Links();
    // m_found is already cleared when this error is returned, so the Found values do not keep the
    // previous link.
    if (!links.IterationStarted())
        return Report(kErrNextLinkWithoutFirst);
    std::optional<LinkRecord> next = links.NextLink();
    if (next)
        SetFoundLink(*next);
    call.SetResult(com::Variant::FromBool(next.has_value()));
    return base::S_OK;
}

base::HRESULT CKavroText::DeleteLinks(com::DispatchCall& call) {
    int16_t type = call.I2(0);
    int32_t userId = call.I4(1);
    // -1 is let through to RemoveLinks besides the table's own 0 to 255. Note that RemoveLinks
    // takes the user ID first, the reverse of the call's order.
    if (type != -1 && (type < 0 || type > kLastLinkType))
        return Report(kErrInvalidArrayIndex);
    if (m_engine->Links().RemoveLinks(userId, type) > 0)
        EndLinkSequence();
    Repaint(RefreshEngine::Yes);
    return base::S_OK;
}

base::HRESULT CKavroText::DeleteLinkRange(com::DispatchCall& call) {
    int32_t start = call.I4(0);
    int32_t end = call.I4(1);
    // A range such as 10 to 5, or one with a negative start, removes nothing and is not an error;
    // the repaint still follows.
    if (start >= 0 && start <= end && m_engine->Links().RemoveLinkRange(start, end) > 0)
        EndLinkSequence();
    Repaint(RefreshEngine::Yes);
    return base::S_OK;
}

base::HRESULT CKavroText::HighlightLine(com::DispatchCall& call) {
    int32_t line = call.I4(0);
    bool exclusive = call.Bool(1);
    if (!m_engine->Formatted() || line < 0 || line >= m_engine->Layout().LineCount())
        return Report(kErrInvalidIndex);
    // Kept to tell whether MarkLine changed the list, since its result is used for the repaint
    // alone.
    int32_t before = m_engine->Links().Count();
    bool shown = MarkLine(*m_engine, line, exclusive);
    // An exclusive call ends the walk whatever the count says: with one record removed and one
    // added, the count is 5 before and 5 after although the list is different.
    if (exclusive || m_engine->Links().Count() != before)
        EndLinkSequence();
    if (shown)
        Repaint();
    return base::S_OK;
}

} // namespace hypertext
