#pragma once
// The printer's half of the document's fonts: for each font the screen font's description at the
// printer's vertical dpi and the size the screen uses (FontScale applied), its cell metrics and
// its widths of all 256 bytes measured on the printer context. Made afresh for every job, so no
// width of an earlier printer is ever read.
//
// Interface thread only.

#include "platform/gdi/gdi_types.h"

namespace hypertext {

class TextEngine;

// Makes every printer font (selecting each into dc while it is measured) and forgets the printer
// widths and metrics held before. The font selected in dc before the call is selected again.
void CreatePrinterFonts(TextEngine& engine, gdi::HDC printerDc);
// Deletes the printer fonts and forgets their widths and metrics.
void DeletePrinterFonts(TextEngine& engine);
// The state a printer context is drawn with, set again after every StartPage: MM_TEXT, a
// transparent background, window and viewport origins at 0, baseline-aligned text, COLORONCOLOR
// stretching and its current font selected again.
void SetUpPrinterDC(gdi::HDC printerDc);

} // namespace hypertext
