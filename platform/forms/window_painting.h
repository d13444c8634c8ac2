#pragma once
// What the host's own windows paint: a back colour given as an OLE colour, and the form's
// background picture, a packed DIB (a 40-byte header, its colour table or bit masks, then the
// rows) drawn at its own size. The picture's bytes are checked before they are drawn.
//
// Interface thread only.

#include "platform/base/global_memory.h"
#include "platform/base/result.h"
#include "platform/user/types.h"

#include <cstdint>

namespace forms {

// A system colour index that is not in the table fills nothing.
void FillWithOleColour(user::HDC dc, const user::RECT& rect, uint32_t oleColour);

// E_INVALIDARG unless the block holds a whole packed DIB of a depth the drawing layer draws.
[[nodiscard]] base::Result<void> CheckPackedDib(base::HGLOBAL block);

// Draws the picture with its top-left corner at x, y; false when it is not a valid packed DIB.
bool DrawPackedDib(user::HDC dc, base::HGLOBAL block, int32_t x, int32_t y);

} // namespace forms
