// The About box, made of two window classes of its own: the box, which paints the template's
// lines and ends its modal loop on OK, Enter, Escape or a close request, and its OK button.

#include "platform/com/control/about_box.h"

#include "platform/base/display.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/text.h"
#include "platform/user/constants.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

#include <algorithm>

namespace com {
namespace {

using namespace user;

constexpr int kMargin = 16;
constexpr int kLineHeight = 18;
constexpr int kBoxWidth = 320;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
// Serves both as the button's child identifier and as the command the box waits for, so the two
// window procedures must agree on it.
constexpr WPARAM kOkCommand = 1;
// A box shows at most this many lines; the template comes from our own code, but the box must
// still fit on a screen.
constexpr size_t kMaxLines = 24;

gdi::Rect ToGdi(const RECT& rect) {
    return gdi::Rect{rect.left, rect.top, rect.right, rect.bottom};
}

// A system colour as a brush: its index plus one, as the drawing layer takes it.
gdi::HBRUSH SystemBrush(int index) {
    return gdi::HBRUSH(static_cast<uint32_t>(index + 1));
}

// The box is window-coloured, so the default opaque text background blends in.
void FillBackground(HDC dc, const RECT& rect) {
    gdi::FillRect(dc, ToGdi(rect), SystemBrush(base::COLOR_WINDOW));
}

// Every way out only ends the modal loop, with 1 for OK, Enter or Escape and 2 for a close
// request. The window itself is destroyed by ShowAboutBox once the loop has returned.
LRESULT AboutBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Keeps the pointer given to CreateWindowEx for WM_PAINT to read. The break passes the
        // message on to DefWindowProc, whose answer decides whether creation continues.
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<uintptr_t>(create->lpCreateParams));
        break;
    }
    case WM_PAINT: {
        const auto* content = reinterpret_cast<const AboutTemplate*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        if (dc) {
            RECT client;
            GetClientRect(hwnd, &client);
            FillBackground(dc, client);
            if (content) {
                size_t count = std::min(content->lines.size(), kMaxLines);
                for (size_t line = 0; line < count; ++line)
                    gdi::TextOut(dc, kMargin, kMargin + static_cast<int>(line) * kLineHeight,
                                 content->lines[line]);
            }
        }
        EndPaint(hwnd, paint);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == kOkCommand)
            EndModalLoop(hwnd, 1);
        return 0;
    case WM_KEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_RETURN) || wParam == static_cast<WPARAM>(VK_ESCAPE)) {
            EndModalLoop(hwnd, 1);
            return 0;
        }
        break;
    case WM_CLOSE:
        // Returning here keeps DefWindowProc from destroying the window while the loop is still
        // running on it.
        EndModalLoop(hwnd, 2);
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Imitates a standard button's click: the identifier in the low word, a zero notification code
// above it and the button's handle in lParam. SendMessage returns only after the box has handled
// it.
void PressOk(HWND button) {
    SendMessage(GetParent(button), WM_COMMAND, kOkCommand, static_cast<LPARAM>(button));
}

// The button normally has the focus, so the keys arrive here and not at the box; that is why Enter
// and Escape are handled in both procedures.
LRESULT AboutButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        if (dc) {
            RECT client;
            GetClientRect(hwnd, &client);
            FillBackground(dc, client);
            gdi::FrameRect(dc, ToGdi(client), SystemBrush(base::COLOR_3DDKSHADOW));
            gdi::Rect area = ToGdi(client);
            gdi::DrawText(dc, GetWindowText(hwnd), &area,
                          gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
        }
        EndPaint(hwnd, paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        // With the mouse captured, the release reaches this window even when the pointer has left
        // it.
        SetCapture(hwnd);
        return 0;
    case WM_LBUTTONUP:
        // Without the capture the press did not begin on this button, so the release is ignored.
        if (GetCapture() == hwnd) {
            ReleaseCapture();
            RECT client;
            GetClientRect(hwnd, &client);
            int x = GET_X_LPARAM(lParam);
            int y = GET_Y_LPARAM(lParam);
            // Letting go outside cancels the click. On the 80 by 24 button, x from 0 to 79 and y
            // from 0 to 23 count as inside; a pointer dragged off to the left gives a negative x.
            if (x >= client.left && x < client.right && y >= client.top && y < client.bottom)
                PressOk(hwnd);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == static_cast<WPARAM>(VK_RETURN) || wParam == static_cast<WPARAM>(VK_SPACE) ||
            wParam == static_cast<WPARAM>(VK_ESCAPE)) {
            PressOk(hwnd);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Registers the class on first use and finds it again on later calls. A name already taken by
// another window procedure counts as failure.
bool EnsureClass(const char* name, WNDPROC proc) {
    WNDCLASS existing;
    if (GetClassInfo(name, &existing))
        return existing.lpfnWndProc == proc;
    WNDCLASS windowClass;
    windowClass.lpfnWndProc = proc;
    windowClass.lpszClassName = name;
    return RegisterClass(windowClass) != 0;
}

} // namespace

base::HRESULT ShowAboutBox(const AboutTemplate& content, HWND owner) {
    if (!EnsureClass(kAboutBoxClass, AboutBoxProc) || !EnsureClass(kAboutButtonClass, AboutButtonProc))
        return base::E_FAIL;
    int lines = static_cast<int>(std::min(content.lines.size(), kMaxLines));
    // Three lines give 16 + 54 + 16 + 24 + 16 = 126, which puts the button at y = 86, below text
    // that ends at 70. The full 24 lines give 504.
    int height = kMargin + lines * kLineHeight + kMargin + kButtonHeight + kMargin;
    RECT area{0, 0, base::CurrentDisplay()->width, base::CurrentDisplay()->height};
    if (owner && IsWindow(owner))
        GetWindowRect(owner, &area);
    // Centres the box on the owner, or on the display without one: an owner at 100 that is 500
    // wide puts the box at 100 + 180 / 2 = 190.
    int x = area.left + (area.Width() - kBoxWidth) / 2;
    int y = area.top + (area.Height() - height) / 2;

    // The template outlives the box: the loop below returns only once the box is done.
    AboutTemplate shown = content;
    // The box paints from `&shown` through a raw pointer, so `shown` must stay in scope until the
    // box is destroyed. WS_VISIBLE is left out so that the box appears only once its button
    // exists.
    HWND box = CreateWindowEx(0, kAboutBoxClass, shown.title, WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y,
                              kBoxWidth, height, owner, 0, &shown);
    if (!box)
        return base::E_FAIL;
    HWND button = CreateWindowEx(0, kAboutButtonClass, shown.okText, WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                                 (kBoxWidth - kButtonWidth) / 2, height - kMargin - kButtonHeight,
                                 kButtonWidth, kButtonHeight, box, kOkCommand);
    ShowWindow(box, SW_SHOW);
    SetActiveWindow(box);
    // If the button could not be made, the box still opens and can be ended by Enter, Escape or a
    // close request.
    if (button)
        SetFocus(button);
    (void)RunModalLoop(box);
    // The box may already have been destroyed while the loop was running.
    if (IsWindow(box))
        DestroyWindow(box);
    return base::S_OK;
}

} // namespace com
