// The tab strip: a row of tabs along the top of a raised panel, the selected tab drawn a little
// larger and joined to the panel. Each tab is as wide as its text and a margin; when the row is
// wider than the strip every tab is narrowed alike, so all of them stay in reach. The first tab
// added is selected. A click on another tab, or Left, Right, Home and End while the strip has
// the focus, asks the parent with TCN_SELCHANGING (a non-zero answer keeps the selection) and
// then tells it TCN_SELCHANGE; TCM_SETCURSEL selects without a word. The parent puts what the
// selected tab shows (a page) into the area TCM_ADJUSTRECT gives.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace user::controls {
namespace {

constexpr int kTextMargin = 6; // on each side of a tab's text
constexpr int kRowStart = 2;   // the first tab's left edge
constexpr int kRaise = 2;      // how much larger the selected tab is on each side and at the top
constexpr int kPageInset = 4;  // from the panel's edge to the page area

struct TabItem {
    std::string text;
    LPARAM param = 0;
};

struct TabState {
    gdi::HFONT font;
    std::vector<TabItem> items;
    int selection = -1;
};

StateTable<TabState>& States() {
    static StateTable<TabState> table;
    return table;
}

int RowHeight(const TabState& state) {
    return FontLineHeight(state.font) + 6 + kRaise;
}

// The tabs' rectangles as drawn unselected, in client coordinates.
std::vector<RECT> TabRects(HWND hwnd, const TabState& state) {
    std::vector<int> widths;
    int64_t total = 0;
    for (const TabItem& item : state.items) {
        widths.push_back(FontTextWidth(state.font, item.text) + 2 * kTextMargin);
        total += widths.back();
    }
    int64_t room = std::max(1, ClientRect(hwnd).Width() - 2 * kRowStart);
    std::vector<RECT> rects;
    int x = kRowStart;
    int height = RowHeight(state);
    for (int width : widths) {
        if (total > room)
            width = std::max(1, static_cast<int>(int64_t{width} * room / total));
        rects.push_back(RECT{x, kRaise, x + width, height});
        x += width;
    }
    return rects;
}

RECT Raised(const RECT& tab) {
    return RECT{tab.left - kRaise, tab.top - kRaise, tab.right + kRaise, tab.bottom + 1};
}

void PaintTab(gdi::HDC dc, HWND hwnd, const TabItem& item, RECT tab, bool selected) {
    FillSolid(dc, tab, SystemColour(base::COLOR_BTNFACE));
    // The outline leaves the bottom open, where the tab meets the panel.
    FillSolid(dc, RECT{tab.left, tab.top + 1, tab.left + 1, tab.bottom},
              SystemColour(base::COLOR_BTNHIGHLIGHT));
    FillSolid(dc, RECT{tab.left + 1, tab.top, tab.right - 1, tab.top + 1},
              SystemColour(base::COLOR_BTNHIGHLIGHT));
    FillSolid(dc, RECT{tab.right - 2, tab.top + 1, tab.right - 1, tab.bottom},
              SystemColour(base::COLOR_BTNSHADOW));
    FillSolid(dc, RECT{tab.right - 1, tab.top + 2, tab.right, tab.bottom},
              SystemColour(base::COLOR_3DDKSHADOW));
    RECT text{tab.left + 1, tab.top + 1, tab.right - 2, tab.bottom};
    base::ColorRef colour =
        IsWindowEnabled(hwnd) ? SystemColour(base::COLOR_BTNTEXT) : SystemColour(base::COLOR_GRAYTEXT);
    DrawLabel(dc, item.text, text, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX,
              colour);
    if (selected && GetFocus() == hwnd)
        DrawFocusFrame(dc, RECT{text.left + 2, text.top + 2, text.right - 2, text.bottom - 2});
}

void Paint(HWND hwnd, const TabState& state) {
    ControlPaint paint(hwnd, state.font);
    gdi::HDC dc = paint.Dc();
    if (!dc)
        return;
    RECT client = paint.Client();
    FillSolid(dc, client, SystemColour(base::COLOR_BTNFACE));
    int height = RowHeight(state);
    DrawEdge3d(dc, RECT{client.left, client.top + height, client.right, client.bottom}, Edge::Raised);
    std::vector<RECT> rects = TabRects(hwnd, state);
    for (size_t index = 0; index < rects.size(); ++index) {
        if (static_cast<int>(index) != state.selection)
            PaintTab(dc, hwnd, state.items[index], rects[index], false);
    }
    if (state.selection >= 0 && static_cast<size_t>(state.selection) < rects.size())
        PaintTab(dc, hwnd, state.items[static_cast<size_t>(state.selection)],
                 Raised(rects[static_cast<size_t>(state.selection)]), true);
}

LRESULT Notify(HWND hwnd, int code) {
    HWND parent = GetParent(hwnd);
    if (!parent)
        return 0;
    NMHDR header;
    header.hwndFrom = hwnd;
    header.idFrom = static_cast<uintptr_t>(GetDlgCtrlID(hwnd));
    header.code = code;
    return SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// The user picked a tab: the parent may refuse, and hears of the change when it is made.
void UserSelect(HWND hwnd, int index) {
    TabState* state = States().Find(hwnd);
    if (!state || index < 0 || static_cast<size_t>(index) >= state->items.size() || index == state->selection)
        return;
    if (Notify(hwnd, TCN_SELCHANGING) != 0)
        return;
    state = States().Find(hwnd);
    if (!state || static_cast<size_t>(index) >= state->items.size())
        return;
    state->selection = index;
    InvalidateRect(hwnd, nullptr, false);
    Notify(hwnd, TCN_SELCHANGE);
}

int TabAt(HWND hwnd, const TabState& state, POINT point) {
    std::vector<RECT> rects = TabRects(hwnd, state);
    // The selected tab is drawn over its neighbours, so it is found first.
    if (state.selection >= 0 && static_cast<size_t>(state.selection) < rects.size() &&
        Contains(Raised(rects[static_cast<size_t>(state.selection)]), point))
        return state.selection;
    for (size_t index = 0; index < rects.size(); ++index) {
        if (Contains(rects[index], point))
            return static_cast<int>(index);
    }
    return -1;
}

void KeyDown(HWND hwnd, const TabState& state, int virtualKey) {
    int last = static_cast<int>(state.items.size()) - 1;
    int from = std::max(state.selection, 0);
    switch (virtualKey) {
    case VK_LEFT:
        UserSelect(hwnd, std::max(0, from - 1));
        break;
    case VK_RIGHT:
        UserSelect(hwnd, std::min(last, from + 1));
        break;
    case VK_HOME:
        UserSelect(hwnd, 0);
        break;
    case VK_END:
        UserSelect(hwnd, last);
        break;
    default:
        ForwardDialogKey(hwnd, virtualKey);
        break;
    }
}

// TCM_ADJUSTRECT: between the strip's rectangle and the page area inside its panel.
void AdjustRect(const TabState& state, bool toStrip, RECT* rect) {
    if (!rect)
        return;
    int top = RowHeight(state) + kPageInset;
    if (toStrip)
        *rect = RECT{rect->left - kPageInset, rect->top - top, rect->right + kPageInset,
                     rect->bottom + kPageInset};
    else
        *rect = RECT{rect->left + kPageInset, rect->top + top, rect->right - kPageInset,
                     rect->bottom - kPageInset};
}

bool ValidIndex(const TabState& state, WPARAM index) {
    return static_cast<intptr_t>(index) >= 0 && index < state.items.size();
}

} // namespace

LRESULT TabStripProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TabState* state = States().Find(hwnd);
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
    case WM_SETFONT:
        state->font = gdi::HFONT(static_cast<base::Handle>(wParam));
        if (lParam)
            InvalidateRect(hwnd, nullptr, false);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(state->font.value);
    case WM_SIZE:
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(hwnd, nullptr, false);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        int index = TabAt(hwnd, *state, PointFromLParam(lParam));
        if (index < 0)
            return 0;
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        UserSelect(hwnd, index);
        return 0;
    }
    case WM_KEYDOWN:
        KeyDown(hwnd, *state, static_cast<int>(wParam));
        return 0;
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(state->items.size());
    case TCM_GETITEM: {
        auto* item = reinterpret_cast<TCITEM*>(lParam);
        if (!item || !ValidIndex(*state, wParam))
            return 0;
        if (item->mask & TCIF_TEXT)
            item->pszText = state->items[wParam].text;
        if (item->mask & TCIF_PARAM)
            item->lParam = state->items[wParam].param;
        return 1;
    }
    case TCM_SETITEM: {
        const auto* item = reinterpret_cast<const TCITEM*>(lParam);
        if (!item || !ValidIndex(*state, wParam))
            return 0;
        if (item->mask & TCIF_TEXT)
            state->items[wParam].text = item->pszText;
        if (item->mask & TCIF_PARAM)
            state->items[wParam].param = item->lParam;
        InvalidateRect(hwnd, nullptr, false);
        return 1;
    }
    case TCM_INSERTITEM: {
        const auto* item = reinterpret_cast<const TCITEM*>(lParam);
        if (!item || static_cast<intptr_t>(wParam) < 0)
            return -1;
        size_t at = std::min<size_t>(wParam, state->items.size());
        TabItem added;
        if (item->mask & TCIF_TEXT)
            added.text = item->pszText;
        if (item->mask & TCIF_PARAM)
            added.param = item->lParam;
        state->items.insert(state->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
        if (state->selection < 0)
            state->selection = 0;
        else if (static_cast<size_t>(state->selection) >= at)
            ++state->selection;
        InvalidateRect(hwnd, nullptr, false);
        return static_cast<LRESULT>(at);
    }
    case TCM_DELETEITEM: {
        if (!ValidIndex(*state, wParam))
            return 0;
        int index = static_cast<int>(wParam);
        state->items.erase(state->items.begin() + index);
        // Taking away the selected tab leaves none selected; the parent picks the next.
        if (index == state->selection)
            state->selection = -1;
        else if (index < state->selection)
            --state->selection;
        InvalidateRect(hwnd, nullptr, false);
        return 1;
    }
    case TCM_DELETEALLITEMS:
        state->items.clear();
        state->selection = -1;
        InvalidateRect(hwnd, nullptr, false);
        return 1;
    case TCM_GETITEMRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (!rect || !ValidIndex(*state, wParam))
            return 0;
        *rect = TabRects(hwnd, *state)[wParam];
        return 1;
    }
    case TCM_GETCURSEL:
        return state->selection;
    case TCM_SETCURSEL: {
        if (!ValidIndex(*state, wParam))
            return -1;
        int previous = state->selection;
        state->selection = static_cast<int>(wParam);
        InvalidateRect(hwnd, nullptr, false);
        return previous;
    }
    case TCM_ADJUSTRECT:
        AdjustRect(*state, wParam != 0, reinterpret_cast<RECT*>(lParam));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace user::controls
