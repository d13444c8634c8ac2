#pragma once
// FindLineOfChar: the text line whose first to last character holds a character, by binary
// search over the lines (slice lines hold no character); -1 when none.

#include "hypertext/layout/layout_records.h"

#include <cstdint>

namespace hypertext {

int32_t FindLineOfChar(const TextLayout& layout, int32_t character);

} // namespace hypertext
