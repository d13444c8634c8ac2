/*
 * Builds dialogs from templates, runs them modally or modelessly and moves the keyboard focus
 * among their items. Build creates the window, whose WM_NCCREATE makes the DialogState, then
 * stores the procedure and creates the items; Initialise sends WM_INITDIALOG, and only then is the
 * dialog shown. From that point DialogProc offers each message to the caller's procedure first and
 * passes what it declines to DefaultHandling. Keys arrive through NavigateDialog, which works on
 * the outermost dialog so that nested pages share one tab order. Since callbacks can destroy the
 * dialog and so free its state, the state is looked up again after many of the calls that run
 * outside code.
 */
#include "platform/user/controls/dialog.h"

#include <algorithm>

#include "platform/base/display.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"

namespace user {

namespace controls {
namespace {

struct DialogState {
    // Empty from WM_NCCREATE until Build fills it in, and it may stay empty, so it is tested
    // before each call.
    DialogProcedure procedure;
    bool modal = false;
    bool initialised = false; // WM_INITDIALOG was sent
    // Set by EndDialog for modal dialogs only. DialogBoxIndirect uses it to tell a chosen result
    // from a dialog that went away without one.
    bool ended = false;
    int result = 0;
    std::vector<HWND> items; // template order
    HWND lastFocus = 0;      // the item that had the focus when the dialog was last deactivated
};

StateTable<DialogState>& States() {
    static StateTable<DialogState> table;
    return table;
}

struct ItemClass {
    const char* className;
    uint32_t style;
};

// These styles are combined with the item's own in Build, so an item can add bits but not remove
// them. Radio buttons get no WS_TABSTOP here, so a group can be entered with Tab only if the
// template gives it to one of them.
ItemClass ClassOf(DialogItemKind kind) {
    switch (kind) {
    case DialogItemKind::Static:
        return {kStaticClass, SS_LEFT};
    case DialogItemKind::PushButton:
        return {kButtonClass, BS_PUSHBUTTON | WS_TABSTOP};
    case DialogItemKind::DefaultPushButton:
        return {kButtonClass, BS_DEFPUSHBUTTON | WS_TABSTOP};
    case DialogItemKind::CheckBox:
        return {kButtonClass, BS_AUTOCHECKBOX | WS_TABSTOP};
    case DialogItemKind::RadioButton:
        return {kButtonClass, BS_AUTORADIOBUTTON};
    case DialogItemKind::GroupBox:
        return {kButtonClass, BS_GROUPBOX};
    case DialogItemKind::Edit:
        return {kEditClass, ES_AUTOHSCROLL | WS_TABSTOP};
    case DialogItemKind::MultiLineEdit:
        return {kEditClass, ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP};
    case DialogItemKind::ListBox:
        return {kListBoxClass, LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP};
    case DialogItemKind::DropDownList:
        return {kComboBoxClass, CBS_DROPDOWNLIST | WS_TABSTOP};
    case DialogItemKind::VerticalScrollBar:
        return {kScrollBarClass, SBS_VERT};
    case DialogItemKind::HorizontalScrollBar:
        return {kScrollBarClass, SBS_HORZ};
    case DialogItemKind::TrackBar:
        return {kTrackBarClass, TBS_HORZ | WS_TABSTOP};
    case DialogItemKind::TabStrip:
        return {kTabStripClass, WS_TABSTOP};
    case DialogItemKind::Custom:
        break;
    }
    return {"", 0};
}

bool CanFocus(HWND hwnd) {
    return (StyleOf(hwnd) & WS_TABSTOP) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
}

// Gives the focus to an item as the dialog does: an edit gets all its text selected.
void FocusItem(HWND item) {
    // The focus moves first, then the range 0 to -1 selects the whole text. Only controls that
    // answer DLGC_HASSETSEL are sent EM_SETSEL.
    SetFocus(item);
    if (SendMessage(item, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(item, EM_SETSEL, 0, -1);
}

void FocusFirst(HWND dialog, const DialogState& state) {
    for (HWND item : state.items) {
        if (CanFocus(item)) {
            FocusItem(CheckedRadioOf(item));
            return;
        }
    }
    // With no item able to take the focus, the dialog window takes it itself, so keys still reach
    // its WM_KEYDOWN handling.
    SetFocus(dialog);
}

// The item of `order` that `from` is, or is inside (a list's scroll bar), or 0.
HWND ItemOf(const std::vector<HWND>& order, HWND from) {
    // The climb is needed because the focus may be in a window that an item created inside itself,
    // which is not in the list.
    for (int depth = 0; from && depth < 64; ++depth) {
        if (std::find(order.begin(), order.end(), from) != order.end())
            return from;
        from = GetParent(from);
    }
    return 0;
}

// A dialog inside another whose items take part in the outer one's keyboard handling (a property
// page inside its frame): a child dialog with WS_EX_CONTROLPARENT.
bool IsNestedDialog(HWND hwnd) {
    // Build gives its dialogs WS_EX_CONTROLPARENT, so among those it is WS_CHILD that separates a
    // page from a popup.
    return States().Find(hwnd) && (StyleOf(hwnd) & WS_CHILD) &&
           (GetWindowLongPtr(hwnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
}

// The dialog whose keyboard handling a dialog's items take part in: itself, or the outermost
// dialog it is nested in.
HWND OutermostDialog(HWND dialog) {
    // Each round goes one dialog outwards and stops at a popup, or at a child with no dialog
    // around it. The count keeps the loop finite.
    for (int depth = 0; depth < 16 && IsNestedDialog(dialog); ++depth) {
        HWND outer = DialogOf(GetParent(dialog));
        if (!outer)
            break;
        dialog = outer;
    }
    return dialog;
}

// The items in tab order: the template's, with the items of each nested dialog in the place of
// the dialog, which is just after the item below it in the z-order.
std::vector<HWND> TabOrder(HWND dialog, int depth = 0) {
    const DialogState* state = States().Find(dialog);
    if (!state)
        return {};
    std::vector<HWND> order = state->items;
    std::vector<HWND> children = GetChildWindows(dialog); // topmost first
    for (size_t index = 0; index < children.size() && depth < 8; ++index) {
        if (!IsNestedDialog(children[index]))
            continue;
        // Later entries lie lower in the z-order, so this finds the nearest template item below
        // the page. With items A and B and children B, page, A from the top, the item below is A
        // and the order becomes A, the page's items, B.
        auto below = std::find_first_of(children.begin() + static_cast<std::ptrdiff_t>(index) + 1,
                                        children.end(), state->items.begin(), state->items.end());
        // The item found was copied into the order at the start, so the find succeeds and adding 1
        // is valid. With no item below, the page's items go to the front.
        auto place =
            below == children.end() ? order.begin() : std::find(order.begin(), order.end(), *below) + 1;
        std::vector<HWND> nested = TabOrder(children[index], depth + 1);
        order.insert(place, nested.begin(), nested.end());
    }
    return order;
}

void MoveFocus(HWND dialog, HWND from, bool backwards) {
    std::vector<HWND> order = TabOrder(dialog);
    if (order.empty())
        return;
    if (backwards)
        std::reverse(order.begin(), order.end());
    // Reversing first lets one forward search serve both directions; the position must therefore
    // be looked up after the reversal.
    auto at = std::find(order.begin(), order.end(), ItemOf(order, from));
    // When the key came from outside the order, the start is the last index, so the first step
    // wraps to index 0: with 4 items, (3 + 1) % 4 is 0.
    size_t start = at == order.end() ? order.size() - 1 : static_cast<size_t>(at - order.begin());
    for (size_t step = 1; step <= order.size(); ++step) {
        HWND candidate = order[(start + step) % order.size()];
        if (!CanFocus(candidate))
            continue;
        // Into a radio group the focus goes to its checked button; the group it leaves is skipped.
        HWND target = CheckedRadioOf(candidate);
        // A group's tab stop may lead back to the checked button that has the focus now; going
        // there would trap Tab in the group. On the last step the circle is complete and staying
        // is allowed, as nothing else can take the focus.
        if (at != order.end() && target == *at && step < order.size())
            continue;
        FocusItem(target);
        return;
    }
    (void)dialog;
}

int DefaultButtonId(const DialogState& state) {
    for (HWND item : state.items) {
        // The button type is a number in the masked bits, not a set of flags, so it is compared as
        // a whole.
        if (GetClassName(item) == kButtonClass && (StyleOf(item) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return GetDlgCtrlID(item);
    }
    return IDOK;
}

void PressButton(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    // A disabled button swallows the press, but a missing one does not: the command is still sent
    // with lParam 0, so Escape works in a dialog that has no Cancel button.
    if (item && !IsWindowEnabled(item))
        return;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(item));
}

SIZE ToPixels(const DialogTemplate& dialogTemplate, SIZE size) {
    if (dialogTemplate.units == TemplateUnits::Pixels)
        return size;
    // The size is mapped as a rectangle at 0,0, so its right and bottom come back as the width and
    // height.
    RECT rect{0, 0, size.cx, size.cy};
    MapDialogRect(&rect);
    return SIZE{rect.right, rect.bottom};
}

RECT ToPixels(const DialogTemplate& dialogTemplate, RECT rect) {
    if (dialogTemplate.units == TemplateUnits::DialogUnits)
        MapDialogRect(&rect);
    return rect;
}

// Makes the dialog window and its items; the procedure is in place before WM_INITDIALOG.
HWND Build(const DialogTemplate& dialogTemplate, HWND parentOrOwner, DialogProcedure procedure, bool modal) {
    // A failed registration is fatal only if the dialog class is not there either.
    if (!RegisterStandardControls() && !GetClassInfo(kDialogClass, nullptr))
        return 0;
    SIZE size = ToPixels(dialogTemplate, dialogTemplate.size);
    // WS_VISIBLE is held back so that nothing shows before the items exist and WM_INITDIALOG has
    // run; CreateDialogIndirect checks the template's own style later.
    uint32_t style = (dialogTemplate.style & ~WS_VISIBLE) |
                     (dialogTemplate.child ? WS_CHILD : WS_POPUP | WS_CAPTION | WS_SYSMENU);
    if (dialogTemplate.child)
        style |= WS_CLIPSIBLINGS;
    POINT origin = dialogTemplate.origin;
    if (!dialogTemplate.child) {
        // Centred over the owner, or on the screen, and kept on the screen.
        RECT over{0, 0, base::CurrentDisplay()->width, base::CurrentDisplay()->height};
        RECT screen = over;
        if (parentOrOwner)
            GetWindowRect(GetAncestor(parentOrOwner, GA_ROOT), &over);
        // A 200 pixel wide dialog over an owner that spans 100 to 700 starts at 100 + (600 - 200)
        // / 2 = 300.
        origin.x = over.left + (over.Width() - size.cx) / 2;
        origin.y = over.top + (over.Height() - size.cy) / 2;
        // The max keeps the upper bound from falling below the lower one, which std::clamp
        // requires. A dialog wider than the screen therefore starts at its left edge.
        origin.x = std::clamp(origin.x, screen.left, std::max(screen.left, screen.right - size.cx));
        origin.y = std::clamp(origin.y, screen.top, std::max(screen.top, screen.bottom - size.cy));
    }
    HWND dialog =
        CreateWindowEx(dialogTemplate.exStyle | WS_EX_CONTROLPARENT, kDialogClass, dialogTemplate.title,
                       style, origin.x, origin.y, size.cx, size.cy, parentOrOwner);
    if (!dialog)
        return 0;
    // The state was made by DialogProc during CreateWindowEx; without it the window can't work as
    // a dialog and is destroyed.
    DialogState* state = States().Find(dialog);
    if (!state) {
        DestroyWindow(dialog);
        return 0;
    }
    // The initialised flag is still false, so messages sent while the items are created go to the
    // default handling and not to the procedure.
    state->procedure = std::move(procedure);
    state->modal = modal;
    for (const DialogItem& item : dialogTemplate.items) {
        ItemClass itemClass = ClassOf(item.kind);
        std::string className = item.kind == DialogItemKind::Custom ? item.className : itemClass.className;
        RECT rect = ToPixels(dialogTemplate, item.rect);
        HWND window = CreateWindowEx(
            0, className, item.text, WS_CHILD | WS_VISIBLE | itemClass.style | item.style, rect.left,
            rect.top, rect.Width(), rect.Height(), dialog, static_cast<uintptr_t>(item.id));
        // One item that can't be made abandons the whole dialog; destroying it takes the items
        // made so far with it.
        if (!window) {
            DestroyWindow(dialog);
            return 0;
        }
        // Creating a child runs window procedures, which could destroy the dialog and free its
        // state, so the pointer is fetched again before the item is stored.
        state = States().Find(dialog);
        if (!state)
            return 0;
        state->items.push_back(window);
    }
    return dialog;
}

// Sends WM_INITDIALOG; answers whether the default focus should be set.
bool Initialise(HWND dialog, LPARAM initParam) {
    DialogState* state = States().Find(dialog);
    if (!state)
        return false;
    // Set before the call, so messages caused by the procedure's own work during WM_INITDIALOG
    // already reach it.
    state->initialised = true;
    HWND firstFocus = 0;
    for (HWND item : state->items) {
        if (CanFocus(item)) {
            firstFocus = item;
            break;
        }
    }
    // The copy keeps the function object alive if the procedure destroys the dialog, and with it
    // the state that holds the original.
    DialogProcedure procedure = state->procedure;
    if (!procedure)
        return true;
    return procedure(dialog, WM_INITDIALOG, static_cast<WPARAM>(firstFocus), initParam);
}

void SendHelp(HWND dialog, HWND from) {
    HELPINFO info;
    // A key that came to the dialog itself names no item, so the focused window is reported
    // instead, and failing that the dialog with id 0.
    HWND item = from && from != dialog ? from : GetFocus();
    info.iCtrlId = item ? GetDlgCtrlID(item) : 0;
    info.hItemHandle = item ? item : dialog;
    GetCursorPos(&info.MousePos);
    // The structure lives on this stack frame and is valid only until SendMessage returns, so a
    // handler must copy what it wants to keep.
    SendMessage(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

LRESULT DefaultHandling(HWND hwnd, DialogState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        PressButton(hwnd, IDCANCEL);
        return 0;
    case WM_COMMAND: {
        int id = LOWORD(wParam);
        // Only a modal dialog ends by default. In a modeless one OK and Cancel do nothing here, so
        // its procedure has to act on them.
        if (HIWORD(wParam) == BN_CLICKED && (id == IDOK || id == IDCANCEL) && state.modal)
            EndDialog(hwnd, id);
        return 0;
    }
    case WM_KEYDOWN:
        NavigateDialog(hwnd, hwnd, static_cast<int>(wParam));
        return 0;
    case WM_ACTIVATE:
        // The focus is remembered only if it is inside the dialog; otherwise the earlier value
        // stays.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd, focus))
                state.lastFocus = focus;
            return 0;
        }
        // Coming back (a nested dialog closed, say): the focus returns where it was.
        if (state.lastFocus && IsChild(hwnd, state.lastFocus) && CanFocus(state.lastFocus))
            SetFocus(state.lastFocus);
        else if (!GetFocus() || !IsChild(hwnd, GetFocus()))
            FocusFirst(hwnd, state);
        return 0;
    case WM_SETFOCUS:
        // The remembered item may have been destroyed, hidden or disabled meanwhile, so it is
        // checked again before it gets the focus.
        if (state.lastFocus && IsChild(hwnd, state.lastFocus) && CanFocus(state.lastFocus))
            SetFocus(state.lastFocus);
        else
            FocusFirst(hwnd, state);
        return 0;
    case WM_HELP: {
        // Unhandled help goes up to the owner or parent.
        HWND up = GetParent(hwnd);
        // Sent to a dialog, the message goes through that dialog's procedure first, so help climbs
        // from page to frame to owner until something handles it.
        return up ? SendMessage(up, WM_HELP, wParam, lParam) : 0;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

bool NavigateDialog(HWND dialog, HWND from, int virtualKey) {
    if (!States().Find(dialog))
        return false;
    // Tab, Enter and Escape are the outermost dialog's; help goes to the nearest first.
    HWND top = OutermostDialog(dialog);
    DialogState* state = States().Find(top);
    if (!state)
        return false;
    switch (virtualKey) {
    case VK_TAB:
        // The high bit of the key state means Shift is down, which reverses the direction.
        MoveFocus(top, from, (GetKeyState(VK_SHIFT) & 0x8000) != 0);
        return true;
    case VK_RETURN: {
        HWND item = ItemOf(TabOrder(top), from);
        // Only an item that reports itself as a push button is clicked. For others, such as an
        // edit, Enter falls through to the default button of the outermost dialog.
        if (item && (SendMessage(item, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
            SendMessage(item, BM_CLICK, 0, 0);
            return true;
        }
        PressButton(top, DefaultButtonId(*state));
        return true;
    }
    case VK_ESCAPE:
        PressButton(top, IDCANCEL);
        return true;
    case VK_F1:
        SendHelp(dialog, from);
        return true;
    default:
        return false;
    }
}

LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // The state has to exist before any later message, and the nonzero answer lets the
        // creation go on.
        States().Make(hwnd);
        return 1;
    }
    if (message == WM_NCDESTROY) {
        States().Drop(hwnd);
        return 0;
    }
    DialogState* state = States().Find(hwnd);
    if (!state)
        return DefWindowProc(hwnd, message, wParam, lParam);
    if (state->initialised && state->procedure) {
        DialogProcedure procedure = state->procedure; // the procedure may end or destroy the dialog
        // The procedure can only say whether it handled a message, so the result is 0, except for
        // WM_ERASEBKGND, where nonzero tells the system the background is done.
        if (procedure(hwnd, message, wParam, lParam))
            return message == WM_ERASEBKGND ? 1 : 0;
        // The procedure may have destroyed the dialog, which frees the state, so the old pointer
        // must not be used after the call.
        state = States().Find(hwnd);
        if (!state)
            return 0;
    }
    return DefaultHandling(hwnd, *state, message, wParam, lParam);
}

} // namespace controls

using controls::DialogState;

int DialogBoxIndirect(const DialogTemplate& dialogTemplate, HWND owner, DialogProcedure procedure,
                      LPARAM initParam) {
    // The template is copied so that the child flag can be cleared: a modal dialog is made as a
    // popup whatever the template says.
    DialogTemplate popup = dialogTemplate;
    popup.child = false;
    HWND dialog = controls::Build(popup, owner, std::move(procedure), true);
    if (!dialog)
        return -1;
    bool defaultFocus = controls::Initialise(dialog, initParam);
    DialogState* state = controls::States().Find(dialog);
    // If the procedure ended or destroyed the dialog during WM_INITDIALOG, it is never shown and
    // no loop is started.
    if (state && !state->ended && IsWindow(dialog)) {
        ShowWindow(dialog, SW_SHOW);
        if (defaultFocus)
            controls::FocusFirst(dialog, *state);
        RunModalLoop(dialog);
    }
    // The loop ran arbitrary handlers, so the state is fetched afresh; the result must be read
    // before DestroyWindow drops it.
    state = controls::States().Find(dialog);
    int result = state && state->ended ? state->result : 0;
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return result;
}

HWND CreateDialogIndirect(const DialogTemplate& dialogTemplate, HWND parentOrOwner, DialogProcedure procedure,
                          LPARAM initParam) {
    if (dialogTemplate.child && !parentOrOwner)
        return 0;
    HWND dialog = controls::Build(dialogTemplate, parentOrOwner, std::move(procedure), false);
    if (!dialog)
        return 0;
    bool defaultFocus = controls::Initialise(dialog, initParam);
    if (IsWindow(dialog) && (dialogTemplate.style & WS_VISIBLE)) {
        // A child page is shown without being activated and gets no focus here, so the focus stays
        // where the user has it.
        ShowWindow(dialog, dialogTemplate.child ? SW_SHOWNA : SW_SHOW);
        DialogState* state = controls::States().Find(dialog);
        if (state && defaultFocus && !dialogTemplate.child)
            controls::FocusFirst(dialog, *state);
    }
    return IsWindow(dialog) ? dialog : 0;
}

bool EndDialog(HWND dialog, int result) {
    DialogState* state = controls::States().Find(dialog);
    if (!state)
        return false;
    if (state->modal) {
        // The result is stored before the loop is told to end, because DialogBoxIndirect reads it
        // from the state and not from the loop.
        state->ended = true;
        state->result = result;
        EndModalLoop(dialog, result);
    }
    ShowWindow(dialog, SW_HIDE);
    return true;
}

bool IsDialogMessage(HWND dialog, const MSG& msg) {
    if (!controls::States().Find(dialog) || (msg.hwnd != dialog && !IsChild(dialog, msg.hwnd)))
        return false;
    if (msg.message == WM_KEYDOWN) {
        int key = static_cast<int>(msg.wParam);
        // The control is asked what it wants before the key is taken; the dialog window itself is
        // not asked.
        LRESULT wants = msg.hwnd == dialog ? 0 : SendMessage(msg.hwnd, WM_GETDLGCODE, msg.wParam, 0);
        bool taken = key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_F1;
        // DLGC_WANTALLKEYS leaves all four keys to the control, while DLGC_WANTTAB leaves it only
        // Tab.
        if (taken && !(wants & DLGC_WANTALLKEYS) && !(key == VK_TAB && (wants & DLGC_WANTTAB)))
            return controls::NavigateDialog(dialog, msg.hwnd, key);
    }
    // Messages not taken as dialog keys are dispatched here and answered with true, so the calling
    // loop must not dispatch them a second time.
    TranslateMessage(msg);
    DispatchMessage(msg);
    return true;
}

SIZE GetDialogBaseUnits() {
    static const SIZE units = [] {
        int width = controls::FontTextWidth(controls::DialogFont(),
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
        int height = controls::FontLineHeight(controls::DialogFont());
        // The 52 letters are averaged with rounding: a width of 338 gives 338 / 26 = 13, then (13
        // + 1) / 2 = 7. A failed measurement gives 0 and is replaced by the defaults below.
        SIZE base{(width / 26 + 1) / 2, height};
        if (base.cx <= 0)
            base.cx = 6;
        if (base.cy <= 0)
            base.cy = 13;
        return base;
    }();
    return units;
}

void MapDialogRect(RECT* rect) {
    if (!rect)
        return;
    SIZE base = GetDialogBaseUnits();
    auto across = [&](int32_t value) {
        // Adding half the divisor with the value's sign rounds halves away from zero: at a base of
        // 6, 7 units are (42 + 2) / 4 = 11 and -7 units are -11. The 64-bit product avoids
        // overflow.
        return static_cast<int32_t>((int64_t{value} * base.cx + (value >= 0 ? 2 : -2)) / 4);
    };
    auto down = [&](int32_t value) {
        // The same rounding in eighths: at a base of 13, 14 units are (182 + 4) / 8 = 23 pixels.
        return static_cast<int32_t>((int64_t{value} * base.cy + (value >= 0 ? 4 : -4)) / 8);
    };
    *rect = RECT{across(rect->left), down(rect->top), across(rect->right), down(rect->bottom)};
}

} // namespace user
