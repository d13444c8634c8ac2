/*
 * Moves raw pixel values between integers and surface memory, and turns them into colours.
 * PixelAddress resolves the row order, so x and y count from the top left here. Coordinates are
 * not checked: the caller must keep them inside a valid surface.
 */
#include "platform/gdi/surface.h"

#include <cstring>

namespace gdi {

// Bytes are joined lowest first, whatever the machine's byte order: 10 20 30 in hex gives
// 0x302010. The fourth byte of Bgrx32 is ignored.
uint32_t ReadPixel(const Surface& surface, int32_t x, int32_t y) {
    const uint8_t* p = surface.PixelAddress(x, y);
    switch (surface.format) {
    case PixelFormat::Index8:
        return p[0];
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565:
        return uint32_t{p[0]} | (uint32_t{p[1]} << 8);
    case PixelFormat::Bgr24:
        return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16);
    case PixelFormat::Bgrx32:
        return (uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16));
    }
    return 0;
}

void WritePixel(const Surface& surface, int32_t x, int32_t y, uint32_t pixel) {
    uint8_t* p = surface.PixelAddress(x, y);
    switch (surface.format) {
    case PixelFormat::Index8:
        p[0] = static_cast<uint8_t>(pixel);
        break;
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565:
        p[0] = static_cast<uint8_t>(pixel);
        p[1] = static_cast<uint8_t>(pixel >> 8);
        break;
    case PixelFormat::Bgr24:
        p[0] = static_cast<uint8_t>(pixel);
        p[1] = static_cast<uint8_t>(pixel >> 8);
        p[2] = static_cast<uint8_t>(pixel >> 16);
        break;
    case PixelFormat::Bgrx32:
        p[0] = static_cast<uint8_t>(pixel);
        p[1] = static_cast<uint8_t>(pixel >> 8);
        p[2] = static_cast<uint8_t>(pixel >> 16);
        // The unused byte is always written as zero, so stale memory does not remain there.
        p[3] = 0;
        break;
    }
}

ColorRef PixelColour(const Surface& surface, uint32_t pixel) {
    // The mask keeps the index within the table's 256 entries.
    if (surface.format == PixelFormat::Index8)
        return surface.colourTable[pixel & 0xFF];
    return DecodeDeep(surface.format, pixel);
}

} // namespace gdi
