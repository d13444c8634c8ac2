/*
 * Registers the window classes of the controls, then gives callers helpers that reach a control
 * mainly by sending it messages. The dialog helpers find their target through GetDlgItem and fall
 * back to an empty or false answer when no child has the id; CheckRadioButton walks the children
 * itself because it touches a whole range. List texts go through ItemText, which asks for the
 * length before the text. The scroll functions first pass IsScrollBarControl, so no scroll message
 * goes to another kind of window.
 */
#include "platform/user/controls/standard_controls.h"

#include <charconv>
#include <vector>

#include "platform/user/controls/control_support.h"
#include "platform/user/cursor.h"
#include "platform/user/message_loop.h"
#include "platform/user/window.h"

namespace user {

// A class that fails does not stop the loop: the others are still registered, the answer is false,
// and a later call tries again just those still absent.
bool RegisterStandardControls() {
    struct ClassEntry {
        const char* name;
        WNDPROC proc;
        UINT style;
        uintptr_t cursor;
        // The test below is for >= 0, so index 0 still counts as a colour.
        int background = -1; // a system colour, or none
    };
    static const ClassEntry kClasses[] = {
        {kStaticClass, controls::StaticProc, 0, IDC_ARROW},
        {kButtonClass, controls::ButtonProc, CS_DBLCLKS, IDC_ARROW},
        {kEditClass, controls::EditProc, CS_DBLCLKS, IDC_IBEAM},
        {kListBoxClass, controls::ListBoxProc, CS_DBLCLKS, IDC_ARROW},
        {kComboListClass, controls::ListBoxProc, CS_SAVEBITS, IDC_ARROW},
        {kComboBoxClass, controls::ComboBoxProc, CS_DBLCLKS, IDC_ARROW},
        {kScrollBarClass, controls::ScrollBarProc, CS_DBLCLKS, IDC_ARROW},
        {kTrackBarClass, controls::TrackBarProc, 0, IDC_ARROW},
        {kTabStripClass, controls::TabStripProc, 0, IDC_ARROW},
        {kToolTipClass, controls::ToolTipProc, CS_SAVEBITS, IDC_ARROW},
        {kDialogClass, controls::DialogProc, CS_SAVEBITS, IDC_ARROW, base::COLOR_BTNFACE},
    };
    bool all = true;
    for (const ClassEntry& entry : kClasses) {
        if (GetClassInfo(entry.name, nullptr))
            continue;
        WNDCLASS windowClass;
        windowClass.style = entry.style;
        windowClass.lpfnWndProc = entry.proc;
        windowClass.hCursor = LoadCursor(entry.cursor);
        windowClass.lpszClassName = entry.name;
        // A class brush can be a system colour index plus one, which keeps colour 0 apart from a
        // null brush: index 15 is stored as 16.
        if (entry.background >= 0)
            windowClass.hbrBackground = static_cast<HBRUSH>(entry.background + 1);
        if (!RegisterClass(windowClass))
            all = false;
    }
    return all;
}

HWND GetDlgItem(HWND dialog, int id) {
    // When ids are repeated, the order of GetChildWindows decides which child is found.
    for (HWND child : GetChildWindows(dialog)) {
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    return 0;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    // A 0 may be the control's own answer or mean that there is no such item; a caller that must
    // tell them apart calls GetDlgItem first.
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

bool SetDlgItemText(HWND dialog, int id, const std::string& text) {
    HWND item = GetDlgItem(dialog, id);
    return item && SendMessage(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())) != 0;
}

std::string GetDlgItemText(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item ? GetWindowText(item) : std::string();
}

bool SetDlgItemInt(HWND dialog, int id, int32_t value) {
    return SetDlgItemText(dialog, id, std::to_string(value));
}

std::optional<int32_t> GetDlgItemInt(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return std::nullopt;
    std::string text = GetWindowText(item);
    // Only spaces are skipped, and from_chars takes neither a plus sign nor blanks of its own. "
    // -42" gives -42, while "+5", a tab before the digits and a text of blanks give nullopt.
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return std::nullopt;
    int32_t value = 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    // The whole rest of the text must be used up, so "12 " and "12a" are refused; "3000000000"
    // fails with a range error.
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

bool CheckDlgButton(HWND dialog, int id, WPARAM check) {
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return false;
    SendMessage(item, BM_SETCHECK, check, 0);
    // True means that the item exists, not that it took the check.
    return true;
}

WPARAM IsDlgButtonChecked(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item ? static_cast<WPARAM>(SendMessage(item, BM_GETCHECK, 0, 0)) : BST_UNCHECKED;
}

// Each child in the id range gets the message, whatever its class. With first 10, last 12 and
// checked 11, items 10 and 12 are cleared, 11 is checked and the answer is true. With checked 20
// all three are cleared and the answer is false.
bool CheckRadioButton(HWND dialog, int first, int last, int checked) {
    bool found = false;
    for (HWND child : GetChildWindows(dialog)) {
        int id = GetDlgCtrlID(child);
        if (id < first || id > last)
            continue;
        SendMessage(child, BM_SETCHECK, id == checked ? BST_CHECKED : BST_UNCHECKED, 0);
        found = found || id == checked;
    }
    return found;
}

namespace {

std::string ItemText(HWND hwnd, UINT lengthMessage, UINT textMessage, int index) {
    if (index < 0)
        return {};
    LRESULT length = SendMessage(hwnd, lengthMessage, static_cast<WPARAM>(index), 0);
    // A negative length is the control's error answer for a bad index; the upper bound of 16777216
    // limits what is allocated on the strength of a reply.
    if (length < 0 || length > (1 << 24))
        return {};
    // One byte more than the length, for the terminating null that the control writes.
    std::vector<char> buffer(static_cast<size_t>(length) + 1, '\0');
    // The copy must report the length the buffer was sized for; any other answer counts as failure
    // and gives an empty text.
    if (SendMessage(hwnd, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data())) !=
        length)
        return {};
    return std::string(buffer.data(), static_cast<size_t>(length));
}

bool IsScrollBarControl(HWND hwnd, int bar) {
    return bar == SB_CTL && GetClassName(hwnd) == kScrollBarClass;
}

} // namespace

std::string GetListBoxText(HWND listBox, int index) {
    return ItemText(listBox, LB_GETTEXTLEN, LB_GETTEXT, index);
}

std::string GetComboBoxText(HWND comboBox, int index) {
    return ItemText(comboBox, CB_GETLBTEXTLEN, CB_GETLBTEXT, index);
}

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw) {
    if (!IsScrollBarControl(hwnd, bar))
        return 0;
    return static_cast<int>(
        SendMessage(hwnd, SBM_SETSCROLLINFO, redraw ? 1 : 0, reinterpret_cast<LPARAM>(&info)));
}

bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    if (!info || !IsScrollBarControl(hwnd, bar))
        return false;
    return SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)) != 0;
}

int SetScrollPos(HWND hwnd, int bar, int position, bool redraw) {
    // This 0 looks the same as a real position of 0, here and in GetScrollPos.
    if (!IsScrollBarControl(hwnd, bar))
        return 0;
    return static_cast<int>(SendMessage(hwnd, SBM_SETPOS, static_cast<WPARAM>(position), redraw ? 1 : 0));
}

int GetScrollPos(HWND hwnd, int bar) {
    if (!IsScrollBarControl(hwnd, bar))
        return 0;
    return static_cast<int>(SendMessage(hwnd, SBM_GETPOS, 0, 0));
}

bool SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, bool redraw) {
    if (!IsScrollBarControl(hwnd, bar))
        return false;
    // Both parameters are taken by the range, so the redraw wish is carried by the choice of
    // message. A negative minimum is sign-extended into WPARAM and comes back when narrowed to
    // int.
    SendMessage(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minimum), maximum);
    return true;
}

bool GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum) {
    if (!IsScrollBarControl(hwnd, bar))
        return false;
    SendMessage(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minimum), reinterpret_cast<LPARAM>(maximum));
    return true;
}

} // namespace user
