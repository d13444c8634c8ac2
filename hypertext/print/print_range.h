#pragma once
// PrintRange: prints characters first..last of an engine's document on the default printer as one
// job named "DizadAza". The text is laid out again for the printer: the same line breaking with
// the printer's fonts and widths, the paragraph indents and tab stops scaled from the screen's
// dpi to the printer's, the print margins (screen pixels) scaled alike. Lines are stacked by
// their cell height, without the gaps and spacing of the screen; a line is printed while its top
// lies above the bottom margin. Inserted frames are stretched to the printer's scale, centred
// between the margins, with the image inset above and below, keyed or opaque as on the screen,
// and start a new page when they do not fit below what is printed on the page. The screen layout
// is left as it was.
//
// Interface thread only.

#include "hypertext/print/printer_access.h"

#include <cstdint>

namespace hypertext {

class TextEngine;

// The name every job is printed under.
constexpr std::string_view kPrintJobName = "DizadAza";

// 1 when a job was printed. 0 when nothing was: a range that is empty or reversed, a text that is
// empty or not laid out, a first character past the text, no printer, a job or page the printer
// refused, or a line that cannot be fitted to the page width; a job already started is then
// cancelled. Every outcome releases the printer.
int32_t PrintRange(TextEngine& engine, int32_t first, int32_t last, PrinterAccess& printer);

} // namespace hypertext
