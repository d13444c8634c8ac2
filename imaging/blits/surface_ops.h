#pragma once
// Pixel work on the entries of a surface set: copying the current entry into another entry,
// filling a rectangle, reading a pixel's colour, testing a pixel for transparency, drawing an
// entry to a device context and resampling the current entry.

#include "imaging/blits/rect_xywh.h"
#include "imaging/surfaces/surface_set.h"
#include "platform/base/result.h"
#include "platform/gdi/gdi_types.h"

namespace imaging {

// Copies width x height of the current entry's image, from its origin, to entry index's origin.
// The current image is first brought into entry index's format: an owned frame is replaced by
// the converted copy (its key colour derived again); any other image is converted into a
// temporary frame for this copy only, so nothing of another owner is freed. style: 1 keyed with
// the current entry's key, 2 opaque, 100 the current entry's own style. 1017 for a missing entry
// or image, 1006 for images that cannot be brought to one depth, 1000 when no memory.
[[nodiscard]] base::Result<void> CopySurface(SurfaceSet& set, int32_t index, int32_t width, int32_t height,
                                             int32_t style);

// Fills the rect (clipped to the image) of entry index with the colour: the nearest palette index
// at 8 bits, the 16-bit pixel at 16 bits, at 24 bits a solid brush for an entry with a context
// and the colour's bytes otherwise. 1017 for an index beyond the table or an entry without an
// image; 1006 for a depth other than 8, 16 or 24.
[[nodiscard]] base::Result<void> FillSurfaceRect(SurfaceSet& set, int32_t index, const RectXYWH& rect,
                                                 base::ColorRef colour);

// The colour of the current image's pixel (x, y). 1017 outside the image or without one.
[[nodiscard]] base::Result<base::ColorRef> PixelColor(const SurfaceSet& set, int32_t x, int32_t y);

// True when the current image's pixel (x, y) is not transparent (always for an opaque entry);
// false when it equals the key or lies outside the image.
[[nodiscard]] bool HitTestSurface(const SurfaceSet& set, int32_t x, int32_t y);

// Draws the part rect of a device context from entry index's image, rect's top-left taking the
// pixel at the entry's origin; the rect is cut so the source stays inside the image. Sections
// are drawn with BitBlt, frames with StretchDIBits at 1:1 and the entry's raster operation
// (8-bit frames through the set's index header, so their values index the context's palette).
void BlitSurface(SurfaceSet& set, int32_t index, gdi::HDC dc, const RectXYWH& rect);

// Resamples the current entry's image to width x height (smoothly for 24-bit images while the
// set's stretchMode is AntiAlias, else by COLORONCOLOR sampling). Nothing without an image, for
// a size of 0 or less, or when the size is already that. The new image is made before the old
// one is released, so a failure (1000; 1006 for a depth other than 8, 16 or 24) leaves the entry
// as it was. The entry keeps its palette, ownership, style, key colour, origin and transition;
// an entry that did not own its image owns the resampled one (a section, or a frame).
[[nodiscard]] base::Result<void> ResizeSurface(SurfaceSet& set, int32_t width, int32_t height);

} // namespace imaging
