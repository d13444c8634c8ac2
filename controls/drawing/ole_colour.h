#pragma once
// The one translation of the controls' colour properties, shared by both control libraries.
// An OLE colour is a COLORREF (0x00BBGGRR), a system colour (0x80000000 + index), a palette index
// (0x01000000 + index) or a palette-relative colour (0x02BBGGRR). Every control turns the value it
// stores into the COLORREF it draws with here, so a palette index reaches the engine as the
// palette-index COLORREF that the surfaces and device contexts resolve against their own palette.

#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace controls {

// System colours come from the display description; COLORREFs, palette indexes and
// palette-relative colours stay as they are. A form that is none of these, or a system index
// past the table, keeps its low 24 bits.
base::ColorRef TranslateOleColour(uint32_t oleColour);

} // namespace controls
