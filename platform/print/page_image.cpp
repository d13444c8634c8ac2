/*
 * Copies a block pixel by pixel into a cairo image of the block's size, looking up each colour
 * through the source surface and leaving pixels of the key colour transparent.
 */
#include "platform/print/page_image.h"

#include <cstring>

namespace print {

CairoSurfacePtr ImageOfSurface(const gdi::Surface& surface, const gdi::Rect& block,
                               std::optional<gdi::ColorRef> key) {
    CairoSurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, block.Width(), block.Height()));
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    // Cairo wants a flush before its pixels are touched directly and mark_dirty after the last
    // write, or it may go on using stale contents.
    cairo_surface_flush(image.get());
    uint8_t* rows = cairo_image_surface_get_data(image.get());
    int64_t stride = cairo_image_surface_get_stride(image.get());
    std::optional<gdi::ColorRef> keyColour;
    if (key)
        keyColour = *key & 0x00FFFFFF;
    for (int32_t y = 0; y < block.Height(); ++y) {
        uint8_t* row = rows + y * stride;
        for (int32_t x = 0; x < block.Width(); ++x) {
            gdi::ColorRef colour =
                gdi::PixelColour(surface, gdi::ReadPixel(surface, block.left + x, block.top + y)) &
                0x00FFFFFF;
            // Premultiplied ARGB: a keyed pixel is all zero.
            uint32_t pixel = 0;
            // Without a key, keyColour is empty and differs from any colour, so each pixel turns
            // opaque; pure red becomes 0xFFFF0000.
            if (colour != keyColour)
                pixel = 0xFF000000u | (uint32_t{base::RedOf(colour)} << 16) |
                        (uint32_t{base::GreenOf(colour)} << 8) | base::BlueOf(colour);
            std::memcpy(row + 4 * x, &pixel, 4);
        }
    }
    cairo_surface_mark_dirty(image.get());
    return image;
}

} // namespace print
