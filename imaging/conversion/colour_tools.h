#pragma once
// The engine's own colour arithmetic: 16-bit pixels of a colour, the nearest palette entry, the
// display's static colours, identity palettes for 8-bit surfaces, and the row kernels that pack
// 24-bit pixels into 16 bits, unpack 16-bit pixels into 24 bits and move 16-bit pixels between
// the 5-5-5 and 5-6-5 layouts.

#include "imaging/conversion/dib_access.h"
#include "imaging/frames/packed_dib.h"
#include "platform/base/display.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <span>

namespace imaging {

// The 16-bit pixel of a colour for an image: 5-6-5 when the header has compression 3 with the
// masks 0xF800, 0x07E0, 0x001F, else 5-5-5 (also for a null header).
[[nodiscard]] uint32_t ColorTo16Bit(base::ColorRef colour, const PackedDib* header);

// The index of the table entry with the smallest sum of absolute red, green and blue
// differences (the lower index on a tie); 0 for a header that is missing or not 8-bit. A
// palette-index COLORREF (0x01000000 + n) names entry n itself (0 past the table).
[[nodiscard]] int32_t NearestPaletteIndex(const PackedDib* header, base::ColorRef colour);
[[nodiscard]] int32_t NearestTableIndex(std::span<const RgbQuad, 256> table, uint8_t red, uint8_t green,
                                        uint8_t blue);

// On an 8-bit display writes the system palette's static colours into the first and last
// NUMCOLORS / 2 entries of the table; on deeper displays does nothing.
void FillStaticColors(std::span<RgbQuad, 256> table);

// A new 256-entry palette of the table's colours that an 8-bit surface shows unchanged. On a
// palette device the static entries come from the system palette (with SYSPAL_NOSTATIC only
// entry 0, black, and 255, white) and every entry between them is marked PC_NOCOLLAPSE; on other
// devices the palette keeps the table's colours with flags 0. The caller owns the palette and
// deletes it with DeleteObject. Null when no palette can be made.
[[nodiscard]] gdi::HPALETTE CreateIdentityPalette(std::span<const RgbQuad, 256> table);

// Packs width 24-bit pixels of each of rows rows into 16-bit pixels of the given masks: 5-6-5
// and 5-5-5 by their shifts, any other masks by cutting each channel to its mask's width and
// moving it to the mask's lowest bit. Both images are stored with the same row order.
void Convert24To16(int32_t width, int32_t rows, uint8_t* destination, const uint8_t* source,
                   uint64_t destinationStride, uint64_t sourceStride, DibMasks masks);
// Unpacks 16-bit pixels of the given masks into blue, green, red bytes; each channel's top
// bits are repeated into its low bits so that full intensity stays 0xFF.
void Convert16To24(int32_t width, int32_t rows, uint8_t* destination, const uint8_t* source,
                   uint64_t destinationStride, uint64_t sourceStride, DibMasks sourceMasks);
// Moves 16-bit pixels from one layout to another (5-5-5 to 5-6-5 and back).
void Convert16To16(int32_t width, int32_t rows, uint8_t* destination, const uint8_t* source,
                   uint64_t destinationStride, uint64_t sourceStride, DibMasks destinationMasks,
                   DibMasks sourceMasks);

} // namespace imaging
