#pragma once
// Block transfers. Each honours the destination context's clip region and origins and clips to
// the destination surface and the source surface. Between 8, 16 and 24 bits the pixels are
// converted through the colour table or palette and the 16-bit masks.

#include "platform/gdi/dib_header.h"

namespace gdi {

bool BitBlt(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source, int32_t sourceX,
            int32_t sourceY, uint32_t rop);
// Scales with COLORONCOLOR sampling (each destination pixel takes the source pixel under it).
bool StretchBlt(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, HDC source,
                int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, uint32_t rop);
// Draws rows of a packed DIB (bits, with header followed by its colour table or masks). With
// DIB_PAL_COLORS the table holds 16-bit indexes into the context's selected palette. Source
// coordinates count from the DIB's top-left. Answers the number of scan lines drawn, 0 on
// failure.
int32_t StretchDIBits(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX,
                      int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, const void* bits,
                      const BitmapInfoHeader* header, uint32_t usage, uint32_t rop);
int32_t StretchDIBits(HDC destination, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sourceX,
                      int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight, const void* bits,
                      const BitmapInfo& info, uint32_t usage, uint32_t rop);
// Fills with the selected brush combined by a pattern raster operation (PATCOPY, PATINVERT,
// DSTINVERT, BLACKNESS, WHITENESS).
bool PatBlt(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t rop);

} // namespace gdi
