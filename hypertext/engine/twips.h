#pragma once
// Twips (1440 to the inch) to pixels of a device: pixels = twips x dpi / 1440, truncated toward
// zero. Horizontal quantities use the device's horizontal dpi, vertical ones its vertical dpi; a
// null context stands for the screen.

#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace hypertext {

constexpr int32_t kTwipsPerInch = 1440;

constexpr int32_t TwipsToPixels(int32_t twips, int32_t dpi) {
    return static_cast<int32_t>(int64_t{twips} * dpi / kTwipsPerInch);
}

int32_t TwipsToPixelsX(gdi::HDC dc, int32_t twips);
int32_t TwipsToPixelsY(gdi::HDC dc, int32_t twips);
// The logical dpi of a device, the screen's for a null context.
int32_t DeviceDpiX(gdi::HDC dc);
int32_t DeviceDpiY(gdi::HDC dc);

} // namespace hypertext
