#pragma once
// Region objects and clipping. Clip regions are in device pixels (relative to the device
// origin), as the system keeps them; GetClipBox answers in logical coordinates.

#include "platform/gdi/gdi_types.h"

namespace gdi {

[[nodiscard]] HRGN CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
[[nodiscard]] HRGN CreateRectRgnIndirect(const Rect& rect);
// An ellipse inscribed in the rectangle (right and bottom excluded).
[[nodiscard]] HRGN CreateEllipticRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
[[nodiscard]] HRGN CreateEllipticRgnIndirect(const Rect& rect);
// destination = source1 op source2 (source2 unused for RGN_COPY); the kind of the result, or
// RGN_ERROR. The destination may be one of the sources.
int32_t CombineRgn(HRGN destination, HRGN source1, HRGN source2, int32_t mode);
int32_t OffsetRgn(HRGN region, int32_t dx, int32_t dy);
int32_t GetRgnBox(HRGN region, Rect* out);
bool SetRectRgn(HRGN region, int32_t left, int32_t top, int32_t right, int32_t bottom);
[[nodiscard]] bool PtInRegion(HRGN region, int32_t x, int32_t y);
[[nodiscard]] bool EqualRgn(HRGN a, HRGN b);

// Copies the region as the context's clip region; a null region removes the clip. The kind of
// the new clip (SIMPLEREGION when there is none), or RGN_ERROR.
int32_t SelectClipRgn(HDC dc, HRGN region);
int32_t IntersectClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
int32_t ExcludeClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
// The bounding box of what can be drawn, in logical coordinates; the kind of the area.
int32_t GetClipBox(HDC dc, Rect* out);
// 1 and the clip copied into region, 0 when the context has no clip region, -1 on error.
int32_t GetClipRgn(HDC dc, HRGN region);
// Fills a region (logical coordinates) with a brush.
bool FillRgn(HDC dc, HRGN region, HBRUSH brush);

} // namespace gdi
