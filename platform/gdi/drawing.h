#pragma once
// Filled shapes, lines and single pixels, in logical coordinates.

#include <span>

#include "platform/gdi/gdi_types.h"

namespace gdi {

// Fills left..right-1 by top..bottom-1 with the brush (not the selected one).
bool FillRect(HDC dc, const Rect& rect, HBRUSH brush);
// Outlines the rectangle one pixel wide in the brush.
bool FrameRect(HDC dc, const Rect& rect, HBRUSH brush);
// Outline with the selected pen (PS_INSIDEFRAME pens stay inside the rectangle), inside with
// the selected brush. NULL_PEN and NULL_BRUSH draw nothing of their part.
bool Rectangle(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// Filled with the selected brush by the fill mode (right and bottom edges excluded), outlined
// with the selected pen.
bool Polygon(HDC dc, std::span<const Point> points);
bool Polyline(HDC dc, std::span<const Point> points);
bool MoveToEx(HDC dc, int32_t x, int32_t y, Point* previous);
// A line from the current position, without its last point, with the selected pen; the end
// becomes the current position.
bool LineTo(HDC dc, int32_t x, int32_t y);
// The colour set (the nearest the device can show), or CLR_INVALID outside the clip.
ColorRef SetPixel(HDC dc, int32_t x, int32_t y, ColorRef colour);
[[nodiscard]] ColorRef GetPixel(HDC dc, int32_t x, int32_t y);

} // namespace gdi
