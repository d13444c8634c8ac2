#pragma once
// PageGlyphRun: text as a vector page draws it: glyphs of one face at one em size, each placed
// at the sum of the advances before it (the advances the text was laid out with, so paper and
// screen break lines alike), with the text they stand for attached so the page reads back as
// text. Styles the face lacks (bold, oblique) are synthesised as the screen synthesises them.

#include <cstdint>
#include <string>
#include <vector>

#include <cairo.h>

#include "platform/gdi/gdi_types.h"

namespace print {

struct PageGlyph {
    uint32_t glyphId = 0;   // index within the face
    uint32_t codePoint = 0; // the character it stands for; 0 draws nothing (the advance still counts)
    int32_t advance = 0;    // device pixels to the next glyph
};

struct PageGlyphRun {
    std::string facePath;
    int32_t faceIndex = 0;
    double emSize = 0; // device pixels
    bool syntheticBold = false;
    bool syntheticOblique = false;
    gdi::Point origin; // the start of the baseline, device pixels
    std::vector<PageGlyph> glyphs;
    gdi::ColorRef colour = 0;
};

// Draws the run in the context's user space (device pixels) with the clip in force. A face that
// cannot be opened draws nothing.
void DrawPageGlyphRun(cairo_t* context, const PageGlyphRun& run);

} // namespace print
