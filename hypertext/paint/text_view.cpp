/*
 * Turns positioning requests and scroll bar messages into a stored anchor, then applies that
 * anchor to the engine's layout. The setters and the scroll handler go through Position, while
 * Scroll moves the layout first and then anchors at the line it reached. PlaceAtAnchor alone reads
 * the anchor back, so a later PaintAtAnchor reproduces the same view. The scroll bar is updated
 * after the layout, because its position is taken from the layout's top line.
 */
#include "hypertext/paint/text_view.h"

#include "hypertext/engine/text_engine.h"
#include "hypertext/layout/line_search.h"
#include "hypertext/paint/background.h"
#include "hypertext/paint/vertical_positions.h"
#include "platform/user/constants.h"

#include <algorithm>

namespace hypertext {

TextView::TextView(TextEngine& engine, TextViewHost& host, int32_t scrollbarWidth, int32_t leastWidth)
    : m_engine(engine), m_host(host), m_scrollbarWidth(scrollbarWidth), m_leastWidth(leastWidth) {}

void TextView::SetClientWidth(int32_t width) {
    m_clientWidth = width;
    UpdateScrollBarShown();
}

void TextView::SetLeastWidth(int32_t pixels) {
    m_leastWidth = pixels;
    UpdateScrollBarShown();
}

void TextView::UpdateScrollBarShown() {
    // The sum is taken in 64 bits so that it cannot overflow. With a least width of 100 and a bar
    // of 16, a client width of 116 shows the bar and 115 hides it.
    bool shown = m_scrollbarOn && int64_t{m_clientWidth} >= int64_t{m_leastWidth} + m_scrollbarWidth;
    if (shown == m_scrollbarShown)
        return;
    m_scrollbarShown = shown;
    m_host.ShowScrollBar(shown);
}

void TextView::SetScrollbar(bool on) {
    m_scrollbarOn = on;
    UpdateScrollBarShown();
    UpdateScrollBar();
    RequestRepaint();
}

void TextView::UpdateScrollBar() {
    const TextLayout& layout = m_engine.Layout();
    // Ten lines give the range 0 to 9; an empty layout gives 0 to 0 rather than a negative
    // maximum.
    m_host.SetScrollBar(0, std::max(layout.LineCount() - 1, 0), std::max(layout.topLine, 0));
}

void TextView::SetScrollPosition() {
    UpdateScrollBar();
    m_host.RepaintScrollBar();
}

void TextView::RequestRepaint(RefreshEngine refresh) {
    if (!m_updates)
        return;
    // The refresh argument has no effect on a backdrop: the text is drawn later, when
    // PaintAtAnchor is called.
    if (m_onBackdrop) {
        // Works on a copy, so the control's own rectangle keeps its full width: 300 pixels with a
        // shown bar of 16 request 284.
        imaging::RectXYWH area = m_controlRect;
        if (m_scrollbarShown)
            area.width = std::max(0, area.width - m_scrollbarWidth);
        m_host.SendRepaintRequest(area);
        m_host.RepaintScrollBar();
        return;
    }
    if (refresh == RefreshEngine::Yes)
        RefreshText(m_engine);
    m_host.RepaintScrollBar();
    m_host.UpdateWindow();
}

// Only the field picked by the anchor's mode and end is read, so the other three may hold values
// from earlier actions.
void TextView::PlaceAtAnchor(bool draw) {
    Draw drawing = draw ? Draw::Yes : Draw::No;
    const TextLayout& layout = m_engine.Layout();
    if (!layout.formatted) {
        if (draw)
            RedrawBackground(m_engine);
        return;
    }
    bool top = m_anchor.end == AnchorEnd::Top;
    if (m_anchor.mode == AnchorMode::Line) {
        if (top)
            ScrollToTop(m_engine, m_anchor.topLine, drawing);
        else
            ScrollToBottom(m_engine, m_anchor.bottomLine, drawing);
        return;
    }
    int32_t character = top ? m_anchor.topCharacter : m_anchor.bottomCharacter;
    if (FindLineOfChar(layout, character) < 0) {
        // A character the layout no longer holds keeps the view where it is.
        ScrollToTop(m_engine, std::max(layout.topLine, 0), drawing);
        return;
    }
    if (top)
        ScrollCharToTop(m_engine, character, drawing);
    else
        ScrollCharToBottom(m_engine, character, drawing);
}

void TextView::PaintAtAnchor() {
    PlaceAtAnchor(true);
}

void TextView::Position() {
    if (m_onBackdrop) {
        PlaceAtAnchor(false);
        SetScrollPosition();
        RequestRepaint();
        return;
    }
    // PlaceAtAnchor has already drawn the surface here, so the repaint request leaves the engine
    // alone and only has the bar and the window updated.
    PlaceAtAnchor(true);
    SetScrollPosition();
    RequestRepaint(RefreshEngine::No);
}

void TextView::AnchorLine(AnchorEnd end, int32_t line) {
    m_anchor.mode = AnchorMode::Line;
    m_anchor.end = end;
    (end == AnchorEnd::Top ? m_anchor.topLine : m_anchor.bottomLine) = line;
}

void TextView::AnchorCharacter(AnchorEnd end, int32_t character) {
    m_anchor.mode = AnchorMode::Character;
    m_anchor.end = end;
    (end == AnchorEnd::Top ? m_anchor.topCharacter : m_anchor.bottomCharacter) = character;
}

void TextView::SetTopLine(int32_t line) {
    AnchorLine(AnchorEnd::Top, line);
    Position();
}

void TextView::SetBottomLine(int32_t line) {
    AnchorLine(AnchorEnd::Bottom, line);
    Position();
}

void TextView::SetTopIndex(int32_t character) {
    AnchorCharacter(AnchorEnd::Top, character);
    Position();
}

void TextView::SetBottomIndex(int32_t character) {
    AnchorCharacter(AnchorEnd::Bottom, character);
    Position();
}

int32_t TextView::Scroll(int32_t lines) {
    if (!m_engine.Formatted() || lines == 0)
        return 0;
    Draw drawing = m_onBackdrop ? Draw::No : Draw::Yes;
    // ScrollUp takes a positive count. Negating INT32_MIN does not fit in 32 bits, so the sign is
    // turned in 64 bits and the result capped at INT32_MAX.
    int32_t moved =
        lines < 0
            ? ScrollUp(m_engine, static_cast<int32_t>(std::min<int64_t>(-int64_t{lines}, INT32_MAX)), drawing)
            : ScrollDown(m_engine, lines, drawing);
    // Replaces a bottom or character anchor even when nothing moved; otherwise the next
    // PaintAtAnchor would jump back to the old place.
    AnchorLine(AnchorEnd::Top, std::max(m_engine.Layout().topLine, 0));
    SetScrollPosition();
    RequestRepaint();
    return moved;
}

void TextView::AfterLoad() {
    AnchorLine(AnchorEnd::Top, 0);
    // Positions without drawing, since the refresh below draws a stand-alone surface once. With
    // Updates off the new positions still hold, but nothing is drawn.
    PlaceAtAnchor(false);
    UpdateScrollBar();
    RequestRepaint(RefreshEngine::Yes);
}

void TextView::OnVerticalScroll(int32_t request, int32_t trackPosition) {
    const TextLayout& layout = m_engine.Layout();
    if (!m_runMode || !layout.formatted)
        return;
    int32_t top = std::max(layout.topLine, 0);
    int32_t bottom = layout.bottomLine;
    int32_t last = layout.LineCount() - 1;
    // A case only stores an anchor, and Position applies it after the switch. Requests that cannot
    // move the view return early and leave the anchor as it was.
    switch (request) {
    case user::SB_LINEUP:
        if (top <= 0)
            return;
        AnchorLine(AnchorEnd::Top, top - 1);
        break;
    case user::SB_LINEDOWN:
        if (top >= last)
            return;
        AnchorLine(AnchorEnd::Top, top + 1);
        break;
    case user::SB_PAGEUP:
        if (top <= 0)
            return;
        AnchorLine(AnchorEnd::Bottom, top);
        break;
    case user::SB_PAGEDOWN:
        // The last line is already alone in the view, so there is nothing further to page to.
        if (bottom == last && bottom == top)
            return;
        // The old bottom line becomes the top, but the top never goes back: with nothing or
        // only the top line shown, the next line comes up.
        AnchorLine(AnchorEnd::Top, bottom >= last ? last : std::max(bottom, top + 1));
        break;
    case user::SB_THUMBPOSITION:
    case user::SB_THUMBTRACK:
        AnchorLine(AnchorEnd::Top, std::clamp(trackPosition, 0, last));
        break;
    default:
        return;
    }
    Position();
}

} // namespace hypertext
