// The track bar: a channel and a thumb that selects a value in a range (0 to 100 until told).
// It moves itself and then tells its parent with WM_HSCROLL (WM_VSCROLL with TBS_VERT): a drag
// reports TB_THUMBTRACK with each new position and TB_THUMBPOSITION where the thumb was let go;
// a click beside the thumb moves it a page towards the pointer (TB_PAGEUP or TB_PAGEDOWN); the
// arrow keys move a line, Page Up and Page Down a page, Home and End to the ends. Every move
// ends with TB_ENDTRACK. The position word of wParam is set for the two thumb codes only.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace user::controls {
namespace {

// ThumbRect starts the thumb 11 / 2 = 5 pixels before the centre. The odd length then leaves five
// pixels after it, so the centre pixel is the true middle.
constexpr int kThumbLength = 11; // along the channel
// Larger than half the thumb, so at the minimum the thumb starts at pixel 8 - 5 = 3 and stays
// inside the bar.
constexpr int kMargin = 8;       // from each end to the thumb's centre at the ends

// One record for each bar, made on WM_NCCREATE and dropped on WM_NCDESTROY. The message handlers
// keep maximum at or above minimum, position between the two, and both step sizes at 1 or more.
struct TrackState {
    int32_t minimum = 0;
    int32_t maximum = 100;
    int32_t position = 0;
    int32_t pageSize = 20;
    int32_t lineSize = 1;
    // Once TBM_SETPAGESIZE sets this, later range changes leave the page size alone.
    bool pageSizeSet = false;
    bool dragging = false;
    // Pixels from the thumb's centre to the point where it was pressed. A drag subtracts it so the
    // thumb does not jump to centre itself on the pointer.
    int grabOffset = 0;
};

StateTable<TrackState>& States() {
    static StateTable<TrackState> table;
    return table;
}

bool IsVertical(HWND hwnd) {
    return (StyleOf(hwnd) & TBS_VERT) != 0;
}

// Takes 64 bits so that callers can add a step to a position near the 32-bit limits without
// overflow. The upper bound is never below the minimum, because std::clamp is undefined for
// reversed bounds.
int32_t Clamp(const TrackState& state, int64_t value) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, state.minimum, std::max(state.minimum, state.maximum)));
}

int LengthOf(HWND hwnd) {
    RECT client = ClientRect(hwnd);
    return IsVertical(hwnd) ? client.Height() : client.Width();
}

// The thumb's centre for a position, in pixels along the bar.
int CentreOf(HWND hwnd, const TrackState& state, int32_t position) {
    // A bar shorter than both margins has no travel, and then every position lies at the margin.
    int travel = std::max(0, LengthOf(hwnd) - 2 * kMargin);
    int64_t range = int64_t{state.maximum} - state.minimum;
    // An empty range would divide by zero below.
    if (range <= 0)
        return kMargin;
    // The product is taken in 64 bits. On a bar 216 pixels long with range 0 to 100, travel is 200
    // and position 25 lies at 8 + 200 * 25 / 100 = 58.
    return kMargin + static_cast<int>(int64_t{travel} * (int64_t{position} - state.minimum) / range);
}

// The inverse of CentreOf, rounded to the nearest position by adding half the travel before
// dividing. With travel 200 and range 0 to 100, pixel 59 is offset 51 and gives (5100 + 100) / 200
// = 26. Pixels beyond the margins give the end positions, and travel is at least 1 so the division
// holds on a tiny bar.
int32_t PositionAt(HWND hwnd, const TrackState& state, int along) {
    int travel = std::max(1, LengthOf(hwnd) - 2 * kMargin);
    int64_t range = int64_t{state.maximum} - state.minimum;
    int64_t offset = std::clamp<int64_t>(int64_t{along} - kMargin, 0, travel);
    return Clamp(state, state.minimum + (offset * range + travel / 2) / travel);
}

RECT ThumbRect(HWND hwnd, const TrackState& state) {
    RECT client = ClientRect(hwnd);
    int centre = CentreOf(hwnd, state, state.position);
    if (IsVertical(hwnd))
        return RECT{client.left + 2, centre - kThumbLength / 2, client.right - 2,
                    centre - kThumbLength / 2 + kThumbLength};
    return RECT{centre - kThumbLength / 2, client.top + 2, centre - kThumbLength / 2 + kThumbLength,
                client.bottom - 2};
}

// The parent handles the message before this returns and may destroy the bar, and its state with
// it. Callers therefore check IsWindow before a second report and do not touch the state after the
// first. The position travels in a 16-bit word, so a parent with a wider range has to ask with
// TBM_GETPOS.
void Report(HWND hwnd, int code, int32_t position = 0) {
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessage(parent, IsVertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, position),
                    static_cast<LPARAM>(hwnd));
}

// Fills the whole client area first, since WM_ERASEBKGND erases nothing here. The thumb is drawn
// after the channel so that it covers it.
void Paint(HWND hwnd, const TrackState& state) {
    ControlPaint paint(hwnd, gdi::HFONT{});
    gdi::HDC dc = paint.Dc();
    if (!dc)
        return;
    RECT client = paint.Client();
    FillSolid(dc, client, SystemColour(base::COLOR_BTNFACE));
    RECT channel;
    if (IsVertical(hwnd)) {
        int middle = client.left + client.Width() / 2;
        channel = RECT{middle - 2, client.top + kMargin - 2, middle + 2, client.bottom - kMargin + 2};
    } else {
        int middle = client.top + client.Height() / 2;
        channel = RECT{client.left + kMargin - 2, middle - 2, client.right - kMargin + 2, middle + 2};
    }
    DrawEdge3d(dc, channel, Edge::Sunken);
    RECT thumb = ThumbRect(hwnd, state);
    FillSolid(dc, thumb, SystemColour(base::COLOR_BTNFACE));
    DrawEdge3d(dc, thumb, Edge::Raised);
    if (GetFocus() == hwnd)
        DrawFocusFrame(dc, client);
}

// Changes the position and asks for a repaint, but tells the parent nothing; the caller reports.
void MoveTo(HWND hwnd, TrackState& state, int32_t position) {
    position = Clamp(state, position);
    if (position == state.position)
        return;
    state.position = position;
    InvalidateRect(hwnd, nullptr, false);
}

void KeyMove(HWND hwnd, TrackState& state, int virtualKey) {
    int code = -1;
    // Held in 64 bits so that a step from a position near the 32-bit limits cannot wrap before
    // Clamp.
    int64_t target = state.position;
    switch (virtualKey) {
    case VK_LEFT:
    case VK_UP:
        code = TB_LINEUP;
        target -= state.lineSize;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        code = TB_LINEDOWN;
        target += state.lineSize;
        break;
    case VK_PRIOR:
        code = TB_PAGEUP;
        target -= state.pageSize;
        break;
    case VK_NEXT:
        code = TB_PAGEDOWN;
        target += state.pageSize;
        break;
    case VK_HOME:
        code = TB_TOP;
        target = state.minimum;
        break;
    case VK_END:
        code = TB_BOTTOM;
        target = state.maximum;
        break;
    default:
        // A key the bar has no use for is passed on, with no move and no report.
        ForwardDialogKey(hwnd, virtualKey);
        return;
    }
    // The key is reported even when the position was already at its end and nothing moved.
    MoveTo(hwnd, state, Clamp(state, target));
    Report(hwnd, code);
    if (IsWindow(hwnd))
        Report(hwnd, TB_ENDTRACK);
}

// A fifth of the range: 0 to 100 gives 20, and 0 to 3 gives 0, raised to 1 so that a page still
// moves. Even the full 32-bit range, 4294967295 / 5 = 858993459, fits the result.
void DefaultPageSize(TrackState& state) {
    if (!state.pageSizeSet)
        state.pageSize =
            std::max<int32_t>(1, static_cast<int32_t>((int64_t{state.maximum} - state.minimum) / 5));
}

} // namespace

LRESULT TrackBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TrackState* state = States().Find(hwnd);
    // Messages can arrive before WM_NCCREATE or after WM_NCDESTROY, when there is no state. Past
    // this check, all cases but WM_NCCREATE can rely on it.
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
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, false);
        return 0;
    case WM_LBUTTONDOWN: {
        SetFocus(hwnd);
        POINT point = PointFromLParam(lParam);
        RECT thumb = ThumbRect(hwnd, *state);
        int along = IsVertical(hwnd) ? point.y : point.x;
        if (Contains(thumb, point)) {
            state->dragging = true;
            // Grabbing at pixel 61 a thumb centred on 58 stores 3, so a move to pixel 71 places
            // the centre for pixel 68.
            state->grabOffset = along - CentreOf(hwnd, *state, state->position);
            SetCapture(hwnd);
            return 0;
        }
        bool before = along < (IsVertical(hwnd) ? thumb.top : thumb.left);
        MoveTo(hwnd, *state,
               Clamp(*state, int64_t{state->position} + (before ? -state->pageSize : state->pageSize)));
        Report(hwnd, before ? TB_PAGEUP : TB_PAGEDOWN);
        if (IsWindow(hwnd))
            Report(hwnd, TB_ENDTRACK);
        return 0;
    }
    case WM_MOUSEMOVE: {
        if (!state->dragging)
            return 0;
        POINT point = PointFromLParam(lParam);
        int along = (IsVertical(hwnd) ? point.y : point.x) - state->grabOffset;
        int32_t position = PositionAt(hwnd, *state, along);
        // Pointer moves too small to reach another position send nothing.
        if (position != state->position) {
            MoveTo(hwnd, *state, position);
            Report(hwnd, TB_THUMBTRACK, position);
        }
        return 0;
    }
    case WM_LBUTTONUP:
        if (!state->dragging)
            return 0;
        // Cleared before the capture is released, so the WM_CAPTURECHANGED that follows finds no
        // drag to end.
        state->dragging = false;
        ReleaseCapture();
        Report(hwnd, TB_THUMBPOSITION, state->position);
        if (IsWindow(hwnd))
            Report(hwnd, TB_ENDTRACK);
        return 0;
    // The drag stops where it last tracked to; the old position is not restored and no end is
    // reported.
    case WM_CANCELMODE:
        state->dragging = false;
        return 0;
    case WM_CAPTURECHANGED:
        // lParam names the window gaining the capture; the drag goes on only if that is the bar
        // itself.
        if (static_cast<HWND>(lParam) != hwnd)
            state->dragging = false;
        return 0;
    case WM_KEYDOWN:
        KeyMove(hwnd, *state, static_cast<int>(wParam));
        return 0;
    case TBM_GETPOS:
        return state->position;
    case TBM_GETRANGEMIN:
        return state->minimum;
    case TBM_GETRANGEMAX:
        return state->maximum;
    case TBM_SETPOS:
        // A position set by the program is not reported to the parent.
        state->position = Clamp(*state, static_cast<int32_t>(lParam));
        if (wParam)
            InvalidateRect(hwnd, nullptr, false);
        return 0;
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
        if (message == TBM_SETRANGE) {
            // Both ends are signed 16-bit words, and the cast keeps the sign: 0xFF9C becomes -100.
            state->minimum = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
            state->maximum = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)));
        } else if (message == TBM_SETRANGEMIN) {
            state->minimum = static_cast<int32_t>(lParam);
        } else {
            state->maximum = static_cast<int32_t>(lParam);
        }
        // A range given upside down keeps the minimum; the maximum comes up to it.
        state->maximum = std::max(state->maximum, state->minimum);
        // Needs the settled range: going from 0 to 100 down to 0 to 50 pulls position 80 to 50,
        // and the default page becomes 10.
        state->position = Clamp(*state, state->position);
        DefaultPageSize(*state);
        if (wParam)
            InvalidateRect(hwnd, nullptr, false);
        return 0;
    case TBM_SETPAGESIZE: {
        int32_t previous = state->pageSize;
        state->pageSize = std::max<int32_t>(1, static_cast<int32_t>(lParam));
        state->pageSizeSet = true;
        return previous;
    }
    case TBM_GETPAGESIZE:
        return state->pageSize;
    case TBM_SETLINESIZE: {
        int32_t previous = state->lineSize;
        state->lineSize = std::max<int32_t>(1, static_cast<int32_t>(lParam));
        return previous;
    }
    case TBM_GETLINESIZE:
        return state->lineSize;
    case WM_GETDLGCODE:
        // Keeps a dialog from using the arrow keys to move the focus, so that they reach KeyMove.
        return DLGC_WANTARROWS;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace user::controls
