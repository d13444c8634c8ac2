#pragma once
// Invalidation and painting. Each window has an update region in client coordinates; the message
// loop sends WM_PAINT to windows whose region is not empty (parents before children), and
// UpdateWindow paints at once. Interface thread only.

#include "platform/user/types.h"

namespace user {

// rect null: the whole client area. Children are included when the window lacks WS_CLIPCHILDREN.
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase);
bool ValidateRect(HWND hwnd, const RECT* rect);
// The bounding box of the update region; answers whether it is not empty.
bool GetUpdateRect(HWND hwnd, RECT* rect, bool erase);
bool RedrawWindow(HWND hwnd, const RECT* rect, UINT flags);
// Sends WM_PAINT now to the window and its children whose update regions are not empty.
bool UpdateWindow(HWND hwnd);

// Takes the update region as the area being painted (validating it), sends WM_ERASEBKGND when
// the region asked for erasing, and fills the PAINTSTRUCT. The device context of the paint is a
// window DC clipped to the area being painted; EndPaint releases it.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
bool EndPaint(HWND hwnd, const PAINTSTRUCT& paint);

} // namespace user
