// The static control: a line or block of text on the dialog face, left, centred or right, with
// an optional sunken frame; with SS_NOTIFY a click reports STN_CLICKED.
#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace user::controls {
namespace {

// What a static control keeps per window. Its text and style stay with the window and are read
// afresh at each paint; the font is a handle that is stored but not deleted here.
struct StaticState {
    gdi::HFONT font;
};

// One table for all static controls, filled at WM_NCCREATE and emptied at WM_NCDESTROY, so Find
// answers null outside that span.
StateTable<StaticState>& States() {
    static StateTable<StaticState> table;
    return table;
}

void Paint(HWND hwnd, const StaticState& state) {
    ControlPaint paint(hwnd, state.font);
    if (!paint.Dc())
        return;
    RECT client = paint.Client();
    uint32_t style = StyleOf(hwnd);
    FillSolid(paint.Dc(), client, SystemColour(base::COLOR_BTNFACE));
    RECT text = client;
    // One-pixel lines, dark at the top and left, light at the bottom and right; the light ones
    // come later and so win the shared corners. The text area shrinks to match: a client of
    // 0,0,100,20 leaves 1,1,99,19.
    if (style & SS_SUNKEN) {
        FillSolid(paint.Dc(), RECT{client.left, client.top, client.right, client.top + 1},
                  SystemColour(base::COLOR_BTNSHADOW));
        FillSolid(paint.Dc(), RECT{client.left, client.top, client.left + 1, client.bottom},
                  SystemColour(base::COLOR_BTNSHADOW));
        FillSolid(paint.Dc(), RECT{client.left, client.bottom - 1, client.right, client.bottom},
                  SystemColour(base::COLOR_BTNHIGHLIGHT));
        FillSolid(paint.Dc(), RECT{client.right - 1, client.top, client.right, client.bottom},
                  SystemColour(base::COLOR_BTNHIGHLIGHT));
        text = RECT{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
    }
    // Without the prefix handling an ampersand in the text is drawn as it is, not turned into an
    // underline.
    uint32_t format = gdi::DT_NOPREFIX;
    // The low two bits hold the horizontal alignment; left needs no flag.
    switch (style & 0x3) {
    case SS_CENTER:
        format |= gdi::DT_CENTER;
        break;
    case SS_RIGHT:
        format |= gdi::DT_RIGHT;
        break;
    default:
        break;
    }
    // DrawText centres vertically only on a single line, so SS_CENTERIMAGE gives up word wrapping.
    format |= (style & SS_CENTERIMAGE) ? (gdi::DT_SINGLELINE | gdi::DT_VCENTER) : gdi::DT_WORDBREAK;
    base::ColorRef colour =
        IsWindowEnabled(hwnd) ? SystemColour(base::COLOR_WINDOWTEXT) : SystemColour(base::COLOR_GRAYTEXT);
    DrawLabel(paint.Dc(), GetWindowText(hwnd), text, format, colour);
}

} // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    StaticState* state = States().Find(hwnd);
    switch (message) {
    case WM_NCCREATE:
        States().Make(hwnd);
        return 1;
    case WM_NCDESTROY:
        States().Drop(hwnd);
        return 0;
    case WM_PAINT:
        if (state)
            Paint(hwnd, *state);
        return 0;
    // Claims the erasing as done: Paint fills the whole client area itself, and a separate erase
    // would only flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_SETTEXT: {
        // The default procedure handles the new text before the repaint is asked for, since Paint
        // reads it back with GetWindowText.
        LRESULT done = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, false);
        return done;
    }
    case WM_SETFONT:
        if (state)
            state->font = gdi::HFONT(static_cast<base::Handle>(wParam));
        // lParam is the sender's redraw flag; without it the new font shows at the next paint.
        if (lParam)
            InvalidateRect(hwnd, nullptr, false);
        return 0;
    case WM_GETFONT:
        return state ? static_cast<LRESULT>(state->font.value) : 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, false);
        return 0;
    case WM_LBUTTONDOWN:
        if (StyleOf(hwnd) & SS_NOTIFY)
            NotifyParent(hwnd, STN_CLICKED);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace user::controls
