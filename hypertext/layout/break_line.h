#pragma once
// BreakLine: fits one line of the document. It measures the characters from the line's first
// one, follows the tab stops, passes over hidden text and (unless asked to keep them) the
// blanks that would start the line, takes the paragraph's spacing as the line's gaps, and
// breaks after the last blank, hyphen, semicolon or equals sign that fits, at a TAB or at a
// paragraph end. A word that does not fit at all is cut at the width. The same code lays lines
// out for the printer, with the printer's widths and scaled positions.
//
// A line that would need more than 80 pieces or 512 measured characters ends at its last break
// inside those limits, else at the limit; the rest flows on to the next line.

#include "hypertext/engine/document_fonts.h"
#include "hypertext/layout/layout_records.h"

#include <cstdint>

namespace hypertext {

class TextEngine;

// Where widths come from and how tab stops and indents are placed: on the screen at the left
// margin plus their pixel value, on the printer at the scaled left print margin plus their
// value times the printer-to-screen scale.
struct BreakTarget {
    FontDevice device = FontDevice::Screen;
    int32_t origin = 0;
    double scale = 1.0;
};

struct BreakRequest {
    int32_t firstCharacter = 0;
    int32_t xStart = 0;
    int32_t width = 0;
    int32_t charactersLeft = 0;
    // The paragraph format (pixel copy) of the first character, -1 for none.
    int32_t paragraph = -1;
    BreakTarget target;
};

struct BreakResult {
    int32_t consumed = 0;
    // Set by a TAB, paragraph end, blank or break character on the line, when the line holds
    // more than one character, or when the line ended at a working limit.
    bool breakFound = false;
};

// Fills the line (kind, first character, metrics, gaps, used width, paragraph end, piece count)
// and the first pieces of buffers; reads and updates the layout's next-line-begins-a-paragraph
// flag and lookup hints.
BreakResult BreakLine(TextEngine& engine, const BreakRequest& request, LineRecord& line,
                      BreakBuffers& buffers);

} // namespace hypertext
