#pragma once
// The symbol encoding of symbol faces as Unicode, for machines that have no face with a symbol
// character map: Greek letters and mathematical signs drawn from an ordinary face. 0 for bytes
// the encoding leaves empty.

#include <cstdint>

namespace gdi {

uint32_t SymbolToUnicode(uint8_t byte);

} // namespace gdi
