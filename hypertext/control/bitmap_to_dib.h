#pragma once
// BitmapToDib: a frame made from a bitmap and its palette: 8 bits per pixel (the palette's
// colours, or the bitmap's own table without one) for bitmaps of at most 8 bits, else 24 bits.
//
// Interface thread only.

#include "controls/frame_entry/frame_entry.h"
#include "platform/gdi/gdi_types.h"

namespace hypertext {

// 1002 for no bitmap, 1000 without memory. The bitmap and palette stay the caller's.
[[nodiscard]] base::Result<controls::FramePtr> BitmapToDib(gdi::HBITMAP bitmap, gdi::HPALETTE palette);

} // namespace hypertext
