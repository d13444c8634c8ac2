#pragma once
// The colours a colour page offers by name: the standard colours (fixed RGB values) and the
// system colours (OLE colours 0x80000000 + index, which follow the display's scheme), and the
// custom colours of the colour chooser, one set of 16 shared by every page of the process.
//
// Interface thread only.

#include "platform/user/controls/colour_chooser.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace com {

struct NamedColour {
    std::string_view name;
    uint32_t oleColour;
};

std::span<const NamedColour> StandardColours();
std::span<const NamedColour> SystemColours();

// The chooser's custom colours, lent to every chooser a page opens.
user::CustomColours& SharedCustomColours();

// An OLE colour as the pages draw it; a colour that does not translate draws as black.
base::ColorRef ColourForDrawing(uint32_t oleColour);

} // namespace com
