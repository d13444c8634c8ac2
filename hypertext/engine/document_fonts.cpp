/*
 * Makes the fonts of a document and measures them into tables. CreateDocumentFonts has BuildEntry
 * create each screen font, select it into the measuring context and fill its metrics and widths.
 * BuildEntry leaves the printer half alone; CachedCharWidth can fill those widths on first use.
 * The measuring functions read whatever font is selected, so callers select first and restore
 * afterwards.
 */
#include "hypertext/engine/document_fonts.h"

#include "hypertext/engine/twips.h"
#include "imaging/kavro_error.h"
#include "platform/base/code_page.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/text.h"

#include <cstring>
#include <new>

namespace hypertext {
namespace {

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (base::ToUpper1252(static_cast<uint8_t>(text[i])) !=
            base::ToUpper1252(static_cast<uint8_t>(prefix[i])))
            return false;
    }
    return true;
}

// A record's face: up to its terminator, at most 31 characters.
std::string_view FaceOf(const FontRecord& record) {
    return std::string_view(record.faceName, strnlen(record.faceName, sizeof record.faceName - 1));
}

gdi::LogFont LogFontOf(const FontRecord& record, int32_t points, int32_t dpiY) {
    gdi::LogFont font;
    // A negative height asks for character height rather than cell height. 10 points at 96 dpi
    // give 960 / 72, truncated to 13, so -13.
    font.lfHeight = -static_cast<int32_t>(int64_t{points} * dpiY / 72);
    font.lfWeight = record.weight;
    font.lfItalic = record.italic;
    font.lfUnderline = record.underline;
    font.lfStrikeOut = record.strikeOut;
    font.lfQuality = record.quality;
    font.lfPitchAndFamily = record.pitchAndFamily;
    font.lfOutPrecision = gdi::OUT_TT_ONLY_PRECIS;
    std::string_view face = FaceOf(record);
    // The character set weighs heavily in font matching: asking for a symbol face with the ANSI
    // set could bring a different face.
    font.lfCharSet = IsSymbolFace(face) ? gdi::SYMBOL_CHARSET : gdi::ANSI_CHARSET;
    font.SetFaceName(face);
    return font;
}

void BuildEntry(gdi::HDC dc, const FontRecord& record, int32_t fontScale, FontEntry& entry) {
    entry.pointSize = ScaledPointSize(record.pointSize, fontScale);
    entry.symbol = IsSymbolFace(FaceOf(record));
    entry.screenFont.Reset(gdi::CreateFontIndirect(LogFontOf(record, entry.pointSize, DeviceDpiY(dc))));
    if (!entry.screenFont)
        return;
    gdi::HFONT previous = gdi::SelectObject(dc, entry.screenFont.Get());
    entry.screen = MeasureCellMetrics(dc, entry.symbol);
    MeasureCharWidths(dc, FontDevice::Screen, entry.screenWidths);
    // Puts the old font back, because a font still selected in a context cannot be deleted
    // properly when its entry goes.
    gdi::SelectObject(dc, previous);
}

} // namespace

bool IsSymbolFace(std::string_view face) {
    return StartsWithIgnoringCase(face, "symbol") || StartsWithIgnoringCase(face, "wingding");
}

int32_t ScaledPointSize(int32_t recordSize, int32_t fontScale) {
    if (fontScale == 100)
        return recordSize;
    // Size 9 at scale 150 gives 13; size 8 at 50 gives 4, raised to 6. The minimum applies only
    // here, so a size 4 record at scale 100 stays 4.
    int32_t scaled = static_cast<int32_t>(int64_t{recordSize} * fontScale / 100);
    return scaled < 6 ? 6 : scaled;
}

void MeasureCharWidths(gdi::HDC dc, FontDevice device, CharWidths& widths) {
    if (gdi::GetCharABCWidths(dc, 0, 255, widths.abc.data())) {
        for (size_t code = 0; code < 256; ++code) {
            const gdi::AbcWidths& abc = widths.abc[code];
            // A and C may be negative where a glyph overhangs its cell. B is unsigned and is cast
            // so the sum stays signed: -1 + 8 - 1 is 6.
            widths.advance[code] = abc.abcA + static_cast<int32_t>(abc.abcB) + abc.abcC;
        }
    } else {
        // Fonts without outlines have no ABC widths: the plain width is the B part.
        if (!gdi::GetCharWidth32(dc, 0, 255, widths.advance.data()))
            widths.advance.fill(0);
        for (size_t code = 0; code < 256; ++code)
            widths.abc[code] = gdi::AbcWidths{0, static_cast<uint32_t>(std::max(0, widths.advance[code])), 0};
    }
    if (device == FontDevice::Screen) {
        widths.advance['\t'] = 0;
        widths.abc['\t'] = gdi::AbcWidths{};
    }
    // Set even when both width calls failed, so CachedCharWidth takes the zeros as final and does
    // not measure again.
    widths.measured.set();
    for (size_t code = 0; code < 256; ++code) {
        bool special = code < 32 || code == ' ' || code == '-' || code == ';' || code == '=';
        // Clamping to 0 keeps -1 free as the marker. A blank 4 wide reads -1 here, while its
        // advance stays 4.
        widths.breakingAdvance[code] = special ? -1 : std::max(0, widths.advance[code]);
    }
}

CellMetrics MeasureCellMetrics(gdi::HDC dc, bool symbol) {
    gdi::OutlineTextMetric outline;
    if (!symbol && gdi::GetOutlineTextMetrics(dc, &outline))
        return CellMetrics{outline.otmTextMetrics.tmHeight, outline.otmTextMetrics.tmDescent};
    gdi::TextMetric metrics;
    if (gdi::GetTextMetrics(dc, &metrics))
        return CellMetrics{metrics.tmHeight, metrics.tmDescent};
    return CellMetrics{};
}

int32_t CachedCharWidth(FontDevice device, FontEntry& entry, uint8_t character, gdi::HDC dc) {
    CharWidths& widths = device == FontDevice::Screen ? entry.screenWidths : entry.printerWidths;
    // One unmeasured byte fills the table for all 256. Without a context or a font the stored
    // value is returned, which is 0 until something is measured.
    if (!widths.measured.test(character) && dc && entry.Font(device)) {
        gdi::HFONT previous = gdi::SelectObject(dc, entry.Font(device));
        MeasureCharWidths(dc, device, widths);
        gdi::SelectObject(dc, previous);
    }
    return widths.advance[character];
}

base::Result<void> DocumentFonts::CreateDocumentFonts(gdi::HDC measuringDc,
                                                      std::span<const FontRecord> records,
                                                      int32_t fontScale) {
    // Shares the allocator of m_entries, because swapping vectors whose allocators differ is
    // undefined.
    std::pmr::vector<FontEntry> entries(m_entries.get_allocator());
    try {
        entries.resize(records.size());
    } catch (const std::bad_alloc&) {
        return base::Failure{imaging::ErrOutOfMemory};
    }
    // A font that fails still keeps its slot, so the fonts' indexes go on matching the records.
    for (size_t i = 0; i < records.size(); ++i)
        BuildEntry(measuringDc, records[i], fontScale, entries[i]);
    // The old entries die with the local vector on return, so references from EntryFor or Entries
    // must not be kept across this call.
    m_entries.swap(entries);
    return {};
}

} // namespace hypertext
