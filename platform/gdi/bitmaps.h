#pragma once
// DIB sections: bitmaps whose storage is exactly the rows of a packed DIB (bottom-up, rows
// padded to 4 bytes, at 8, 16 (5-5-5, or 5-6-5 through bit fields), 24 or 32 bits), so code that
// writes the bits and code that draws through a context see the same bytes.

#include "platform/gdi/dib_header.h"

namespace gdi {

// header is followed by its colour table (8 bits: 256 RGBQUADs, or 256 16-bit indexes into the
// context's selected palette with DIB_PAL_COLORS) or its masks (BI_BITFIELDS). A negative
// height is refused: sections are bottom-up. *bits receives the first row in memory; the
// section owns the storage.
[[nodiscard]] HBITMAP CreateDIBSection(HDC dc, const BitmapInfoHeader* header, uint32_t usage, void** bits);
[[nodiscard]] HBITMAP CreateDIBSection(HDC dc, const BitmapInfo& info, uint32_t usage, void** bits);
// A section in the format of the context's device (the display's for memory contexts).
[[nodiscard]] HBITMAP CreateCompatibleBitmap(HDC dc, int32_t width, int32_t height);
// The colour table of the 8-bit section selected into a memory context.
uint32_t SetDIBColorTable(HDC dc, uint32_t first, std::span<const RgbQuad> colours);
uint32_t GetDIBColorTable(HDC dc, uint32_t first, std::span<RgbQuad> out);
// Drawing is never batched; kept for callers that flush before touching bits.
inline bool GdiFlush() {
    return true;
}

} // namespace gdi
