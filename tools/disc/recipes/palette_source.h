#pragma once
// Palette sources: the 256 colours of 8-bit pictures. A picture names "stock" (the graphics
// library's stock palette) or a palette file of the content folder, one statement a line:
//
//   base stock                                   start from the stock palette (else all black)
//   colour <index> <colour>                      one entry
//   ramp <first> <last> <from> <to>              entries first..last blended from one colour to
//                                                the other, both ends included
//
// Colours are written as in picture recipes (#RRGGBB, key, magenta); an entry may be set twice,
// the later statement wins.

#include "platform/base/result.h"
#include "platform/gdi/dib_header.h"

#include <array>
#include <string>
#include <string_view>

namespace disc {

using ColourTable = std::array<gdi::RgbQuad, 256>;

[[nodiscard]] base::Result<ColourTable> ParsePalette(std::string_view text, std::string& diagnostic);

// The stock palette's colours as the graphics library hands them to an 8-bit composite.
[[nodiscard]] base::Result<ColourTable> StockColourTable(std::string& diagnostic);

// True when the table holds exactly this colour.
bool HoldsColour(const ColourTable& table, gdi::ColorRef colour);

} // namespace disc
