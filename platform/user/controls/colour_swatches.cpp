// Swatches: a grid of colour cells, filled row by row, each a sunken well of its colour. The
// selected cell has a black frame, and a dotted one too while the grid has the focus. A click on
// a cell, or an arrow key, selects and reports it (kColourPicked); a click on the selected cell
// reports it again, so its colour can be taken back after the fields changed. With
// kSwatchesSample the grid only shows its colours.
#include <algorithm>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/colour_chooser_parts.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace user::controls {
namespace {

// Keeps one state record per window in a table keyed by the handle, made at WM_NCCREATE and
// dropped at WM_NCDESTROY. SwatchesProc looks the record up for each message and hands it to the
// helpers. Cell positions are not stored: painting and hit testing both derive them from the
// client size through CellRect, so they agree after a resize. Clicks and arrow keys meet in Pick,
// which selects and notifies the parent, while the kSwatches requests change the state silently.
// Set the layout before the colours and the selection, because both are checked against the
// current cell count.
constexpr int kMostCells = 256;
constexpr int kFrame = 2; // room around each well for the selection frames

struct SwatchesState {
    // One white cell to begin with. The layout request clamps to at least one cell and one column,
    // so the divisions by columns never meet zero.
    std::vector<base::ColorRef> colours = std::vector<base::ColorRef>(1, base::Rgb(255, 255, 255));
    int columns = 1;
    int selection = -1;
};

StateTable<SwatchesState>& States() {
    static StateTable<SwatchesState> table;
    return table;
}

int Count(const SwatchesState& state) {
    return static_cast<int>(state.colours.size());
}

int Rows(const SwatchesState& state) {
    // Rounds up so that a partly filled last row counts: 10 cells in 4 columns give (10 + 3) / 4 =
    // 3 rows.
    return (Count(state) + state.columns - 1) / state.columns;
}

// Whole-pixel division leaves the remainder unused at the right and bottom: a client 100 wide with
// 8 columns gets cells of 12, and the last 4 pixels belong to no cell.
RECT CellRect(HWND hwnd, const SwatchesState& state, int cell) {
    RECT client = ClientRect(hwnd);
    int width = client.Width() / state.columns;
    int height = client.Height() / std::max(1, Rows(state));
    int left = client.left + (cell % state.columns) * width;
    int top = client.top + (cell / state.columns) * height;
    return RECT{left, top, left + width, top + height};
}

bool IsSample(HWND hwnd) {
    return (StyleOf(hwnd) & kSwatchesSample) != 0;
}

void Paint(HWND hwnd, const SwatchesState& state) {
    ControlPaint paint(hwnd, gdi::HFONT{});
    gdi::HDC dc = paint.Dc();
    if (!dc)
        return;
    FillSolid(dc, paint.Client(), SystemColour(base::COLOR_BTNFACE));
    // A sample draws no selection frames, so its wells take the whole cell.
    int inset = IsSample(hwnd) ? 0 : kFrame;
    for (int cell = 0; cell < Count(state); ++cell) {
        RECT outer = CellRect(hwnd, state, cell);
        RECT well{outer.left + inset, outer.top + inset, outer.right - inset, outer.bottom - inset};
        DrawEdge3d(dc, well, Edge::Sunken);
        FillSolid(dc, RECT{well.left + 2, well.top + 2, well.right - 2, well.bottom - 2},
                  state.colours[static_cast<size_t>(cell)]);
        if (cell != state.selection || IsSample(hwnd))
            continue;
        // The black frame lies one pixel inside the cell and the dotted one on its border, both
        // within the kFrame margin around the well.
        FrameSolid(dc, RECT{outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1},
                   base::Rgb(0, 0, 0));
        if (GetFocus() == hwnd)
            DrawFocusFrame(dc, outer);
    }
}

// Ignores a cell out of range, including the -1 CellAt gives for a miss. The notification comes
// last because the parent's handler may change or destroy the control; state is not read after it.
void Pick(HWND hwnd, SwatchesState& state, int cell) {
    if (cell < 0 || cell >= Count(state))
        return;
    state.selection = cell;
    InvalidateRect(hwnd, nullptr, false);
    NotifyParent(hwnd, kColourPicked);
}

int CellAt(HWND hwnd, const SwatchesState& state, POINT point) {
    for (int cell = 0; cell < Count(state); ++cell) {
        if (Contains(CellRect(hwnd, state, cell), point))
            return cell;
    }
    return -1;
}

void KeyDown(HWND hwnd, SwatchesState& state, int virtualKey) {
    // Without a selection the keys start from cell 0, so Right picks cell 1. A move past the edge
    // picks the same cell again: with 10 cells in 4 columns, Down from 7 would reach 11, beyond 9,
    // and stays at 7.
    int from = std::max(0, state.selection);
    int last = Count(state) - 1;
    switch (virtualKey) {
    case VK_LEFT:
        Pick(hwnd, state, std::max(0, from - 1));
        break;
    case VK_RIGHT:
        Pick(hwnd, state, std::min(last, from + 1));
        break;
    case VK_UP:
        Pick(hwnd, state, from >= state.columns ? from - state.columns : from);
        break;
    case VK_DOWN:
        Pick(hwnd, state, from + state.columns <= last ? from + state.columns : from);
        break;
    default:
        ForwardDialogKey(hwnd, virtualKey);
        break;
    }
}

} // namespace

LRESULT SwatchesProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    SwatchesState* state = States().Find(hwnd);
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
        // Claims the erase, since Paint fills the whole client area itself.
        return 1;
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, false);
        return 0;
    case WM_LBUTTONDOWN: {
        if (IsSample(hwnd))
            return 0;
        if (StyleOf(hwnd) & WS_TABSTOP)
            SetFocus(hwnd);
        // SetFocus runs focus handlers before it returns, and one of them may destroy this window,
        // so the state is looked up again.
        if ((state = States().Find(hwnd)))
            Pick(hwnd, *state, CellAt(hwnd, *state, PointFromLParam(lParam)));
        return 0;
    }
    case WM_KEYDOWN:
        KeyDown(hwnd, *state, static_cast<int>(wParam));
        return 0;
    case kSwatchesSetLayout: {
        int cells = std::clamp(static_cast<int>(wParam), 1, kMostCells);
        // Cells that remain keep their colours and new ones start white. Going from 10 cells to 6
        // also clears a selection of 7.
        state->colours.resize(static_cast<size_t>(cells), base::Rgb(255, 255, 255));
        state->columns = std::clamp(static_cast<int>(lParam), 1, cells);
        if (state->selection >= cells)
            state->selection = -1;
        InvalidateRect(hwnd, nullptr, false);
        return 0;
    }
    case kSwatchesSetColour:
        if (static_cast<int>(wParam) >= Count(*state))
            return 0;
        // Keeps the low 24 bits, the three colour channels.
        state->colours[wParam] = static_cast<base::ColorRef>(lParam) & 0xFFFFFF;
        InvalidateRect(hwnd, nullptr, false);
        return 1;
    case kSwatchesGetColour:
        return static_cast<int>(wParam) < Count(*state) ? static_cast<LRESULT>(state->colours[wParam]) : 0;
    case kSwatchesSetSelection: {
        // Goes through the signed type so that -1 arrives as a negative number and clears the
        // selection, as does an index past the end.
        int cell = static_cast<int>(static_cast<intptr_t>(wParam));
        state->selection = cell >= 0 && cell < Count(*state) ? cell : -1;
        InvalidateRect(hwnd, nullptr, false);
        return 0;
    }
    case kSwatchesGetSelection:
        return state->selection;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace user::controls
