#pragma once
// The standard controls' class names, styles, messages and notification codes, with the values
// the callers know them by. A control tells its parent what happened with WM_COMMAND (low word of
// wParam the control id, high word the notification code, lParam the control's window); the
// scroll bar and the track bar send WM_VSCROLL or WM_HSCROLL instead.

#include <cstdint>
#include <string>

#include "platform/user/constants.h"
#include "platform/user/types.h"

namespace user {

// Class names (compared without regard to case).
constexpr const char* kStaticClass = "Static";
constexpr const char* kButtonClass = "Button";
constexpr const char* kEditClass = "Edit";
constexpr const char* kListBoxClass = "ListBox";
constexpr const char* kComboBoxClass = "ComboBox";
constexpr const char* kComboListClass = "ComboLBox"; // the list a drop-down list opens
constexpr const char* kScrollBarClass = "ScrollBar";
constexpr const char* kTrackBarClass = "msctls_trackbar32";
constexpr const char* kTabStripClass = "SysTabControl32";
constexpr const char* kToolTipClass = "tooltips_class32";
constexpr const char* kDialogClass = "#32770";

constexpr WPARAM MAKEWPARAM(int low, int high) {
    return static_cast<WPARAM>((static_cast<uint32_t>(low) & 0xFFFF) |
                               ((static_cast<uint32_t>(high) & 0xFFFF) << 16));
}

constexpr int VK_F4 = 0x73; // opens and closes a drop-down list

// Messages every control takes.
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_SETFONT = 0x0030; // wParam the HFONT value, lParam non-zero to redraw
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_NOTIFY = 0x004E; // lParam an NMHDR*, or a record that starts with one
constexpr UINT WM_HELP = 0x0053;   // lParam a HELPINFO*
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_INITDIALOG = 0x0110;

// Dialog item ids of the standard buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDHELP = 9;

// Static.
constexpr uint32_t SS_LEFT = 0x0000;
constexpr uint32_t SS_CENTER = 0x0001;
constexpr uint32_t SS_RIGHT = 0x0002;
constexpr uint32_t SS_NOTIFY = 0x0100;
constexpr uint32_t SS_CENTERIMAGE = 0x0200; // one line, centred vertically
constexpr uint32_t SS_SUNKEN = 0x1000;
constexpr WPARAM STN_CLICKED = 0;

// Button.
constexpr uint32_t BS_PUSHBUTTON = 0x0000;
constexpr uint32_t BS_DEFPUSHBUTTON = 0x0001;
constexpr uint32_t BS_CHECKBOX = 0x0002;
constexpr uint32_t BS_AUTOCHECKBOX = 0x0003;
constexpr uint32_t BS_RADIOBUTTON = 0x0004;
constexpr uint32_t BS_3STATE = 0x0005;
constexpr uint32_t BS_AUTO3STATE = 0x0006;
constexpr uint32_t BS_GROUPBOX = 0x0007;
constexpr uint32_t BS_AUTORADIOBUTTON = 0x0009;
constexpr uint32_t BS_TYPEMASK = 0x000F;
constexpr uint32_t WS_GROUP = 0x00020000; // starts a group of radio buttons (and of tab stops)
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;
constexpr WPARAM BST_INDETERMINATE = 2;
constexpr WPARAM BST_PUSHED = 4;
constexpr WPARAM BST_FOCUS = 8;
constexpr int BN_CLICKED = 0;

// Edit: one line, or several with ES_MULTILINE (line breaks as CR LF, wrapped to the width,
// scrolled up and down; WS_VSCROLL gives it a scroll bar).
constexpr uint32_t ES_LEFT = 0x0000;
constexpr uint32_t ES_CENTER = 0x0001;
constexpr uint32_t ES_RIGHT = 0x0002;
constexpr uint32_t ES_MULTILINE = 0x0004;
constexpr uint32_t ES_PASSWORD = 0x0020;
constexpr uint32_t ES_AUTOVSCROLL = 0x0040;
constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
constexpr uint32_t ES_READONLY = 0x0800;
constexpr uint32_t ES_NUMBER = 0x2000;
constexpr UINT EM_GETSEL = 0x00B0;     // wParam, lParam: DWORD* start and end, or null; answers both packed
constexpr UINT EM_SETSEL = 0x00B1;     // start, end; -1 start removes the selection, -1 end is the end
constexpr UINT EM_LINESCROLL = 0x00B6; // multi-line: lParam the lines to scroll down (negative: up)
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_GETLINECOUNT = 0x00BA;
constexpr UINT EM_LINEINDEX = 0x00BB;    // wParam a line (-1: the caret's); answers its first character or -1
constexpr UINT EM_LINELENGTH = 0x00C1;   // wParam a character (-1: the caret); the length of its line
constexpr UINT EM_REPLACESEL = 0x00C2;   // lParam the text (const char*)
constexpr UINT EM_LIMITTEXT = 0x00C5;    // wParam the most bytes, 0 for the default
constexpr UINT EM_LINEFROMCHAR = 0x00C9; // wParam a character (-1: the caret); answers its line
constexpr UINT EM_GETFIRSTVISIBLELINE = 0x00CE;
constexpr UINT EM_SETREADONLY = 0x00CF;
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
constexpr int EN_SETFOCUS = 0x0100;
constexpr int EN_KILLFOCUS = 0x0200;
constexpr int EN_CHANGE = 0x0300;
constexpr int EN_UPDATE = 0x0400;
constexpr int EN_MAXTEXT = 0x0501;
// The clipboard requests of the edits (Ctrl+X, Ctrl+C, Ctrl+V and Delete in the keyboard's terms).
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;

// List box. LB_GETTEXT copies into lParam, a buffer of at least LB_GETTEXTLEN + 1 bytes, as the
// platform does; GetListBoxText (standard_controls.h) is the safe way.
constexpr uint32_t LBS_NOTIFY = 0x0001;
constexpr uint32_t LBS_SORT = 0x0002;
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr UINT LB_FINDSTRING = 0x018F; // by prefix, without regard to case, after index wParam
constexpr UINT LB_SETTOPINDEX = 0x0197;
constexpr UINT LB_GETITEMDATA = 0x0199;
constexpr UINT LB_SETITEMDATA = 0x019A;
constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
constexpr LRESULT LB_ERR = -1;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;
constexpr int LBN_SETFOCUS = 4;
constexpr int LBN_KILLFOCUS = 5;

// Combo box: the drop-down list kind (a closed field that shows the selection and opens a list).
constexpr uint32_t CBS_DROPDOWNLIST = 0x0003;
constexpr uint32_t CBS_SORT = 0x0100;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_DELETESTRING = 0x0144;
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148; // as LB_GETTEXT
constexpr UINT CB_GETLBTEXTLEN = 0x0149;
constexpr UINT CB_INSERTSTRING = 0x014A;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_FINDSTRING = 0x014C;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_SHOWDROPDOWN = 0x014F;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
constexpr LRESULT CB_ERR = -1;
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_SETFOCUS = 3;
constexpr int CBN_KILLFOCUS = 4;
constexpr int CBN_DROPDOWN = 7;
constexpr int CBN_CLOSEUP = 8;

// Scroll bar. The bar reports requests (SB_LINEUP ... SB_ENDSCROLL of constants.h) to its parent
// and moves only when told (SBM_SETPOS, SBM_SETSCROLLINFO), as the platform's does.
constexpr uint32_t SBS_HORZ = 0x0000;
constexpr uint32_t SBS_VERT = 0x0001;
constexpr UINT SBM_SETPOS = 0x00E0; // wParam the position, lParam redraw; answers the old one
constexpr UINT SBM_GETPOS = 0x00E1;
constexpr UINT SBM_SETRANGE = 0x00E2; // wParam min, lParam max
constexpr UINT SBM_GETRANGE = 0x00E3; // wParam, lParam: int* min and max
constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
constexpr UINT SBM_SETSCROLLINFO = 0x00E9; // wParam redraw, lParam SCROLLINFO*
constexpr UINT SBM_GETSCROLLINFO = 0x00EA; // lParam SCROLLINFO*
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;
constexpr int SB_CTL = 2;
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int32_t nMin = 0;
    int32_t nMax = 0;
    UINT nPage = 0;
    int32_t nPos = 0;
    int32_t nTrackPos = 0; // while the thumb is dragged: where it is
};

// Track bar. Unlike the scroll bar it moves itself, then reports with WM_HSCROLL (WM_VSCROLL
// with TBS_VERT), the low word one of the TB_ codes, lParam the track bar's window.
constexpr uint32_t TBS_HORZ = 0x0000;
constexpr uint32_t TBS_VERT = 0x0002;
constexpr UINT TBM_GETPOS = WM_USER;
constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
constexpr UINT TBM_SETPOS = WM_USER + 5;      // wParam redraw, lParam the position
constexpr UINT TBM_SETRANGE = WM_USER + 6;    // wParam redraw, lParam MAKELPARAM(min, max)
constexpr UINT TBM_SETRANGEMIN = WM_USER + 7; // wParam redraw, lParam the minimum
constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;
constexpr UINT TBM_SETPAGESIZE = WM_USER + 21; // answers the old size
constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
constexpr UINT TBM_SETLINESIZE = WM_USER + 23;
constexpr UINT TBM_GETLINESIZE = WM_USER + 24;
constexpr int TB_LINEUP = 0;
constexpr int TB_LINEDOWN = 1;
constexpr int TB_PAGEUP = 2;
constexpr int TB_PAGEDOWN = 3;
constexpr int TB_THUMBPOSITION = 4;
constexpr int TB_THUMBTRACK = 5;
constexpr int TB_TOP = 6;
constexpr int TB_BOTTOM = 7;
constexpr int TB_ENDTRACK = 8;

// Tab strip: a row of tabs along the top of a raised panel, one of them selected. A click on a
// tab, or Left, Right, Home and End while the strip has the focus, asks the parent first with
// TCN_SELCHANGING (a non-zero answer keeps the old tab) and then reports TCN_SELCHANGE, both as
// WM_NOTIFY. TCM_SETCURSEL selects without telling anyone.
constexpr UINT TCM_GETITEMCOUNT = 0x1304;
constexpr UINT TCM_GETITEM = 0x1305;    // wParam the index, lParam a TCITEM* to fill by its mask
constexpr UINT TCM_SETITEM = 0x1306;    // wParam the index, lParam a const TCITEM*
constexpr UINT TCM_INSERTITEM = 0x1307; // wParam where, lParam a const TCITEM*; answers the index or -1
constexpr UINT TCM_DELETEITEM = 0x1308;
constexpr UINT TCM_DELETEALLITEMS = 0x1309;
constexpr UINT TCM_GETITEMRECT = 0x130A; // wParam the index, lParam a RECT* in the strip's client coordinates
constexpr UINT TCM_GETCURSEL = 0x130B;
constexpr UINT TCM_SETCURSEL = 0x130C; // answers the previous selection or -1
// wParam false: lParam, a RECT* of the strip in its parent's coordinates, becomes the area the
// pages go in; true: that area becomes the strip's rectangle.
constexpr UINT TCM_ADJUSTRECT = 0x1328;
constexpr UINT TCIF_TEXT = 0x0001;
constexpr UINT TCIF_PARAM = 0x0008;
constexpr int TCN_SELCHANGE = -551;
constexpr int TCN_SELCHANGING = -552;

// The head of every WM_NOTIFY record.
struct NMHDR {
    HWND hwndFrom = 0;
    uintptr_t idFrom = 0;
    int code = 0;
};

struct TCITEM {
    UINT mask = 0; // TCIF_TEXT and TCIF_PARAM: the members that count
    std::string pszText;
    LPARAM lParam = 0;
};

// WM_GETDLGCODE answers: what keys a control keeps for itself instead of the dialog.
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

} // namespace user
