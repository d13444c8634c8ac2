/*
 * Converts twips to pixels at a context's logical dpi, falling back to the current display's when
 * the context is null or reports nothing positive.
 */
#include "hypertext/engine/twips.h"

#include "platform/base/display.h"
#include "platform/gdi/device_context.h"

namespace hypertext {
namespace {

int32_t DpiOf(gdi::HDC dc, int32_t index) {
    int32_t dpi = dc ? gdi::GetDeviceCaps(dc, index) : 0;
    // The display's single value serves both axes.
    return dpi > 0 ? dpi : base::CurrentDisplay()->dotsPerInch;
}

} // namespace

int32_t DeviceDpiX(gdi::HDC dc) {
    return DpiOf(dc, gdi::LOGPIXELSX);
}

int32_t DeviceDpiY(gdi::HDC dc) {
    return DpiOf(dc, gdi::LOGPIXELSY);
}

int32_t TwipsToPixelsX(gdi::HDC dc, int32_t twips) {
    return TwipsToPixels(twips, DeviceDpiX(dc));
}

int32_t TwipsToPixelsY(gdi::HDC dc, int32_t twips) {
    return TwipsToPixels(twips, DeviceDpiY(dc));
}

} // namespace hypertext
