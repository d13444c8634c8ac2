#pragma once
// System colours and OLE colours. An OLE colour is a COLORREF, a palette form (0x01 index,
// 0x02 nearest RGB), or 0x80000000 plus a system colour index.

#include "platform/base/hresult.h"
#include "platform/gdi/gdi_types.h"

namespace gdi {

using OleColor = uint32_t;
constexpr OleColor kOleSystemColourFlag = 0x80000000u;
constexpr OleColor OleSystemColour(int index) {
    return kOleSystemColourFlag | static_cast<uint32_t>(index);
}

// A system colour from the display description; 0 for an index outside the table.
[[nodiscard]] ColorRef GetSysColor(int index);

// Translates an OLE colour to a COLORREF: system colours through the display description,
// palette indexes checked against the palette when one is given. E_INVALIDARG for an unknown
// form, a system index outside the table, or a palette index past the palette's end.
[[nodiscard]] base::HRESULT OleTranslateColor(OleColor colour, HPALETTE palette, ColorRef* out);

} // namespace gdi
