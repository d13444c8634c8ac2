/*
 * Resolves a window to the framebuffer of its top-level window and hands changed parts of that
 * framebuffer to the backend. GetWindowSurface and PresentWindowArea both work in framebuffer
 * coordinates, so a rectangle from the surface can be presented as it is. PresentWholeTopLevel
 * goes through PresentWindowArea, which leaves out hidden top-level windows.
 */
#include "platform/user/window_surface.h"

#include "platform/user/backend.h"
#include "platform/user/constants.h"
#include "platform/user/detail/state.h"

namespace user {

using detail::System;
using detail::Window;

base::Result<WindowSurface> GetWindowSurface(HWND hwnd, SurfaceClip clip) {
    std::shared_ptr<Window> window = detail::Find(hwnd);
    if (!window)
        return base::Failure{kInvalidWindowHandle};
    std::shared_ptr<Window> top = System().windows.Get(detail::TopLevelOf(hwnd));
    if (!top || !top->framebuffer)
        return base::Failure{kInvalidWindowHandle};
    WindowSurface surface;
    surface.window = hwnd;
    surface.topLevel = top->handle;
    surface.framebuffer = top->framebuffer;
    surface.origin = detail::OriginInTopLevel(*window);
    surface.clientArea = RECT{surface.origin.x, surface.origin.y, surface.origin.x + window->rect.Width(),
                              surface.origin.y + window->rect.Height()};
    RectRegion region = detail::VisibleRegionOf(*window);
    if (clip == SurfaceClip::Paint && window->painting) {
        // The paint area is in client coordinates, so a copy is moved to the window's origin: {0,
        // 0, 10, 10} at origin (30, 40) becomes {30, 40, 40, 50}.
        RectRegion paint = window->paintArea;
        paint.Offset(surface.origin.x, surface.origin.y);
        region.Intersect(paint);
    }
    // A window may reach past its top-level window's pixels; this keeps drawing inside the buffer.
    region.Intersect(top->framebuffer->Bounds());
    surface.visibleRegion = region.Rects();
    return surface;
}

void PresentWindowArea(HWND hwnd, const RECT& framebufferArea) {
    std::shared_ptr<Window> top = System().windows.Get(detail::TopLevelOf(hwnd));
    if (!top || !top->framebuffer || !(top->style & WS_VISIBLE))
        return;
    RECT area;
    if (!IntersectRect(&area, framebufferArea, top->framebuffer->Bounds()))
        return;
    detail::CurrentBackend().Present(top->handle, *top->framebuffer, area);
}

void PresentWholeTopLevel(HWND hwnd) {
    std::shared_ptr<Window> top = System().windows.Get(detail::TopLevelOf(hwnd));
    if (top && top->framebuffer)
        PresentWindowArea(top->handle, top->framebuffer->Bounds());
}

} // namespace user
