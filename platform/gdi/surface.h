#pragma once
// Surface: a view of pixel rows that this layer draws on or reads from: a DIB section, a window
// framebuffer or the rows of a packed DIB. It does not own the pixels. Coordinates count from
// the top-left pixel whatever the row order.

#include <array>
#include <cstdint>

#include "platform/gdi/pixel_format.h"

namespace gdi {

struct Surface {
    uint8_t* bits = nullptr; // first row in memory (the bottom row when bottomUp)
    int32_t width = 0;
    int32_t height = 0;
    int64_t stride = 0; // bytes per row in memory, positive
    bool bottomUp = true;
    PixelFormat format = PixelFormat::Bgr24;
    // Colours of the 256 indexes (Index8 only).
    std::array<ColorRef, 256> colourTable{};

    bool Valid() const { return bits != nullptr && width > 0 && height > 0; }
    uint8_t* Row(int32_t y) const {
        int64_t memoryRow = bottomUp ? int64_t{height} - 1 - y : y;
        return bits + memoryRow * stride;
    }
    uint8_t* PixelAddress(int32_t x, int32_t y) const { return Row(y) + int64_t{x} * BytesPerPixel(format); }
};

uint32_t ReadPixel(const Surface& surface, int32_t x, int32_t y);
void WritePixel(const Surface& surface, int32_t x, int32_t y, uint32_t pixel);
// The colour of a pixel (through the colour table at 8 bits).
ColorRef PixelColour(const Surface& surface, uint32_t pixel);

} // namespace gdi
