#pragma once
// Message boxes: a text, an optional icon, a title and a row of buttons (OK, OK and Cancel, Yes
// and No, ...), modal to an owner: while the box is up every other top-level window of the
// thread is disabled, and the call returns the id of the button that closed it. A Help button
// (MB_HELP) never closes the box: it reports, through the help callback when there is one, else
// as WM_HELP to the owner, and the box stays. F1 does the same. Enter presses the default
// button; Escape and the close request answer IDCANCEL when there is a Cancel button, and IDOK
// for a box whose only button is OK. Interface thread only.

#include <functional>
#include <string>

#include "platform/user/controls/dialog.h"
#include "platform/user/types.h"

namespace user {

// Buttons.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
constexpr UINT MB_TYPEMASK = 0x0000000F;
// Icons.
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
// The default button.
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
// Modality: all three disable the thread's other windows; system-modal boxes also stay on top.
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_HELP = 0x00004000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// The window class of a message box is the dialog class; its text is the item with this id.
constexpr int kMessageBoxTextId = 0xFFFF;
constexpr int kMessageBoxIconId = 0xFFFE;

using MessageBoxHelpCallback = std::function<void(const HELPINFO&)>;

struct MSGBOXPARAMS {
    HWND hwndOwner = 0;
    std::string lpszText;
    std::string lpszCaption; // empty: "Error"
    UINT dwStyle = MB_OK;
    uintptr_t dwContextHelpId = 0; // reported with the Help button
    MessageBoxHelpCallback lpfnMsgBoxCallback;
};

// Answers the id of the button that closed the box (IDOK, IDCANCEL, IDYES, ...), 0 when it could
// not be shown.
int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);
int MessageBoxIndirect(const MSGBOXPARAMS& params);

} // namespace user
