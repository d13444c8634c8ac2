#pragma once
// DrawTextLine: paints one laid-out line. A text line gets its link marks first (a bevel or an
// underline over each active link's span, trimmed of the blanks, tabs and paragraph end at its
// end) and then its pieces, each in its font and colour, after the shadow copies when
// ShadowText is on. A frame slice copies its band of the frame onto the drawing surface, keyed
// or opaque as the frame slots are set; on a printer the whole frame is stretched onto the page.
//
// Interface thread only.

#include "hypertext/engine/document_fonts.h"
#include "hypertext/engine/engine_settings.h"
#include "hypertext/layout/layout_records.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <span>

namespace hypertext {

class TextEngine;

// Where a line is drawn: a context set up for drawing (a paint session's, or a printer's), the
// offset added to every coordinate, the fonts and widths of that device, the bevel widths in
// its pixels, and for a printer the scale of frames.
struct DrawTarget {
    gdi::HDC dc;
    gdi::Point offset;
    FontDevice device = FontDevice::Screen;
    BevelWidths bevel;
    double frameScaleX = 1.0;
    double frameScaleY = 1.0;
};

// The engine's drawing surface, at the control's origin when it is borrowed.
DrawTarget ScreenTarget(const TextEngine& engine);

// Draws a line whose y is set, with its pieces (for the screen, the engine's own; printing
// passes the line it laid out itself).
void DrawTextLine(TextEngine& engine, const LineRecord& line, std::span<const PieceRecord> pieces,
                  const DrawTarget& target);

// The light and shadow polygons of a bevel around x..x+width of a line with baseline y, and its
// fill unless the fill is BackColor.
void DrawLinkBevel(const DrawTarget& target, const LinkStyle& style, base::ColorRef backColor, int32_t x,
                   int32_t width, int32_t y, int32_t height, int32_t descent);

} // namespace hypertext
