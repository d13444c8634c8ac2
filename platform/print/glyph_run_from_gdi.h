#pragma once
// The one place where the drawing layer's text meets the page: a TextOut's bytes, advances and
// realised font become the glyphs of the face the screen draws with.

#include "platform/gdi/device.h"
#include "platform/print/page_glyph_run.h"

namespace print {

// Empty (no glyphs) when the font has no face file to draw from.
PageGlyphRun PageGlyphRunOf(const gdi::GlyphRun& run);

} // namespace print
