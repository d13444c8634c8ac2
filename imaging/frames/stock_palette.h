#pragma once
// The stock palette: the RiffPalette built into the graphics library, the resource named
// "STOCKPAL" of type "PALETTE". A backdrop composite takes it when neither a custom palette nor
// an 8-bit backdrop frame gives one. Every header field is as in a palette file, every flags
// byte 0, and its 256 colours are distinct.

#include "imaging/frames/riff_palette.h"

#include <string_view>

namespace imaging {

constexpr std::string_view kStockPaletteName = "STOCKPAL";
constexpr std::string_view kPaletteResourceType = "PALETTE";

// The library's palette resource of this name and type, or null when it has none.
const RiffPalette* FindPaletteResource(std::string_view name, std::string_view type);

// The stock palette as a new colour table: its 1048 bytes are copied into a new block and
// converted with RiffToColorTable (so on an 8-bit display the static colours come from the
// display). Read afresh on every call. The caller owns the locked table. 1000 when no memory.
[[nodiscard]] base::Result<GlobalPtr<RgbQuad>> StockPaletteTable();

} // namespace imaging
