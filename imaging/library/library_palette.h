#pragma once
// The palette a "PAL " library object becomes: its 256 stored entries made into an identity
// palette for the display in force. On a palette device the display's static colours (the first
// and the last ten entries of its system palette) replace the object's first and last ten
// entries with flags 0, and every entry between them is marked PC_NOCOLLAPSE, so an 8-bit surface
// in this palette shows its colours unchanged; on other devices the entries keep the object's
// colours with flags 0.
//
// The palette travels as its entries until the drawing layer's palette objects take them over.

#include "platform/base/display.h"

#include <array>
#include <cstdint>
#include <span>

namespace imaging {

using PaletteEntries = std::array<base::PaletteEntry, 256>;

constexpr uint8_t kPaletteNoCollapse = 0x04;
// The static colours a palette display reserves: this many at each end of the palette.
constexpr int kStaticColoursAtEachEnd = 10;

// stored holds at least 1024 bytes: 256 entries of red, green, blue, flags.
PaletteEntries MakeLibraryPalette(std::span<const uint8_t, 1024> stored,
                                  const base::DisplayDescription& display);

} // namespace imaging
