/*
 * Paints a dialog item in two steps: the panel's procedure draws the optional sunken edge, then
 * sends the parent dialog the device context and the area left to fill. RegisterPagePanel must
 * succeed before a dialog holding a panel is created, and RedrawPagePanel leads to the same paint
 * again. No picture is kept between paints, so the page draws its content on each request.
 */
#include "platform/com/control/page_panel.h"

#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi.h"
#include "platform/user/controls/control_constants.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace com {
namespace {

using namespace user;

// Right and bottom are exclusive, so a one-pixel line spans x to x + 1.
void Line(gdi::HDC dc, int left, int top, int right, int bottom, base::ColorRef colour) {
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    gdi::FillRect(dc, gdi::Rect{left, top, right, bottom}, brush);
    gdi::DeleteObject(brush);
}

// A 2-pixel sunken edge; answers the area inside it.
RECT DrawSunkenEdge(gdi::HDC dc, RECT client) {
    base::ColorRef shadow = gdi::GetSysColor(base::COLOR_BTNSHADOW);
    base::ColorRef light = gdi::GetSysColor(base::COLOR_BTNHIGHLIGHT);
    base::ColorRef dark = gdi::GetSysColor(base::COLOR_3DDKSHADOW);
    base::ColorRef face = gdi::GetSysColor(base::COLOR_BTNFACE);
    // Order decides the corners: the light lines come after the shadow ones and take the
    // bottom-left and top-right pixels. The inner ring repeats this one pixel further in.
    Line(dc, client.left, client.top, client.right, client.top + 1, shadow);
    Line(dc, client.left, client.top, client.left + 1, client.bottom, shadow);
    Line(dc, client.left, client.bottom - 1, client.right, client.bottom, light);
    Line(dc, client.right - 1, client.top, client.right, client.bottom, light);
    Line(dc, client.left + 1, client.top + 1, client.right - 1, client.top + 2, dark);
    Line(dc, client.left + 1, client.top + 1, client.left + 2, client.bottom - 1, dark);
    Line(dc, client.left + 1, client.bottom - 2, client.right - 1, client.bottom - 1, face);
    Line(dc, client.right - 2, client.top + 1, client.right - 1, client.bottom - 1, face);
    // A client area of 0, 0, 100, 40 leaves 2, 2, 98, 38.
    return RECT{client.left + 2, client.top + 2, client.right - 2, client.bottom - 2};
}

LRESULT PanelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT paint;
    gdi::HDC dc = BeginPaint(hwnd, &paint);
    if (dc) {
        RECT client;
        GetClientRect(hwnd, &client);
        // This lives on the stack and is valid only until SendMessage returns, so the page must
        // not keep the pointer.
        PagePanelDraw draw{dc, client};
        if (GetWindowLongPtr(hwnd, GWL_STYLE) & SS_SUNKEN)
            draw.area = DrawSunkenEdge(dc, client);
        HWND parent = GetParent(hwnd);
        if (parent)
            SendMessage(parent, kPagePanelDraw, static_cast<WPARAM>(GetDlgCtrlID(hwnd)),
                        reinterpret_cast<LPARAM>(&draw));
    }
    EndPaint(hwnd, paint);
    return 0;
}

} // namespace

bool RegisterPagePanel() {
    WNDCLASS existing;
    // A repeated call succeeds, but a class of this name with another procedure counts as failure.
    if (GetClassInfo(kPagePanelClass, &existing))
        return existing.lpfnWndProc == PanelProc;
    WNDCLASS panel;
    panel.lpfnWndProc = PanelProc;
    panel.lpszClassName = kPagePanelClass;
    return RegisterClass(panel) != 0;
}

void RedrawPagePanel(HWND panel) {
    if (panel)
        InvalidateRect(panel, nullptr, false);
}

} // namespace com
