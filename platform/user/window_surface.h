#pragma once
// The seam between windows and drawing. A window's device context draws into its top-level
// window's framebuffer, clipped to the window's visible region; the drawing layer asks for the
// surface here and reports what it changed with PresentWindowArea, which reaches the screen at
// once. Interface thread only.

#include <memory>
#include <vector>

#include "platform/base/result.h"
#include "platform/user/framebuffer.h"
#include "platform/user/types.h"

namespace user {

enum class SurfaceClip : uint8_t {
    Visible, // the visible region of the window
    Paint,   // between BeginPaint and EndPaint: the visible region within the area being painted
};

struct WindowSurface {
    HWND window = 0;
    HWND topLevel = 0;
    // The top-level window's pixels; shared, so a surface stays usable if the window is resized
    // or destroyed meanwhile (drawing then lands in pixels nobody shows).
    std::shared_ptr<Framebuffer> framebuffer;
    // The window's client (0, 0) in framebuffer coordinates.
    POINT origin;
    // The window's client area in framebuffer coordinates (not clipped).
    RECT clientArea;
    // Where drawing may land, in framebuffer coordinates; disjoint rectangles, empty when the
    // window or an ancestor is hidden.
    std::vector<RECT> visibleRegion;
};

// base::Failure code for a window handle that is not valid (HRESULT of ERROR_INVALID_WINDOW_HANDLE).
constexpr base::Code kInvalidWindowHandle = static_cast<base::Code>(0x80070578u);

[[nodiscard]] base::Result<WindowSurface> GetWindowSurface(HWND hwnd,
                                                           SurfaceClip clip = SurfaceClip::Visible);
// The framebuffer area (of the window's top-level window) changed: the backend shows it now.
void PresentWindowArea(HWND hwnd, const RECT& framebufferArea);

} // namespace user
