// The default handling of messages.
#include "platform/base/display.h"
#include "platform/user/detail/state.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"
#include "platform/user/window_surface.h"

namespace user {

namespace {

// Fills the area being painted (or the whole visible region) with the class background, a
// system colour; answers whether anything was erased.
bool EraseWithClassBackground(HWND hwnd) {
    std::shared_ptr<detail::Window> window = detail::System().windows.Get(hwnd);
    if (!window || window->windowClass->background == 0)
        return false;
    // The class stores the colour index plus one, so that 0 can mean no background: a stored 16 is
    // index 15.
    int index = static_cast<int>(window->windowClass->background) - 1;
    if (index < 0 || index >= base::kSystemColourCount)
        return false;
    base::ColorRef colour = base::CurrentDisplay()->systemColours[static_cast<size_t>(index)];
    base::Result<WindowSurface> surface = GetWindowSurface(hwnd, SurfaceClip::Paint);
    if (!surface.Ok())
        return false;
    // Gathers the filled rectangles so that they are presented once, as one bounding area.
    RECT touched;
    for (const RECT& rect : surface->visibleRegion) {
        surface->framebuffer->Fill(rect, PixelFromColorRef(colour));
        UnionRect(&touched, touched, rect);
    }
    PresentWindowArea(hwnd, touched);
    return true;
}

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        return 1;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos)
            return 0;
        if (!(pos->flags & SWP_NOCLIENTMOVE))
            SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(pos->x, pos->y));
        // The WM_MOVE handler may have destroyed the window, so it is checked again before
        // WM_SIZE.
        if (!(pos->flags & SWP_NOCLIENTSIZE) && IsWindow(hwnd))
            SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(pos->cx, pos->cy));
        return 0;
    }
    // Nothing is drawn between the two calls; they let the background be erased and take the
    // update region, so the window does not keep asking for paint.
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // 0 tells the sender that the background is still unerased, as with a class that has none.
        return EraseWithClassBackground(hwnd) ? 1 : 0;
    case WM_ACTIVATE:
        // Only the low word tells how the window was activated; the high word carries the
        // minimised state.
        if (LOWORD(wParam) != WA_INACTIVE)
            SetFocus(hwnd);
        return 0;
    case WM_SETTEXT:
        // A null text pointer clears the text.
        return SetWindowText(hwnd, lParam ? reinterpret_cast<const char*>(lParam) : "") ? 1 : 0;
    default:
        return 0;
    }
}

} // namespace user
