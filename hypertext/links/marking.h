#pragma once
// Marking: in Marking mode the pointer selects characters by inverting their cells straight on
// the window (the next repaint of the text removes the inversion); HighlightLine's marks are
// links of type 0 over a line's characters.
//
// Interface thread only.

#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace hypertext {

class TextEngine;

// In Marking mode, the character under the point becomes anchor and end and its cell is
// inverted on dc. False when nothing started (another mode, no character, a cell of no width).
bool BeginSelection(TextEngine& engine, int32_t x, int32_t y, gdi::HDC dc);
// Moves the end to the character under the point, inverting the cells between the old and the
// new end so that exactly the characters from the anchor to the new end are inverted (paragraph
// ends never are). Nothing in the cell inverted last, off the text, or on the current end.
void ExtendSelection(TextEngine& engine, int32_t x, int32_t y, gdi::HDC dc);
// The selection in ascending order (and stored so), or none.
std::optional<std::pair<int32_t, int32_t>> GetSelection(TextEngine& engine);

// Adds a mark over a line's characters; with exclusive, every other mark goes first and the
// text is drawn again. Nothing for a line outside the layout, a slice line, or an empty
// paragraph. A shown line is drawn again at once; answers whether a shown line was marked.
bool MarkLine(TextEngine& engine, int32_t line, bool exclusive);

} // namespace hypertext
