// The list box: a sunken white list of text rows, one of which may be selected. A click selects
// the row under the pointer, the arrow keys, Page Up, Page Down, Home and End move the selection,
// and with LBS_NOTIFY the parent hears LBN_SELCHANGE for each change the user makes and
// LBN_DBLCLK for a double click. LB_SETCURSEL and the other requests change nothing the parent
// is told of. With WS_VSCROLL a standard scroll bar at the right scrolls the rows.
//
// The same procedure runs the list a drop-down list opens (class "ComboLBox"): it follows the
// pointer, and a press on a row tells the drop-down list which row was chosen.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls/list_model.h"
#include "platform/user/controls/standard_controls.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window.h"

namespace user::controls {
namespace {

// One per window, made at WM_NCCREATE and dropped at WM_NCDESTROY. The model holds the rows and
// the selection; the geometry is worked out from the font and the client area at each use, so
// nothing here goes stale when they change except `top`.
struct ListBoxState {
    gdi::HFONT font;
    ListModel model;
    // Kept between 0 and MaxTop by SetTop; whatever changes the rows, the font or the size has to
    // pass it through there again.
    int top = 0; // the first row shown
    // Zero when the window was created without WS_VSCROLL.
    HWND scrollBar = 0;
    bool dropped = false; // the list of a drop-down list
    // Gets kComboListChosen when a row is pressed.
    HWND combo = 0;       // and that drop-down list
};

StateTable<ListBoxState>& States() {
    static StateTable<ListBoxState> table;
    return table;
}

int ItemHeight(const ListBoxState& state) {
    return FontLineHeight(state.font) + 2;
}

constexpr int kBorder = 2;

// The client area without the frame and the scroll bar. Painting, hit testing and paging all use
// it, so they agree on where the rows are. A dropped list has a one-pixel frame, the other a
// two-pixel sunken edge. In a window narrower than the bar the width becomes zero, not negative.
RECT RowsArea(HWND hwnd, const ListBoxState& state) {
    RECT client = ClientRect(hwnd);
    int border = state.dropped ? 1 : kBorder;
    RECT area{client.left + border, client.top + border, client.right - border, client.bottom - border};
    if (state.scrollBar)
        area.right = std::max(area.left, area.right - kScrollBarSize);
    return area;
}

// Counts whole rows only: an area 100 high with rows of 15 gives 6, though Paint also draws the
// part of a seventh. It is at least 1, so a very low window still has a page to scroll by.
int VisibleRows(HWND hwnd, const ListBoxState& state) {
    return std::max(1, RowsArea(hwnd, state).Height() / std::max(1, ItemHeight(state)));
}

// The top row that puts the last row at the bottom: 20 rows with 6 visible give 14. It is 0 when
// all rows fit.
int MaxTop(HWND hwnd, const ListBoxState& state) {
    return std::max(0, state.model.Count() - VisibleRows(hwnd, state));
}

void SyncScrollBar(HWND hwnd, const ListBoxState& state) {
    if (!state.scrollBar)
        return;
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    info.nMin = 0;
    // The range ends at the last row's index, not at the count. By the usual scroll bar rule the
    // furthest position is nMax - nPage + 1, so 20 rows with 6 visible give 19 - 6 + 1 = 14, the
    // same as MaxTop.
    info.nMax = std::max(0, state.model.Count() - 1);
    info.nPage = static_cast<UINT>(VisibleRows(hwnd, state));
    info.nPos = state.top;
    SendMessage(state.scrollBar, SBM_SETSCROLLINFO, 1, reinterpret_cast<LPARAM>(&info));
}

void SetTop(HWND hwnd, ListBoxState& state, int64_t top) {
    // The wide type lets callers pass sums and message values as they are; they are clamped before
    // they are narrowed to int.
    int clamped = static_cast<int>(std::clamp<int64_t>(top, 0, MaxTop(hwnd, state)));
    if (clamped != state.top) {
        state.top = clamped;
        InvalidateRect(hwnd, nullptr, false);
    }
    // Done even when the top row stays, because the number of rows or the page size may have
    // changed.
    SyncScrollBar(hwnd, state);
}

// Scrolls no further than needed. With 6 rows visible from 0, row 9 gives 9 - 6 + 1 = 4, which
// puts it last; a row above the top becomes the top. A negative row, meaning no selection, scrolls
// nothing.
void ShowRow(HWND hwnd, ListBoxState& state, int row) {
    if (row < 0)
        return;
    if (row < state.top)
        SetTop(hwnd, state, row);
    else if (row >= state.top + VisibleRows(hwnd, state))
        SetTop(hwnd, state, int64_t{row} - VisibleRows(hwnd, state) + 1);
}

// Called after the rows, the font or the size change. Setting the same top again pulls it back
// when it is now too far down: at top 14 of 20 rows with 6 visible, deleting one moves it to 13.
// SetTop redraws only when the top moves, so the redraw is asked for here as well.
void ContentChanged(HWND hwnd, ListBoxState& state) {
    SetTop(hwnd, state, state.top);
    InvalidateRect(hwnd, nullptr, false);
}

// The answer is -1 on the frame, on the scroll bar and in the blank space below the last row. The
// area check comes first, so the division never sees a negative distance.
int RowAt(HWND hwnd, const ListBoxState& state, POINT point) {
    RECT area = RowsArea(hwnd, state);
    if (!Contains(area, point))
        return -1;
    // With the area starting at 2, rows of 15 and y = 40, 38 / 15 gives the third row shown, top +
    // 2.
    int row = state.top + (point.y - area.top) / std::max(1, ItemHeight(state));
    return state.model.Valid(row) ? row : -1;
}

void Paint(HWND hwnd, const ListBoxState& state) {
    ControlPaint paint(hwnd, state.font);
    gdi::HDC dc = paint.Dc();
    if (!dc)
        return;
    RECT client = paint.Client();
    bool enabled = IsWindowEnabled(hwnd);
    FillSolid(dc, client, SystemColour(base::COLOR_WINDOW));
    if (state.dropped)
        FrameSolid(dc, client, SystemColour(base::COLOR_WINDOWFRAME));
    else
        DrawEdge3d(dc, client, Edge::Sunken);
    RECT area = RowsArea(hwnd, state);
    // Set after the frame is drawn, and keeps a partly visible last row from painting over it.
    gdi::IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    int height = ItemHeight(state);
    bool focused = GetFocus() == hwnd;
    // Starts at the top row and stops below the area, so the cost follows the rows shown and not
    // the length of the list.
    for (int row = state.top; row < state.model.Count(); ++row) {
        int top = area.top + (row - state.top) * height;
        if (top >= area.bottom)
            break;
        RECT line{area.left, top, area.right, top + height};
        bool selected = row == state.model.Selection();
        base::ColorRef colour =
            enabled ? SystemColour(base::COLOR_WINDOWTEXT) : SystemColour(base::COLOR_GRAYTEXT);
        if (selected) {
            FillSolid(dc, line, SystemColour(base::COLOR_HIGHLIGHT));
            colour = SystemColour(base::COLOR_HIGHLIGHTTEXT);
        }
        // DT_NOPREFIX shows an ampersand as it is, where it would otherwise underline the next
        // character.
        DrawLabel(dc, state.model.At(row).text, RECT{line.left + 2, line.top, line.right, line.bottom},
                  gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX, colour);
        if (selected && focused)
            DrawFocusFrame(dc, line);
    }
}

// The user moved the selection.
void UserSelect(HWND hwnd, ListBoxState& state, int row) {
    // Lets KeyDown pass rows outside the list: Up on row 0 asks for -1 and stays at 0. An empty
    // list clamps to 0, which the next check turns away.
    row = std::clamp(row, 0, std::max(0, state.model.Count() - 1));
    if (!state.model.Valid(row))
        return;
    // Comes before the test for an unchanged selection, so a key brings a selected row back into
    // view after scrolling, without a notice to the parent.
    ShowRow(hwnd, state, row);
    if (row == state.model.Selection())
        return;
    state.model.Select(row);
    InvalidateRect(hwnd, nullptr, false);
    // Sent last, when the selection is already stored, so a parent that asks for LB_GETCURSEL in
    // its handler gets the new row.
    if (!state.dropped && (StyleOf(hwnd) & LBS_NOTIFY))
        NotifyParent(hwnd, LBN_SELCHANGE);
}

void KeyDown(HWND hwnd, ListBoxState& state, int virtualKey) {
    int selection = state.model.Selection();
    int page = VisibleRows(hwnd, state);
    switch (virtualKey) {
    case VK_UP:
        // With nothing selected, Up and Down both start at the first row.
        UserSelect(hwnd, state, selection < 0 ? 0 : selection - 1);
        break;
    case VK_DOWN:
        UserSelect(hwnd, state, selection < 0 ? 0 : selection + 1);
        break;
    case VK_PRIOR:
        // A page moves by one row less than is visible: from row 10 with 6 visible, Page Up goes
        // to 5 and Page Down to 15. No selection counts as row 0.
        UserSelect(hwnd, state, std::max(0, selection) - page + 1);
        break;
    case VK_NEXT:
        UserSelect(hwnd, state, std::max(0, selection) + page - 1);
        break;
    case VK_HOME:
        UserSelect(hwnd, state, 0);
        break;
    case VK_END:
        UserSelect(hwnd, state, state.model.Count() - 1);
        break;
    default:
        ForwardDialogKey(hwnd, virtualKey);
        break;
    }
}

// Moves only the top row and leaves the selection as it was. The cases pass unchecked sums, since
// SetTop clamps them; `position` counts only for the thumb requests.
void Scroll(HWND hwnd, ListBoxState& state, int request, int position) {
    int page = VisibleRows(hwnd, state);
    switch (request) {
    case SB_LINEUP:
        SetTop(hwnd, state, state.top - 1);
        break;
    case SB_LINEDOWN:
        SetTop(hwnd, state, state.top + 1);
        break;
    case SB_PAGEUP:
        SetTop(hwnd, state, state.top - page);
        break;
    case SB_PAGEDOWN:
        SetTop(hwnd, state, state.top + page);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        SetTop(hwnd, state, position);
        break;
    case SB_TOP:
        SetTop(hwnd, state, 0);
        break;
    case SB_BOTTOM:
        SetTop(hwnd, state, MaxTop(hwnd, state));
        break;
    default:
        break;
    }
}

// Answers the length without the closing zero, so the buffer must have room for one byte more. A
// zero buffer asks for the length alone, which is how LB_GETTEXTLEN uses it.
LRESULT CopyText(const ListBoxState& state, WPARAM index, LPARAM buffer) {
    // Checked at full width before the index is narrowed to int, so a huge value cannot wrap round
    // to an existing row.
    if (!state.model.Valid(static_cast<intptr_t>(index)))
        return LB_ERR;
    const std::string& text = state.model.At(static_cast<int>(index)).text;
    if (buffer) {
        std::memcpy(reinterpret_cast<char*>(buffer), text.data(), text.size());
        reinterpret_cast<char*>(buffer)[text.size()] = '\0';
    }
    return static_cast<LRESULT>(text.size());
}

} // namespace

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ListBoxState* state = States().Find(hwnd);
    // Messages that come before WM_NCCREATE or after WM_NCDESTROY find no state and get the
    // default handling.
    if (!state && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        state = States().Make(hwnd);
        // The class name is looked at once, here; the rest of the code goes by the flag.
        state->dropped = GetClassName(hwnd) == kComboListClass;
        if (state->dropped && lParam) {
            // The drop-down list passes itself as the creation parameter.
            const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
            state->combo = static_cast<HWND>(reinterpret_cast<uintptr_t>(create->lpCreateParams));
        }
        return 1;
    case WM_CREATE:
        // The style is read for the bar only at creation, so setting WS_VSCROLL later adds none.
        // The bar stands inside the frame, in the strip RowsArea leaves free.
        if (StyleOf(hwnd) & WS_VSCROLL) {
            RECT client = ClientRect(hwnd);
            int border = state->dropped ? 1 : kBorder;
            state->scrollBar =
                CreateWindowEx(0, kScrollBarClass, "", WS_CHILD | WS_VISIBLE | SBS_VERT,
                               client.right - border - kScrollBarSize, client.top + border, kScrollBarSize,
                               std::max(0, client.Height() - 2 * border), hwnd);
            SyncScrollBar(hwnd, *state);
        }
        return 0;
    case WM_NCDESTROY:
        States().Drop(hwnd);
        return 0;
    case WM_SIZE:
        if (state->scrollBar) {
            RECT client = ClientRect(hwnd);
            int border = state->dropped ? 1 : kBorder;
            MoveWindow(state->scrollBar, client.right - border - kScrollBarSize, client.top + border,
                       kScrollBarSize, std::max(0, client.Height() - 2 * border), true);
        }
        // A taller list shows more rows and may have to scroll back: 20 rows at top 14, growing
        // from 6 visible to 10, go to top 10.
        ContentChanged(hwnd, *state);
        return 0;
    case WM_PAINT:
        Paint(hwnd, *state);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself; erasing it first would only flicker.
        return 1;
    case WM_SETFONT:
        state->font = gdi::HFONT(static_cast<base::Handle>(wParam));
        // The row height comes from the font, so the page size and the furthest top row may change
        // with it.
        ContentChanged(hwnd, *state);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(state->font.value);
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, false);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The focus frame on the selected row comes and goes with the focus.
        InvalidateRect(hwnd, nullptr, false);
        if (!state->dropped && (StyleOf(hwnd) & LBS_NOTIFY))
            NotifyParent(hwnd, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN: {
        int row = RowAt(hwnd, *state, PointFromLParam(lParam));
        // A dropped list takes no focus and leaves its own selection alone; it only reports the
        // row. It returns right after the send and uses no state, as the drop-down list may close
        // it in answer.
        if (state->dropped) {
            if (row >= 0)
                SendMessage(state->combo, kComboListChosen, static_cast<WPARAM>(row), 0);
            return 0;
        }
        // A click below the last row still takes the focus but keeps the selection.
        SetFocus(hwnd);
        if (row >= 0)
            UserSelect(hwnd, *state, row);
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        // The second of two quick presses arrives as a double click and has to choose a row just
        // as a single one does.
        if (state->dropped)
            return ListBoxProc(hwnd, WM_LBUTTONDOWN, wParam, lParam);
        int row = RowAt(hwnd, *state, PointFromLParam(lParam));
        if (row >= 0) {
            // Selecting first means that a parent hears of a new selection before it hears of the
            // double click.
            UserSelect(hwnd, *state, row);
            if (StyleOf(hwnd) & LBS_NOTIFY)
                NotifyParent(hwnd, LBN_DBLCLK);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state->dropped) {
            int row = RowAt(hwnd, *state, PointFromLParam(lParam));
            // Redraws only when the pointer reaches another row. Off the rows the last one stays
            // selected, and no notice is sent.
            if (row >= 0 && row != state->model.Selection()) {
                state->model.Select(row);
                InvalidateRect(hwnd, nullptr, false);
            }
        }
        return 0;
    case WM_KEYDOWN:
        KeyDown(hwnd, *state, static_cast<int>(wParam));
        return 0;
    case WM_VSCROLL:
        Scroll(hwnd, *state, LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
        return 0;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // Only LB_ADDSTRING looks at LBS_SORT; LB_INSERTSTRING passes the caller's index on
        // without it.
        int index = message == LB_ADDSTRING ? state->model.Add(text, (StyleOf(hwnd) & LBS_SORT) != 0)
                                            : state->model.Insert(static_cast<intptr_t>(wParam), text);
        ContentChanged(hwnd, *state);
        return index < 0 ? LB_ERR : index;
    }
    case LB_DELETESTRING: {
        int left = state->model.Delete(static_cast<intptr_t>(wParam));
        ContentChanged(hwnd, *state);
        return left < 0 ? LB_ERR : left;
    }
    case LB_RESETCONTENT:
        state->model.Clear();
        state->top = 0;
        ContentChanged(hwnd, *state);
        return 0;
    case LB_SETCURSEL: {
        bool valid = state->model.Select(static_cast<intptr_t>(wParam));
        // The model's selection is shown, not wParam; when nothing is selected this scrolls
        // nothing.
        ShowRow(hwnd, *state, state->model.Selection());
        InvalidateRect(hwnd, nullptr, false);
        // A valid request that leaves nothing selected is also answered with LB_ERR.
        return valid && state->model.Selection() >= 0 ? state->model.Selection() : LB_ERR;
    }
    case LB_GETCURSEL:
        return state->model.Selection() < 0 ? LB_ERR : state->model.Selection();
    case LB_GETTEXT:
        return CopyText(*state, wParam, lParam);
    case LB_GETTEXTLEN:
        return CopyText(*state, wParam, 0);
    case LB_GETCOUNT:
        return state->model.Count();
    case LB_GETTOPINDEX:
        return state->top;
    case LB_SETTOPINDEX:
        if (!state->model.Valid(static_cast<intptr_t>(wParam)))
            return LB_ERR;
        SetTop(hwnd, *state, static_cast<intptr_t>(wParam));
        return 0;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        // wParam goes to the model unchecked, as where the search starts; a null text is searched
        // for as an empty one.
        int found = state->model.Find(static_cast<intptr_t>(wParam),
                                      lParam ? reinterpret_cast<const char*>(lParam) : "",
                                      message == LB_FINDSTRINGEXACT);
        return found < 0 ? LB_ERR : found;
    }
    case LB_GETITEMDATA:
        if (!state->model.Valid(static_cast<intptr_t>(wParam)))
            return LB_ERR;
        return static_cast<LRESULT>(state->model.At(static_cast<int>(wParam)).data);
    case LB_SETITEMDATA:
        if (!state->model.Valid(static_cast<intptr_t>(wParam)))
            return LB_ERR;
        state->model.At(static_cast<int>(wParam)).data = static_cast<uintptr_t>(lParam);
        return 0;
    case LB_GETITEMHEIGHT:
        return ItemHeight(*state);
    case WM_GETDLGCODE:
        // Asks the dialog for the arrow keys, which would otherwise move the focus to another
        // control and never reach KeyDown.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace user::controls
