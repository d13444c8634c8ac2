/*
 * Copies a GDI bitmap into a newly made frame by one of two routes. An 8-bit section whose bits
 * are in memory is copied row by row as indices, and its colour table is filled separately. Other
 * bitmaps are read pixel by pixel through a memory DC into a 24-bit frame. Both routes need the
 * bitmap selected into that DC, and it is deselected again on each way out after that.
 */
#include "hypertext/control/bitmap_to_dib.h"

#include "hypertext/engine/owned_gdi.h"
#include "imaging/conversion/dib_access.h"
#include "imaging/kavro_error.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace hypertext {
namespace {

// The colour table of an 8-bit frame: the palette's entries, else the bitmap's own table.
void FillTable(imaging::PackedDib* frame, gdi::HPALETTE palette, gdi::HDC dc) {
    // GetDIBColorTable reads the section selected into dc, so the bitmap must be selected before
    // this is called. Entries past the returned count are left as the new frame had them.
    imaging::RgbQuad* table = imaging::DibColorTable(frame);
    if (palette) {
        std::array<base::PaletteEntry, 256> entries{};
        uint32_t count = gdi::GetPaletteEntries(palette, 0, entries);
        for (uint32_t i = 0; i < count && i < 256; ++i)
            table[i] = imaging::RgbQuad{entries[i].blue, entries[i].green, entries[i].red, 0};
        return;
    }
    std::array<gdi::RgbQuad, 256> own{};
    uint32_t count = gdi::GetDIBColorTable(dc, 0, own);
    for (uint32_t i = 0; i < count && i < 256; ++i)
        table[i] = imaging::RgbQuad{own[i].rgbBlue, own[i].rgbGreen, own[i].rgbRed, 0};
}

} // namespace

base::Result<controls::FramePtr> BitmapToDib(gdi::HBITMAP bitmap, gdi::HPALETTE palette) {
    gdi::DibSection section;
    if (!bitmap || !gdi::GetObject(bitmap, &section) || section.bmWidth <= 0 || section.bmHeight <= 0)
        return base::Failure{imaging::ErrInvalidDib};
    int32_t width = section.bmWidth;
    int32_t height = section.bmHeight;
    bool indexed = section.bmBitsPixel <= 8;
    base::Result<controls::FramePtr> made = imaging::CreateBlankDib(width, height, indexed ? 8 : 24);
    // Failures are narrowed to two codes: out of memory stays itself, and anything else becomes an
    // invalid bitmap.
    if (!made)
        return base::Failure{made.Error() == imaging::ErrOutOfMemory ? imaging::ErrOutOfMemory
                                                                     : imaging::ErrInvalidDib};
    controls::FramePtr frame = std::move(made).Value();
    OwnedDc dc(gdi::CreateCompatibleDC(gdi::HDC()));
    if (!dc)
        return base::Failure{imaging::ErrOutOfMemory};
    gdi::HBITMAP previous = gdi::SelectObject(dc.Get(), bitmap);
    uint8_t* rows = imaging::DibBits(frame.get());
    if (indexed && section.bmBits && section.bmBitsPixel == 8) {
        FillTable(frame.get(), palette, dc.Get());
        const auto* source = static_cast<const uint8_t*>(section.bmBits);
        // A positive height means the section stores its bottom row first. With height 3, row 0
        // from the top is stored row 2; in a top-down section it is row 0.
        bool bottomUp = section.dsBmih.biHeight > 0;
        for (int32_t y = 0; y < height; ++y) {
            // Row y from the top, wherever the section keeps it.
            int32_t stored = bottomUp ? height - 1 - y : y;
            // The source steps by its own padded row size but only the pixels are copied: at width
            // 5 and 8 bytes a row, stored row 2 starts at byte 16 and gives 5 bytes.
            std::memcpy(imaging::DibRow(frame.get(), rows, y),
                        source + static_cast<size_t>(stored) * static_cast<size_t>(section.bmWidthBytes),
                        static_cast<size_t>(width));
        }
    } else {
        if (indexed) {
            // A bitmap of fewer bits goes through 24 bits: its table colours are what it shows.
            frame.reset();
            made = imaging::CreateBlankDib(width, height, 24);
            if (!made) {
                // The caller's bitmap has to leave the DC before the DC is released on return.
                gdi::SelectObject(dc.Get(), previous);
                return base::Failure{imaging::ErrOutOfMemory};
            }
            frame = std::move(made).Value();
            rows = imaging::DibBits(frame.get());
        }
        for (int32_t y = 0; y < height; ++y) {
            uint8_t* row = imaging::DibRow(frame.get(), rows, y);
            for (int32_t x = 0; x < width; ++x) {
                base::ColorRef colour = gdi::GetPixel(dc.Get(), x, y);
                // Pixels are stored blue, green, red: x = 2 fills bytes 6, 7 and 8 of the row.
                row[x * 3] = base::BlueOf(colour);
                row[x * 3 + 1] = base::GreenOf(colour);
                row[x * 3 + 2] = base::RedOf(colour);
            }
        }
    }
    gdi::SelectObject(dc.Get(), previous);
    return frame;
}

} // namespace hypertext
