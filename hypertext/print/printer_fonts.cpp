/*
 * Gives each font entry a second font for a printer context, made from the screen font's
 * description at the printer's dpi and measured while it is selected there. The entries belong to
 * the engine, so the results stay in them until the fonts are deleted or made again. An entry
 * without a usable screen font is left with no printer font and with cleared widths and metrics.
 */
#include "hypertext/print/printer_fonts.h"

#include "hypertext/engine/text_engine.h"
#include "hypertext/engine/twips.h"
#include "platform/gdi/gdi.h"

namespace hypertext {

void CreatePrinterFonts(TextEngine& engine, gdi::HDC printerDc) {
    int32_t dpiY = DeviceDpiY(printerDc);
    gdi::HGDIOBJ previous = gdi::GetCurrentObject(printerDc, gdi::OBJ_FONT);
    for (FontEntry& entry : engine.Fonts().Entries()) {
        entry.printerFont.Reset();
        entry.printerWidths = CharWidths{};
        entry.printer = CellMetrics{};
        gdi::LogFont description;
        if (!entry.screenFont || !gdi::GetObject(entry.screenFont.Get(), &description))
            continue;
        // A 12-point entry at 600 dpi gives -(600 * 12 / 72) = -100. The minus sign makes GDI
        // match the character height, without internal leading.
        description.lfHeight = -static_cast<int32_t>(int64_t{dpiY} * entry.pointSize / 72);
        entry.printerFont.Reset(gdi::CreateFontIndirect(description));
        if (!entry.printerFont)
            continue;
        gdi::SelectObject(printerDc, entry.printerFont.Get());
        entry.printer = MeasureCellMetrics(printerDc, entry.symbol);
        MeasureCharWidths(printerDc, FontDevice::Printer, entry.printerWidths);
    }
    // The last printer font made is still selected here, and GDI does not delete a font properly
    // while a context holds it.
    if (previous)
        gdi::SelectObject(printerDc, previous);
}

void DeletePrinterFonts(TextEngine& engine) {
    for (FontEntry& entry : engine.Fonts().Entries()) {
        entry.printerFont.Reset();
        entry.printerWidths = CharWidths{};
        entry.printer = CellMetrics{};
    }
}

void SetUpPrinterDC(gdi::HDC printerDc) {
    gdi::SetMapMode(printerDc, gdi::MM_TEXT);
    gdi::SetBkMode(printerDc, gdi::TRANSPARENT);
    gdi::SetWindowOrgEx(printerDc, 0, 0, nullptr);
    gdi::SetViewportOrgEx(printerDc, 0, 0, nullptr);
    gdi::SetTextAlign(printerDc, gdi::TA_BASELINE);
    gdi::SetStretchBltMode(printerDc, gdi::COLORONCOLOR);
    if (gdi::HGDIOBJ font = gdi::GetCurrentObject(printerDc, gdi::OBJ_FONT))
        gdi::SelectObject(printerDc, font);
}

} // namespace hypertext
