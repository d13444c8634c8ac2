#pragma once
// The colours page's sample: the page's back colour, the word "Iconoclastic" centred on one line in
// its text colour and, while a link colour is being edited, a bevel of three pixels around the
// word in the link type's light and shadow colours with its fill, as the control draws a link.
// Colours are OLE colours as the control answered them; only the drawing translates them.

#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace hypertext {

constexpr std::string_view kColorsSampleWord = "Iconoclastic";
constexpr int32_t kColorsSampleBevel = 3;

struct SampleLink {
    uint32_t fill = 0;
    uint32_t light = 0;
    uint32_t shadow = 0;
};

struct SampleColours {
    uint32_t back = 0;
    uint32_t text = 0;
    std::optional<SampleLink> link;
};

// Draws the sample into `area` of `dc`.
void DrawColorsSample(gdi::HDC dc, const gdi::Rect& area, const SampleColours& colours);

} // namespace hypertext
