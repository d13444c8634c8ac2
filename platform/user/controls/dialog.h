#pragma once
// Dialogs built from a template in code. A template gives the title, the size of the client
// area and the items (kind, id, text, rectangle, extra styles); sizes and rectangles are dialog
// units of the dialog font (8-point "MS Sans Serif": a unit is a quarter of the font's average
// character width across, an eighth of its height down) unless the template says pixels.
//
// The dialog's procedure sees WM_INITDIALOG (lParam the caller's parameter) once the items
// exist, then every message of the dialog window, and answers whether it handled it. What it
// leaves goes to the default handling: WM_CLOSE becomes WM_COMMAND IDCANCEL; IDOK and IDCANCEL
// end a modal dialog with their id; Tab and Shift+Tab move the focus through the items with
// WS_TABSTOP in template order, Enter presses the focused push button or else the default one
// (BS_DEFPUSHBUTTON, IDOK when there is none), Escape is IDCANCEL, F1 sends WM_HELP to the dialog
// (and, unhandled, to its owner or parent). The standard controls hand those keys to their
// dialog themselves, so any message loop serves; IsDialogMessage is there for loops that want to
// take them first. Interface thread only.

#include <functional>
#include <string>
#include <vector>

#include "platform/user/controls/standard_controls.h"
#include "platform/user/types.h"

namespace user {

enum class DialogItemKind : uint8_t {
    Static,              // SS_LEFT text
    PushButton,          // BS_PUSHBUTTON, tab stop
    DefaultPushButton,   // BS_DEFPUSHBUTTON, tab stop
    CheckBox,            // BS_AUTOCHECKBOX, tab stop
    RadioButton,         // BS_AUTORADIOBUTTON; give the first of a group WS_GROUP | WS_TABSTOP
    GroupBox,            // BS_GROUPBOX
    Edit,                // single line, ES_AUTOHSCROLL, tab stop
    MultiLineEdit,       // ES_MULTILINE with a vertical scroll bar, tab stop
    ListBox,             // LBS_NOTIFY with a scroll bar, tab stop
    DropDownList,        // CBS_DROPDOWNLIST, tab stop
    VerticalScrollBar,   // SBS_VERT
    HorizontalScrollBar, // SBS_HORZ
    TrackBar,            // TBS_HORZ, tab stop
    TabStrip,            // tab stop
    Custom,              // a window of `className`
};

struct DialogItem {
    DialogItemKind kind = DialogItemKind::Static;
    int id = 0;
    std::string text;
    RECT rect;             // in the template's units, in the dialog's client coordinates
    uint32_t style = 0;    // added to the kind's own styles (WS_GROUP, SS_CENTER, WS_DISABLED, ...)
    std::string className; // Custom only
};

// An item of one of the standard kinds.
inline DialogItem MakeDialogItem(DialogItemKind kind, int id, std::string text, RECT rect,
                                 uint32_t style = 0) {
    DialogItem item;
    item.kind = kind;
    item.id = id;
    item.text = std::move(text);
    item.rect = rect;
    item.style = style;
    return item;
}

enum class TemplateUnits : uint8_t { DialogUnits, Pixels };

struct DialogTemplate {
    std::string title;
    SIZE size; // of the client area
    TemplateUnits units = TemplateUnits::DialogUnits;
    // A child dialog (a page inside another window) instead of a popup; placed at `origin` in
    // the parent's client coordinates (pixels).
    bool child = false;
    POINT origin;
    uint32_t style = 0; // added to WS_POPUP or WS_CHILD
    uint32_t exStyle = 0;
    std::vector<DialogItem> items;
};

// Answers whether it handled the message.
using DialogProcedure = std::function<bool(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)>;

// lParam of WM_HELP.
constexpr int HELPINFO_WINDOW = 1;
struct HELPINFO {
    UINT cbSize = sizeof(HELPINFO);
    int iContextType = HELPINFO_WINDOW;
    int iCtrlId = 0;      // the item that asked (the focused one, or the Help button's box)
    HWND hItemHandle = 0; // its window
    uintptr_t dwContextId = 0;
    POINT MousePos; // screen coordinates
};

// A modal dialog: made hidden, WM_INITDIALOG, shown centred over the owner (on the screen
// without one), the focus on the first tab stop unless the procedure answered false to
// WM_INITDIALOG, then a nested modal loop (every other top-level window of the thread is
// disabled meanwhile) until EndDialog; the dialog is destroyed before this returns. Answers
// EndDialog's result, 0 when the dialog went away without it, -1 when it could not be made.
int DialogBoxIndirect(const DialogTemplate& dialogTemplate, HWND owner, DialogProcedure procedure,
                      LPARAM initParam = 0);
// A modeless dialog, or a child dialog when the template says so; shown when its style has
// WS_VISIBLE. The caller destroys it with DestroyWindow. 0 when it could not be made.
[[nodiscard]] HWND CreateDialogIndirect(const DialogTemplate& dialogTemplate, HWND parentOrOwner,
                                        DialogProcedure procedure, LPARAM initParam = 0);
// Ends a modal dialog with the result (it is hidden at once and destroyed when its loop
// returns); for a modeless one it only hides it. Safe inside WM_INITDIALOG.
bool EndDialog(HWND dialog, int result);

// Takes Tab, Enter, Escape and F1 for the dialog when msg is a key of the dialog or one of its
// items (unless the item asks for all keys with WM_GETDLGCODE); answers whether it took it.
bool IsDialogMessage(HWND dialog, const MSG& msg);

// The dialog font's base units in pixels: average character width and height.
SIZE GetDialogBaseUnits();
// Dialog units to pixels, in place.
void MapDialogRect(RECT* rect);

} // namespace user
