// The drop-down list (a combo box of the CBS_DROPDOWNLIST kind): a sunken field that shows the
// selected item and a button with a down arrow. A click on it, F4 or Alt+Down opens the list
// below the field (CBN_DROPDOWN); a press on a row of the open list chooses it, Enter chooses the
// highlighted row, and Escape, a second click on the field, losing the focus or a press anywhere
// else closes the list unchanged. A choice that changes the selection reports CBN_SELCHANGE, and
// then the closing reports CBN_CLOSEUP. While the list is closed, Up and Down (and Home and End)
// move the selection with CBN_SELCHANGE. CB_SETCURSEL and the other requests report nothing.
#include <algorithm>
#include <cstring>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/controls/list_model.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/system_metrics.h"
#include "platform/user/window.h"

namespace user::controls {
namespace {

// Keeps the items and the selection in a ListModel per combo, and builds a separate popup window
// from them each time the list opens. DropDown creates and fills the popup and installs a mouse
// hook; CloseUp undoes both and applies the choice, if there is one. The ways of closing (keys,
// clicks, focus loss, disabling, the popup's kComboListChosen message) all go through CloseUp. The
// popup's highlight and the model's selection are separate while the list is open, and they meet
// again only when a row is chosen. Parent notifications can re-enter or destroy the combo, which
// decides the order of many steps here.
constexpr int kMostRowsShown = 8;

// A non-zero list is the test for being open. DropDown sets list and hook together and CloseUp
// clears them together; hook can stay 0 if installing it fails.
struct ComboState {
    gdi::HFONT font;
    ListModel model;
    HWND list = 0; // the open list, 0 while closed
    HHOOK hook = 0;
};

StateTable<ComboState>& States() {
    static StateTable<ComboState> table;
    return table;
}

// The one open list of the thread and the hook that closes it on a press elsewhere.
HWND g_droppedCombo = 0;

void CloseUp(HWND hwnd, ComboState& state, int chosen);

// A hook procedure gets no pointer to the combo, so it finds the open one through g_droppedCombo.
LRESULT OutsidePressHook(int code, WPARAM wParam, LPARAM lParam) {
    HWND combo = g_droppedCombo;
    ComboState* state = combo ? States().Find(combo) : nullptr;
    // Copied before CloseUp, which zeroes state->hook and whose notifications may end the state
    // altogether; the handle is still needed for CallNextHookEx.
    HHOOK hook = state ? state->hook : 0;
    const auto* mouse = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    if (code == HC_ACTION && state && state->list && mouse &&
        (wParam == WM_LBUTTONDOWN || wParam == WM_RBUTTONDOWN || wParam == WM_MBUTTONDOWN)) {
        HWND target = mouse->hwnd;
        // A press on the combo itself counts as inside because WM_LBUTTONDOWN closes the list for
        // it. If the hook closed it first, that same click would find the list closed and open it
        // again.
        bool inside = target == combo || target == state->list || IsChild(state->list, target);
        if (!inside)
            CloseUp(combo, *state, -1);
    }
    // The press is passed on even when it closed the list, so the hook itself does not swallow the
    // click.
    return CallNextHookEx(hook, code, wParam, lParam);
}

void Notify(HWND hwnd, int code) {
    NotifyParent(hwnd, code);
}

void DropDown(HWND hwnd, ComboState& state) {
    if (state.list || !IsWindowEnabled(hwnd))
        return;
    // Sent before the items are read, so the parent can still fill the combo in its handler.
    Notify(hwnd, CBN_DROPDOWN);
    // The handler may have destroyed the combo or opened the list itself. IsWindow is tested first
    // so that state is not touched once the window is gone.
    if (!IsWindow(hwnd) || state.list)
        return;
    RECT window;
    GetWindowRect(hwnd, &window);
    // An empty combo still opens one row high, and 20 items show 8 rows with a scroll bar. With a
    // line height of 13, those 8 rows need 8 * (13 + 2) + 2 = 122 pixels.
    int rows = std::clamp(state.model.Count(), 1, kMostRowsShown);
    int height = rows * (FontLineHeight(state.font) + 2) + 2;
    uint32_t style = WS_POPUP | (state.model.Count() > kMostRowsShown ? WS_VSCROLL : 0);
    // WS_EX_NOACTIVATE matters: if the popup took the focus, the combo's WM_KILLFOCUS would close
    // it at once. The style lacks WS_VISIBLE, so the list is filled while hidden and shown by
    // SetWindowPos below.
    HWND list = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST, kComboListClass, "",
                               style, window.left, window.bottom, window.Width(), height, hwnd, 0,
                               reinterpret_cast<void*>(static_cast<uintptr_t>(hwnd)));
    if (!list)
        return;
    if (state.font)
        SendMessage(list, WM_SETFONT, static_cast<WPARAM>(state.font.value), 0);
    // The popup gets its own copy of the texts, so later changes to the model do not reach an open
    // list. Its style carries no LBS_SORT: the rows have to keep the model's order, because a row
    // number comes back as a model index.
    for (int i = 0; i < state.model.Count(); ++i)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(state.model.At(i).text.c_str()));
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(state.model.Selection()), 0);
    state.list = list;
    g_droppedCombo = hwnd;
    state.hook = SetWindowsHookEx(WH_MOUSE, OutsidePressHook, 0);
    SetWindowPos(list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(hwnd, nullptr, false);
}

// chosen -1: closed without a choice.
void CloseUp(HWND hwnd, ComboState& state, int chosen) {
    if (!state.list)
        return;
    HWND list = state.list;
    // Cleared before the popup is destroyed, so that a nested CloseUp, set off by a message during
    // the teardown, returns at the check above and does not destroy or report twice.
    state.list = 0;
    if (state.hook)
        UnhookWindowsHookEx(state.hook);
    state.hook = 0;
    if (g_droppedCombo == hwnd)
        g_droppedCombo = 0;
    DestroyWindow(list);
    InvalidateRect(hwnd, nullptr, false);
    // Skips -1, the row already selected, and a row that no longer exists because items were
    // removed while the list was open.
    if (chosen >= 0 && chosen != state.model.Selection() && state.model.Valid(chosen)) {
        state.model.Select(chosen);
        Notify(hwnd, CBN_SELCHANGE);
    }
    // The CBN_SELCHANGE handler may have destroyed the combo, so from here on just the handle is
    // used, not state.
    if (IsWindow(hwnd))
        Notify(hwnd, CBN_CLOSEUP);
}

void Paint(HWND hwnd, const ComboState& state) {
    ControlPaint paint(hwnd, state.font);
    gdi::HDC dc = paint.Dc();
    if (!dc)
        return;
    RECT client = paint.Client();
    bool enabled = IsWindowEnabled(hwnd);
    FillSolid(dc, client, enabled ? SystemColour(base::COLOR_WINDOW) : SystemColour(base::COLOR_BTNFACE));
    DrawEdge3d(dc, client, Edge::Sunken);
    // The button lies inside the two-pixel sunken edge. The max keeps its left side from passing
    // the field's left edge when the control is narrower than the button.
    RECT button{std::max(client.left + 2, client.right - 2 - kScrollBarSize), client.top + 2,
                client.right - 2, client.bottom - 2};
    FillSolid(dc, button, SystemColour(base::COLOR_BTNFACE));
    if (state.list)
        FrameSolid(dc, button, SystemColour(base::COLOR_BTNSHADOW));
    else
        DrawEdge3d(dc, button, Edge::Raised);
    DrawArrow(dc, button, ArrowDirection::Down,
              enabled ? SystemColour(base::COLOR_BTNTEXT) : SystemColour(base::COLOR_GRAYTEXT));
    RECT field{client.left + 3, client.top + 3, button.left - 1, client.bottom - 3};
    base::ColorRef colour =
        enabled ? SystemColour(base::COLOR_WINDOWTEXT) : SystemColour(base::COLOR_GRAYTEXT);
    // While the list is open its own row carries the highlight, so the field is drawn plain.
    bool focused = GetFocus() == hwnd && !state.list;
    if (focused) {
        FillSolid(dc, field, SystemColour(base::COLOR_HIGHLIGHT));
        colour = SystemColour(base::COLOR_HIGHLIGHTTEXT);
    }
    if (state.model.Valid(state.model.Selection()))
        DrawLabel(dc, state.model.At(state.model.Selection()).text,
                  RECT{field.left + 2, field.top, field.right, field.bottom},
                  gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX, colour);
    if (focused)
        DrawFocusFrame(dc, field);
}

void MoveSelection(HWND hwnd, ComboState& state, int row) {
    // Must come before the clamp, whose upper bound would be -1, below its lower bound, with no
    // items.
    if (state.model.Count() == 0)
        return;
    // Lets callers pass a row one step too far: with 5 items, Down on row 4 asks for 5, gets 4,
    // and ends at the next check without a notification.
    row = std::clamp(row, 0, state.model.Count() - 1);
    if (row == state.model.Selection())
        return;
    state.model.Select(row);
    InvalidateRect(hwnd, nullptr, false);
    Notify(hwnd, CBN_SELCHANGE);
}

// The toggle keys come first and work in both states. After them an open list takes the remaining
// keys, and only a closed one lets them move the selection or go on to the dialog.
void KeyDown(HWND hwnd, ComboState& state, int virtualKey) {
    // The high bit of GetKeyState says the key is down.
    bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
    if (virtualKey == VK_F4 || (alt && (virtualKey == VK_DOWN || virtualKey == VK_UP))) {
        if (state.list)
            CloseUp(hwnd, state, -1);
        else
            DropDown(hwnd, state);
        return;
    }
    if (state.list) {
        if (virtualKey == VK_RETURN) {
            // The highlighted row is read as an argument, so before CloseUp destroys the list.
            // LB_ERR is -1, which closes without a choice.
            CloseUp(hwnd, state, static_cast<int>(SendMessage(state.list, LB_GETCURSEL, 0, 0)));
            return;
        }
        if (virtualKey == VK_ESCAPE) {
            CloseUp(hwnd, state, -1);
            return;
        }
        // Moves the highlight in the popup alone; the model's selection stays as it was, which is
        // why Escape has nothing to restore.
        SendMessage(state.list, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 0);
        return;
    }
    int selection = state.model.Selection();
    switch (virtualKey) {
    case VK_UP:
    case VK_LEFT:
        // With nothing selected, an arrow in either direction starts at the first item.
        MoveSelection(hwnd, state, selection < 0 ? 0 : selection - 1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        MoveSelection(hwnd, state, selection < 0 ? 0 : selection + 1);
        break;
    case VK_HOME:
        MoveSelection(hwnd, state, 0);
        break;
    case VK_END:
        MoveSelection(hwnd, state, state.model.Count() - 1);
        break;
    default:
        ForwardDialogKey(hwnd, virtualKey);
        break;
    }
}

// Serves both text requests: without a buffer it answers just the length. The buffer must hold the
// length plus one: "abc" writes 4 bytes and answers 3. The index is checked at full width before
// it is narrowed to int.
LRESULT CopyText(const ComboState& state, WPARAM index, LPARAM buffer) {
    if (!state.model.Valid(static_cast<intptr_t>(index)))
        return CB_ERR;
    const std::string& text = state.model.At(static_cast<int>(index)).text;
    if (buffer) {
        std::memcpy(reinterpret_cast<char*>(buffer), text.data(), text.size());
        reinterpret_cast<char*>(buffer)[text.size()] = '\0';
    }
    return static_cast<LRESULT>(text.size());
}

} // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ComboState* state = States().Find(hwnd);
    if (!state && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        States().Make(hwnd);
        return 1;
    case WM_DESTROY:
        // Closes the list while the window and its state still exist; the state is dropped later,
        // at WM_NCDESTROY.
        CloseUp(hwnd, *state, -1);
        return 0;
    case WM_NCDESTROY:
        // Catches a hook that is still installed, since it must not outlive the state it looks up.
        if (state->hook)
            UnhookWindowsHookEx(state->hook);
        if (g_droppedCombo == hwnd)
            g_droppedCombo = 0;
        States().Drop(hwnd);
        return 0;
    case WM_PAINT:
        Paint(hwnd, *state);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        // Only the handle is kept; the control does not delete the font.
        state->font = gdi::HFONT(static_cast<base::Handle>(wParam));
        if (lParam)
            InvalidateRect(hwnd, nullptr, false);
        return 0;
    case WM_GETFONT:
        return static_cast<LRESULT>(state->font.value);
    case WM_ENABLE:
        // A disabled combo cannot stay open, just as DropDown refuses to open one.
        if (!wParam)
            CloseUp(hwnd, *state, -1);
        InvalidateRect(hwnd, nullptr, false);
        return 0;
    case WM_SETFOCUS:
        InvalidateRect(hwnd, nullptr, false);
        Notify(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        CloseUp(hwnd, *state, -1);
        InvalidateRect(hwnd, nullptr, false);
        // CloseUp may have notified the parent, whose handler can destroy the combo, so the window
        // is checked before the second report.
        if (IsWindow(hwnd))
            Notify(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click and is treated as a plain press,
    // so fast clicking still toggles the list.
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        if (state->list)
            CloseUp(hwnd, *state, -1);
        else
            DropDown(hwnd, *state);
        return 0;
    case WM_CANCELMODE:
        CloseUp(hwnd, *state, -1);
        return 0;
    case WM_KEYDOWN:
        KeyDown(hwnd, *state, static_cast<int>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
            // With Alt held, the arrows arrive as system keys. They are passed on as F4 to share
            // its toggle; Alt+F4 itself goes to DefWindowProc and keeps its usual meaning.
            KeyDown(hwnd, *state, VK_F4);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case kComboListChosen:
        // wParam is the row in the popup, used directly as the model index.
        CloseUp(hwnd, *state, static_cast<int>(wParam));
        return 0;
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        const char* text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // CBS_SORT affects only CB_ADDSTRING; CB_INSERTSTRING puts the item at the position the
        // caller gives.
        int index = message == CB_ADDSTRING ? state->model.Add(text, (StyleOf(hwnd) & CBS_SORT) != 0)
                                            : state->model.Insert(static_cast<intptr_t>(wParam), text);
        InvalidateRect(hwnd, nullptr, false);
        return index < 0 ? CB_ERR : index;
    }
    case CB_DELETESTRING: {
        int left = state->model.Delete(static_cast<intptr_t>(wParam));
        InvalidateRect(hwnd, nullptr, false);
        return left < 0 ? CB_ERR : left;
    }
    case CB_RESETCONTENT:
        state->model.Clear();
        InvalidateRect(hwnd, nullptr, false);
        return 0;
    case CB_GETCOUNT:
        return state->model.Count();
    case CB_GETCURSEL:
        return state->model.Selection() < 0 ? CB_ERR : state->model.Selection();
    case CB_SETCURSEL: {
        bool valid = state->model.Select(static_cast<intptr_t>(wParam));
        InvalidateRect(hwnd, nullptr, false);
        // Answers CB_ERR both when the index is refused and when the request leaves nothing
        // selected, so the answer alone does not tell the two apart.
        return valid && state->model.Selection() >= 0 ? state->model.Selection() : CB_ERR;
    }
    case CB_GETLBTEXT:
        return CopyText(*state, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return CopyText(*state, wParam, 0);
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: {
        int found = state->model.Find(static_cast<intptr_t>(wParam),
                                      lParam ? reinterpret_cast<const char*>(lParam) : "",
                                      message == CB_FINDSTRINGEXACT);
        return found < 0 ? CB_ERR : found;
    }
    case CB_GETITEMDATA:
        if (!state->model.Valid(static_cast<intptr_t>(wParam)))
            return CB_ERR;
        // An item whose stored value is -1 gives the same answer as CB_ERR.
        return static_cast<LRESULT>(state->model.At(static_cast<int>(wParam)).data);
    case CB_SETITEMDATA:
        if (!state->model.Valid(static_cast<intptr_t>(wParam)))
            return CB_ERR;
        state->model.At(static_cast<int>(wParam)).data = static_cast<uintptr_t>(lParam);
        return 0;
    case CB_SHOWDROPDOWN:
        if (wParam)
            DropDown(hwnd, *state);
        else
            CloseUp(hwnd, *state, -1);
        // Answers 1 whether or not the list opened; CB_GETDROPPEDSTATE tells the actual state.
        return 1;
    case CB_GETDROPPEDSTATE:
        return state->list ? 1 : 0;
    case WM_GETDLGCODE:
        // Asks the dialog to leave the arrows to the combo, where they change the selection, not
        // the focus.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace user::controls
