#pragma once
// Window device contexts: a DC of the drawing layer that draws into the top-level window's
// framebuffer at the window's client origin, clipped to the window's visible region as it is at
// each drawing call (siblings above it are never drawn over; its children are cut out when it
// has WS_CLIPCHILDREN). Drawing reaches the screen without the message loop: each drawing call
// shows the area it touched as soon as it is done (the drawing layer reports it through
// gdi::FramebufferSource::Changed), clipped to the window's visible region, so a transition drawn
// step by step shows each step while the caller waits, and a small change copies a small area to
// the screen. ReleaseDC has nothing left to show. Interface thread only.

#include "platform/user/types.h"
#include "platform/user/window_surface.h"

namespace user {

// The caller owns the DC and gives it back with ReleaseDC. 0 for a window that is not valid.
[[nodiscard]] HDC GetDC(HWND hwnd);
// Answers 1 when the DC was one of the window's, 0 otherwise.
int ReleaseDC(HWND hwnd, HDC hdc);

namespace detail {
// A window DC with the given clip (BeginPaint takes SurfaceClip::Paint); released with ReleaseDC.
HDC AcquireWindowDc(HWND hwnd, SurfaceClip clip);
} // namespace detail

} // namespace user
