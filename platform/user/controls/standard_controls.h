#pragma once
// The standard controls: static text, push buttons, check boxes, radio buttons and group boxes,
// the single-line and multi-line edits, the list box, the drop-down list, the scroll bar, the
// track bar and the tab strip, all drawn in a plain desktop style with the drawing layer. Each
// is a window class (names in control_constants.h) made with CreateWindowEx as a WS_CHILD of a
// dialog or any window; it tells its parent what the user did through WM_COMMAND, WM_VSCROLL,
// WM_HSCROLL or WM_NOTIFY. Dialogs
// (dialog.h) and message boxes (message_box.h) are made of them. Interface thread only.

#include <optional>
#include <string>

#include "platform/user/controls/control_constants.h"
#include "platform/user/types.h"

namespace user {

// Registers the classes of the standard controls, the dialog class and the tool-tip class once;
// later calls do nothing. Dialogs and message boxes call it themselves; a caller that creates a
// control by class name calls it first. Answers false when a class cannot be registered (a class
// of that name registered by someone else is left as it is).
bool RegisterStandardControls();

// Dialog items by id: the first child window of `dialog` with that id, or 0.
HWND GetDlgItem(HWND dialog, int id);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
// Text through WM_SETTEXT, so the control redraws and reports as it does for the user.
bool SetDlgItemText(HWND dialog, int id, const std::string& text);
std::string GetDlgItemText(HWND dialog, int id);
bool SetDlgItemInt(HWND dialog, int id, int32_t value);
// The item's text as a decimal number (an optional leading minus, leading blanks allowed);
// nullopt when the text is not one or does not fit 32 bits.
std::optional<int32_t> GetDlgItemInt(HWND dialog, int id);
bool CheckDlgButton(HWND dialog, int id, WPARAM check);
WPARAM IsDlgButtonChecked(HWND dialog, int id);
// Checks `checked` and clears every other radio button with an id from first to last.
bool CheckRadioButton(HWND dialog, int first, int last, int checked);

// The item texts of list boxes and drop-down lists, sized safely ("" for an index not there).
std::string GetListBoxText(HWND listBox, int index);
std::string GetComboBoxText(HWND comboBox, int index);

// A scroll bar control's range, page and position (SB_CTL only: windows here have no scroll
// bars of their own). SetScrollInfo answers the new position.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw);
bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
// Answers the previous position.
int SetScrollPos(HWND hwnd, int bar, int position, bool redraw);
int GetScrollPos(HWND hwnd, int bar);
bool SetScrollRange(HWND hwnd, int bar, int minimum, int maximum, bool redraw);
bool GetScrollRange(HWND hwnd, int bar, int* minimum, int* maximum);

} // namespace user
