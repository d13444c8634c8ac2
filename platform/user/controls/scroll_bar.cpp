// The standard scroll bar (SB_CTL): two arrows, a track and a thumb whose length shows the page
// (an arrow's length when there is no page). It keeps a range, a page and a position, and reports
// what the user asks for to its parent with WM_VSCROLL (SBS_VERT) or WM_HSCROLL: SB_LINEUP and
// SB_LINEDOWN on the arrows, SB_PAGEUP and SB_PAGEDOWN on the track beside the thumb (both
// repeated while the button is held, first after 400 ms and then every 50 ms; a page request
// stops once the thumb reaches the pointer), SB_THUMBTRACK with the track position while the
// thumb is dragged, SB_THUMBPOSITION where it was let go, and SB_ENDSCROLL when the button goes
// up. The bar never moves itself: the parent sets the position it chooses.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/timer.h"
#include "platform/user/window.h"

namespace user::controls {
namespace {

// ZoneAt maps a point to one of these, and the same values record in ScrollState::held what the
// current press began on. None means either outside the bar or a track with no thumb.
enum class Zone : uint8_t { None, LineUp, PageUp, Thumb, PageDown, LineDown };

constexpr uintptr_t kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;
// Also the shortest track that gets a thumb at all, so the clamp of the thumb's length in LayoutOf
// has a lower limit that never exceeds its upper one.
constexpr int kMinimumThumb = 8;

// One bar's state. ApplyScrollInfo keeps maximum at or above minimum, and position stays between
// minimum and TopPosition whenever it is set.
struct ScrollState {
    int32_t minimum = 0;
    int32_t maximum = 100;
    uint32_t page = 0;
    int32_t position = 0;
    // The zone where the press began, not the one now under the pointer; None when no button press
    // is in progress.
    Zone held = Zone::None;
    // False until the first timer tick of a press, which swaps the long first delay for the short
    // one.
    bool repeating = false;
    POINT pointer;             // the last pointer position while held
    int32_t trackPosition = 0; // while the thumb is dragged
    int grabOffset = 0;        // pixels from the thumb's start to where it was grabbed
};

// Entries are made at WM_NCCREATE and dropped at WM_NCDESTROY, so a reference into the table must
// not be used after a call that may have destroyed the window.
StateTable<ScrollState>& States() {
    static StateTable<ScrollState> table;
    return table;
}

bool IsVertical(HWND hwnd) {
    return (StyleOf(hwnd) & SBS_VERT) != 0;
}

// The highest position the thumb can reach: max - (page - 1) when there is a page.
int32_t TopPosition(const ScrollState& state) {
    // Widened to 64 bits so extreme ranges cannot overflow. With maximum 100 and page 10 the top
    // is 91, where the last page shows 91 to 100. Pages 0 and 1 both give 100.
    int64_t top = int64_t{state.maximum} - std::max<int64_t>(int64_t{state.page} - 1, 0);
    // A page larger than the range would put the top below the minimum; the bar then has a single
    // position, the minimum.
    return static_cast<int32_t>(std::max<int64_t>(top, state.minimum));
}

int32_t Clamp(const ScrollState& state, int64_t position) {
    return static_cast<int32_t>(std::clamp<int64_t>(position, state.minimum, TopPosition(state)));
}

// The bar laid out along its length: arrow length, thumb start and thumb length (in pixels from
// the bar's start), and the track's end.
struct Layout {
    int length = 0;
    int arrow = 0;
    int trackStart = 0;
    int trackEnd = 0;
    int thumbStart = 0;
    int thumbLength = 0; // 0: no thumb (the range is empty or the track too short)
};

// Position is a parameter because Paint draws a dragged thumb at trackPosition, while hit testing
// uses the committed position. For a bar 200 long and 16 wide, range 0 to 100 and page 10, the
// arrows take 16 each, the track runs from 16 to 184 and the thumb is 168 * 10 / 101 = 16 long. At
// position 91 it starts at 16 + 152 = 168 and ends exactly at the track's end.
Layout LayoutOf(HWND hwnd, const ScrollState& state, int32_t position) {
    RECT client = ClientRect(hwnd);
    bool vertical = IsVertical(hwnd);
    Layout layout;
    layout.length = vertical ? client.Height() : client.Width();
    int breadth = vertical ? client.Width() : client.Height();
    // On a bar shorter than two square arrows, each arrow takes half the length and the track
    // shrinks to nothing or one pixel.
    layout.arrow = std::min(breadth, layout.length / 2);
    layout.trackStart = layout.arrow;
    layout.trackEnd = layout.length - layout.arrow;
    int track = layout.trackEnd - layout.trackStart;
    // Both ends count, so 0 to 100 spans 101 positions. The full 32-bit range needs 64 bits here.
    int64_t span = int64_t{state.maximum} - state.minimum + 1;
    // The page is limited only when it is set, so a range narrowed later can leave it above the
    // span; hence the test is for at least the span, not equality.
    if (state.maximum <= state.minimum || track < kMinimumThumb || (state.page != 0 && state.page >= span))
        return layout;
    int64_t thumb = state.page == 0 ? layout.arrow : int64_t{track} * state.page / span;
    thumb = std::clamp<int64_t>(thumb, kMinimumThumb, track);
    int64_t travel = int64_t{TopPosition(state)} - state.minimum;
    int64_t offset =
        travel <= 0 ? 0 : (int64_t{track} - thumb) * (int64_t{position} - state.minimum) / travel;
    layout.thumbLength = static_cast<int>(thumb);
    // The drag position is not clamped again if the parent changes the range during a drag, so the
    // offset is held within the track here.
    layout.thumbStart = layout.trackStart + static_cast<int>(std::clamp<int64_t>(offset, 0, track - thumb));
    return layout;
}

int Along(HWND hwnd, POINT point) {
    return IsVertical(hwnd) ? point.y : point.x;
}

// Each zone includes its first pixel and excludes its last boundary: with a track from 16 to 184,
// pixel 15 is the up arrow, 16 is track and 184 is the down arrow. The arrows answer even when
// there is no thumb.
Zone ZoneAt(HWND hwnd, const ScrollState& state, POINT point) {
    if (!Contains(ClientRect(hwnd), point))
        return Zone::None;
    Layout layout = LayoutOf(hwnd, state, state.position);
    int at = Along(hwnd, point);
    if (at < layout.trackStart)
        return Zone::LineUp;
    if (at >= layout.trackEnd)
        return Zone::LineDown;
    if (layout.thumbLength == 0)
        return Zone::None;
    if (at < layout.thumbStart)
        return Zone::PageUp;
    if (at >= layout.thumbStart + layout.thumbLength)
        return Zone::PageDown;
    return Zone::Thumb;
}

// SendMessage returns only after the parent has handled the request, and the parent may move the
// bar or destroy it meanwhile. Callers check IsWindow or leave the state alone afterwards.
void Report(HWND hwnd, int request, int32_t position = 0) {
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    // The position shares WPARAM with the request, so only its low 16 bits travel: 70000 arrives
    // as 4464. During a drag the full value can be read through SBM_GETSCROLLINFO with
    // SIF_TRACKPOS.
    SendMessage(parent, IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(request, position),
                static_cast<LPARAM>(hwnd));
}

RECT Span(HWND hwnd, int from, int to) {
    RECT client = ClientRect(hwnd);
    if (IsVertical(hwnd))
        return RECT{client.left, from, client.right, to};
    return RECT{from, client.top, to, client.bottom};
}

void Paint(HWND hwnd, const ScrollState& state) {
    ControlPaint paint(hwnd, gdi::HFONT{});
    gdi::HDC dc = paint.Dc();
    if (!dc)
        return;
    bool vertical = IsVertical(hwnd);
    bool enabled = IsWindowEnabled(hwnd) && state.maximum > state.minimum;
    // During a drag the thumb follows the pointer even if the parent has not changed the position.
    int32_t shown = state.held == Zone::Thumb ? state.trackPosition : state.position;
    Layout layout = LayoutOf(hwnd, state, shown);
    base::ColorRef arrowColour =
        enabled ? SystemColour(base::COLOR_BTNTEXT) : SystemColour(base::COLOR_GRAYTEXT);

    RECT track = Span(hwnd, layout.trackStart, layout.trackEnd);
    FillSolid(dc, track, SystemColour(base::COLOR_SCROLLBAR));
    // The held part of the track stays dark for as long as the press lasts, wherever the pointer
    // goes.
    if (state.held == Zone::PageUp && layout.thumbLength)
        FillSolid(dc, Span(hwnd, layout.trackStart, layout.thumbStart), SystemColour(base::COLOR_3DDKSHADOW));
    if (state.held == Zone::PageDown && layout.thumbLength)
        FillSolid(dc, Span(hwnd, layout.thumbStart + layout.thumbLength, layout.trackEnd),
                  SystemColour(base::COLOR_3DDKSHADOW));

    for (Zone arrow : {Zone::LineUp, Zone::LineDown}) {
        RECT box =
            arrow == Zone::LineUp ? Span(hwnd, 0, layout.arrow) : Span(hwnd, layout.trackEnd, layout.length);
        FillSolid(dc, box, SystemColour(base::COLOR_BTNFACE));
        // A held arrow looks pressed only while the pointer is over it, matching when Step
        // reports.
        bool pressed = state.held == arrow && ZoneAt(hwnd, state, state.pointer) == arrow;
        if (pressed)
            FrameSolid(dc, box, SystemColour(base::COLOR_BTNSHADOW));
        else
            DrawEdge3d(dc, box, Edge::Raised);
        ArrowDirection direction =
            vertical ? (arrow == Zone::LineUp ? ArrowDirection::Up : ArrowDirection::Down)
                     : (arrow == Zone::LineUp ? ArrowDirection::Left : ArrowDirection::Right);
        // The glyph shifts one pixel right and down with the press.
        RECT glyph = pressed ? RECT{box.left + 1, box.top + 1, box.right + 1, box.bottom + 1} : box;
        DrawArrow(dc, glyph, direction, arrowColour);
    }
    // A disabled bar keeps its track and greyed arrows but shows no thumb.
    if (layout.thumbLength && enabled) {
        RECT thumb = Span(hwnd, layout.thumbStart, layout.thumbStart + layout.thumbLength);
        FillSolid(dc, thumb, SystemColour(base::COLOR_BTNFACE));
        DrawEdge3d(dc, thumb, Edge::Raised);
    }
}

void Redraw(HWND hwnd) {
    // No background erase is requested, because the arrows and track painted by Paint cover the
    // whole client area.
    InvalidateRect(hwnd, nullptr, false);
}

// One step of a held arrow or track zone; false when the zone no longer asks for anything.
bool Step(HWND hwnd, ScrollState& state) {
    Zone under = ZoneAt(hwnd, state, state.pointer);
    // Called once when the press starts and then on each timer tick. The zone is worked out afresh
    // each time, since the parent may have moved the thumb after the last report.
    switch (state.held) {
    case Zone::LineUp:
    case Zone::LineDown:
        if (under != state.held)
            return true; // off the arrow: waits until the pointer comes back
        Report(hwnd, state.held == Zone::LineUp ? SB_LINEUP : SB_LINEDOWN);
        return true;
    case Zone::PageUp:
    case Zone::PageDown:
        // Only the thumb under the pointer ends the repeat. Anywhere else outside the held zone
        // the timer keeps running silently, and reports resume if the pointer returns.
        if (under != state.held)
            return under != Zone::Thumb; // the thumb reached the pointer: no more pages
        Report(hwnd, state.held == Zone::PageUp ? SB_PAGEUP : SB_PAGEDOWN);
        return true;
    default:
        return false;
    }
}

// Ends a press for whatever reason; report is true only when the button was let go. Without a
// press it does nothing, so repeated calls are harmless.
void EndPress(HWND hwnd, ScrollState& state, bool report) {
    Zone held = state.held;
    if (held == Zone::None)
        return;
    // Cleared before the capture is released, so a WM_CAPTURECHANGED sent by ReleaseCapture finds
    // no press and does not end it a second time.
    state.held = Zone::None;
    KillTimer(hwnd, kRepeatTimer);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (report && IsWindow(hwnd)) {
        // The final position goes out before SB_ENDSCROLL. The state is not read after this
        // report, because the parent may destroy the bar while handling it.
        if (held == Zone::Thumb)
            Report(hwnd, SB_THUMBPOSITION, state.trackPosition);
        if (IsWindow(hwnd))
            Report(hwnd, SB_ENDSCROLL);
    }
    if (IsWindow(hwnd))
        Redraw(hwnd);
}

void DragThumb(HWND hwnd, ScrollState& state, POINT point) {
    // The committed position serves here because only the track and thumb lengths are used, and
    // neither depends on the position.
    Layout layout = LayoutOf(hwnd, state, state.position);
    int travel = layout.trackEnd - layout.trackStart - layout.thumbLength;
    int32_t position = state.minimum;
    if (travel > 0) {
        // Subtracting the grab offset keeps the same spot of the thumb under the pointer; the
        // clamp stops it at the ends when the pointer goes past them.
        int64_t offset = std::clamp<int64_t>(
            int64_t{Along(hwnd, point)} - state.grabOffset - layout.trackStart, 0, travel);
        int64_t range = int64_t{TopPosition(state)} - state.minimum;
        // The inverse of the offset in LayoutOf, rounded to nearest by adding half the travel.
        // With 152 pixels of travel and a range of 91, offset 76 gives (6916 + 76) / 152 = 46.
        position = static_cast<int32_t>(state.minimum + (offset * range + travel / 2) / travel);
    }
    // Pointer moves that do not change the position send nothing to the parent.
    if (position == state.trackPosition)
        return;
    // Stored before the report, so a parent that asks for SIF_TRACKPOS while handling
    // SB_THUMBTRACK gets this value.
    state.trackPosition = position;
    Redraw(hwnd);
    Report(hwnd, SB_THUMBTRACK, position);
}

void StartPress(HWND hwnd, ScrollState& state, POINT point) {
    Zone zone = ZoneAt(hwnd, state, point);
    // An empty range makes even the arrows inert.
    if (zone == Zone::None || state.maximum <= state.minimum)
        return;
    if (StyleOf(hwnd) & WS_TABSTOP)
        SetFocus(hwnd);
    SetCapture(hwnd);
    state.held = zone;
    state.pointer = point;
    // Grabbing the thumb sends nothing and starts no timer; the first report comes when a move
    // changes the position.
    if (zone == Zone::Thumb) {
        Layout layout = LayoutOf(hwnd, state, state.position);
        state.trackPosition = state.position;
        state.grabOffset = Along(hwnd, point) - layout.thumbStart;
        Redraw(hwnd);
        return;
    }
    Redraw(hwnd);
    state.repeating = false;
    // The timer starts before the first step, which comes last because its report may destroy the
    // window.
    SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
    Step(hwnd, state);
}

void KeyRequest(HWND hwnd, int virtualKey) {
    int request = -1;
    switch (virtualKey) {
    case VK_UP:
    case VK_LEFT:
        request = SB_LINEUP;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        request = SB_LINEDOWN;
        break;
    case VK_PRIOR:
        request = SB_PAGEUP;
        break;
    case VK_NEXT:
        request = SB_PAGEDOWN;
        break;
    case VK_HOME:
        request = SB_TOP;
        break;
    case VK_END:
        request = SB_BOTTOM;
        break;
    default:
        // Keys the bar has no use for are passed on.
        ForwardDialogKey(hwnd, virtualKey);
        return;
    }
    Report(hwnd, request);
    // Each key message makes a complete request, closed at once by SB_ENDSCROLL, with no timer or
    // key-up involved.
    if (IsWindow(hwnd))
        Report(hwnd, SB_ENDSCROLL);
}

// SIF_ masked update; answers the new position.
int32_t ApplyScrollInfo(ScrollState& state, const SCROLLINFO& info) {
    // Range first, then page, then position, since each is limited by the ones before it.
    if (info.fMask & SIF_RANGE) {
        state.minimum = info.nMin;
        // A reversed range collapses to its minimum, which makes the bar empty.
        state.maximum = std::max(info.nMin, info.nMax);
    }
    // The page can at most cover the whole range: 500 on 0 to 100 becomes 101, which leaves only
    // position 0 and no thumb.
    if (info.fMask & SIF_PAGE)
        state.page =
            static_cast<uint32_t>(std::min<int64_t>(info.nPage, int64_t{state.maximum} - state.minimum + 1));
    if (info.fMask & SIF_POS)
        state.position = info.nPos;
    // Clamped even without SIF_POS, as a new range or page can push the old position out: 91 with
    // page 10 becomes 41 when the range shrinks to 0 to 50.
    state.position = Clamp(state, state.position);
    return state.position;
}

} // namespace

LRESULT ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ScrollState* state = States().Find(hwnd);
    // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY have no state to work on, so
    // the cases below may use the pointer freely, apart from WM_NCCREATE itself.
    if (!state && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        States().Make(hwnd);
        return 1;
    case WM_NCDESTROY:
        States().Drop(hwnd);
        return 0;
    case WM_PAINT:
        Paint(hwnd, *state);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_ENABLE:
        // Disabling the bar in mid-press abandons the press without telling the parent.
        if (!wParam)
            EndPress(hwnd, *state, false);
        Redraw(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a fast pair comes as a double click and must count as an ordinary press,
    // or quick clicking on an arrow would lose steps.
    case WM_LBUTTONDBLCLK:
        StartPress(hwnd, *state, PointFromLParam(lParam));
        return 0;
    case WM_MOUSEMOVE:
        if (state->held == Zone::None)
            return 0;
        // For arrows and track this only records the pointer and redraws the pressed look; the
        // next timer tick decides whether to report.
        state->pointer = PointFromLParam(lParam);
        if (state->held == Zone::Thumb)
            DragThumb(hwnd, *state, state->pointer);
        else
            Redraw(hwnd);
        return 0;
    case WM_LBUTTONUP:
        if (state->held != Zone::None) {
            state->pointer = PointFromLParam(lParam);
            EndPress(hwnd, *state, true);
        }
        return 0;
    case WM_TIMER:
        // Thumb drags are driven by pointer moves alone.
        if (wParam != kRepeatTimer || state->held == Zone::None || state->held == Zone::Thumb)
            return 0;
        if (!state->repeating) {
            state->repeating = true;
            // Setting the same timer id again replaces the 400 ms interval with the 50 ms one.
            SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
        }
        // Stops only the repeat. The press stays held, so letting the button go still sends
        // SB_ENDSCROLL.
        if (!Step(hwnd, *state))
            KillTimer(hwnd, kRepeatTimer);
        return 0;
    case WM_CANCELMODE:
    case WM_CAPTURECHANGED:
        // The press ends without reports when another window takes the mouse away.
        if (state->held != Zone::None && (message == WM_CANCELMODE || static_cast<HWND>(lParam) != hwnd))
            EndPress(hwnd, *state, false);
        return 0;
    case WM_KEYDOWN:
        KeyRequest(hwnd, static_cast<int>(wParam));
        return 0;
    case SBM_SETPOS: {
        int32_t previous = state->position;
        // The cast keeps the low 32 bits as a signed number, so negative positions survive. The
        // answer is the position before the change, unlike SBM_SETSCROLLINFO, which answers the
        // new one.
        state->position = Clamp(*state, static_cast<int32_t>(wParam));
        if (lParam && state->position != previous)
            Redraw(hwnd);
        return previous;
    }
    case SBM_GETPOS:
        return state->position;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        SCROLLINFO info;
        // The mask leaves the page alone, but the position may still be clamped to the new range.
        info.fMask = SIF_RANGE;
        info.nMin = static_cast<int32_t>(wParam);
        info.nMax = static_cast<int32_t>(lParam);
        int32_t previous = state->position;
        ApplyScrollInfo(*state, info);
        Redraw(hwnd);
        return previous;
    }
    case SBM_GETRANGE:
        // Either pointer may be null when the caller wants just one end.
        if (wParam)
            *reinterpret_cast<int32_t*>(wParam) = state->minimum;
        if (lParam)
            *reinterpret_cast<int32_t*>(lParam) = state->maximum;
        return 0;
    case SBM_SETSCROLLINFO: {
        const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!info)
            return state->position;
        int32_t position = ApplyScrollInfo(*state, *info);
        // Here wParam is the redraw flag; without it the new values show at the next paint.
        if (wParam)
            Redraw(hwnd);
        return position;
    }
    case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!info)
            return 0;
        // Only the fields named in the caller's mask are written; the others keep what they held.
        if (info->fMask & SIF_RANGE) {
            info->nMin = state->minimum;
            info->nMax = state->maximum;
        }
        if (info->fMask & SIF_PAGE)
            info->nPage = state->page;
        if (info->fMask & SIF_POS)
            info->nPos = state->position;
        // Outside a drag the track position is simply the current position.
        if (info->fMask & SIF_TRACKPOS)
            info->nTrackPos = state->held == Zone::Thumb ? state->trackPosition : state->position;
        return 1;
    }
    case WM_GETDLGCODE:
        // Asks the dialog to leave the arrow keys to the bar instead of using them to move the
        // focus.
        return DLGC_WANTARROWS;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace user::controls
