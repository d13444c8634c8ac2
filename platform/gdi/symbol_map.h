#pragma once
// The encodings of symbol faces as Unicode, for machines that have no face with a symbol
// character map: the bytes are drawn from an ordinary face through the table of the face's
// encoding. Symbol (and any other symbol face) maps to Greek letters and mathematical signs;
// Wingdings maps its bullets, shapes, arrows and check marks. 0 for bytes an encoding leaves
// empty, which then draw nothing.

#include <cstdint>
#include <string_view>

namespace gdi {

enum class SymbolEncoding : uint8_t { Symbol, Wingdings };

// Wingdings for faces whose name begins with "wingdings" (any case; Wingdings 2 and 3 have no
// table of their own and share it), Symbol for every other face.
SymbolEncoding SymbolEncodingOfFace(std::string_view face);

uint32_t SymbolToUnicode(uint8_t byte, SymbolEncoding encoding = SymbolEncoding::Symbol);

} // namespace gdi
