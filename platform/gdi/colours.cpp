/*
 * Reads system colours from the current display description and turns OLE colours, told apart by
 * their top byte, into ColorRefs.
 */
#include "platform/gdi/colours.h"

#include "platform/gdi/objects.h"

namespace gdi {

ColorRef GetSysColor(int index) {
    if (index < 0 || index >= base::kSystemColourCount)
        return 0;
    return base::CurrentDisplay()->systemColours[index];
}

base::HRESULT OleTranslateColor(OleColor colour, HPALETTE palette, ColorRef* out) {
    ColorRef result = 0;
    switch (colour >> 24) {
    case 0x00:
    case 0x02:
        result = colour;
        break;
    case 0x01: {
        if (palette) {
            auto found = LookupPalette(palette);
            if (!found || (colour & 0xFFFF) >= found->entries.size())
                return base::E_INVALIDARG;
        }
        // The index keeps its 0x01 tag; DeviceContext::Resolve looks it up when drawing.
        result = colour;
        break;
    }
    case 0x80: {
        uint32_t index = colour & 0x00FFFFFF;
        if (index >= static_cast<uint32_t>(base::kSystemColourCount))
            return base::E_INVALIDARG;
        result = GetSysColor(static_cast<int>(index));
        break;
    }
    default:
        return base::E_INVALIDARG;
    }
    // A null out makes this a pure check; on failure *out is left untouched.
    if (out)
        *out = result;
    return base::S_OK;
}

} // namespace gdi
