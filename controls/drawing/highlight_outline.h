#pragma once
// The highlight outline a control draws around its picture, hot spot or caption while the
// pointer is over it.

#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace controls {

// The widest highlight pen: wider ones only fill the control and cost the renderer for nothing.
constexpr int32_t kMaxHiLiteWidth = 256;

// The outline of (left, top, right, bottom) with an inside-frame pen of `width` (0 to
// kMaxHiLiteWidth) and the null brush, in `palette` when it is set.
void DrawHighlightOutline(gdi::HDC dc, gdi::HPALETTE palette, const gdi::Rect& rect, int32_t width,
                          base::ColorRef colour);

} // namespace controls
