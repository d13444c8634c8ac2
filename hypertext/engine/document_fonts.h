#pragma once
// The fonts of the installed document: one FontEntry per FontRecord, made on the measuring
// context at the FontScale in force. Each entry measures the widths of all 256 bytes once, when
// it is made, so layout and painting read tables and never ask the drawing layer per character.
// The printer half of an entry is filled only while a document is printed.
//
// Interface thread only.

#include "hypertext/engine/document_records.h"
#include "hypertext/engine/owned_gdi.h"
#include "platform/base/result.h"
#include "platform/gdi/font_instance.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory_resource>
#include <span>
#include <string_view>
#include <vector>

namespace hypertext {

enum class FontDevice { Screen, Printer };

// The widths of the bytes 0..255 of one font on one device: the ABC widths and the advance
// A + B + C (the plain width where a font has no ABC widths). A byte is measured once; zero
// widths are kept like any other.
struct CharWidths {
    std::array<int32_t, 256> advance{};
    std::array<gdi::AbcWidths, 256> abc{};
    std::bitset<256> measured;
    // The advances as line breaking reads them in its inner loop: -1 for the bytes it handles
    // one by one (control bytes, the blank and the break characters "-", ";" and "=").
    std::array<int32_t, 256> breakingAdvance{};
};

// The cell height (tmHeight) and descent of a font on a device.
struct CellMetrics {
    int32_t height = 0;
    int32_t descent = 0;
};

struct FontEntry {
    // The size the font was made at, FontScale applied.
    int32_t pointSize = 0;
    bool symbol = false;
    OwnedFont screenFont;
    OwnedFont printerFont;
    CharWidths screenWidths;
    CharWidths printerWidths;
    CellMetrics screen;
    CellMetrics printer;

    const CharWidths& Widths(FontDevice device) const {
        return device == FontDevice::Screen ? screenWidths : printerWidths;
    }
    const CellMetrics& Metrics(FontDevice device) const {
        return device == FontDevice::Screen ? screen : printer;
    }
    gdi::HFONT Font(FontDevice device) const {
        return device == FontDevice::Screen ? screenFont.Get() : printerFont.Get();
    }
};

// True for faces whose name begins with "symbol" or "wingding", in any case: they are made with
// the symbol character set.
bool IsSymbolFace(std::string_view face);

// The point size a record's size is built at: unchanged at FontScale 100; otherwise scaled
// (truncated) and raised to 6 points when it falls below.
int32_t ScaledPointSize(int32_t recordSize, int32_t fontScale);

// Measures every byte with the font selected in dc: ABC widths where the font has them, else
// the plain widths. On the screen a TAB measures 0.
void MeasureCharWidths(gdi::HDC dc, FontDevice device, CharWidths& widths);
// Cell height and descent of the font selected in dc: from the outline metrics when the font
// is not a symbol font and has them, else from the text metrics.
CellMetrics MeasureCellMetrics(gdi::HDC dc, bool symbol);

// The advance of a byte in an entry, measured on dc (with the entry's font of that device
// selected for the call) when the table does not hold it yet.
int32_t CachedCharWidth(FontDevice device, FontEntry& entry, uint8_t character, gdi::HDC dc);

class DocumentFonts {
public:
    explicit DocumentFonts(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
        : m_entries(memory) {}
    DocumentFonts(DocumentFonts&&) = default;
    DocumentFonts& operator=(DocumentFonts&&) = default;

    // Makes one entry per record on the measuring context. 1000 when the table cannot be had;
    // the fonts held before stay then. A font the drawing layer cannot make leaves its entry
    // with zero metrics and widths.
    [[nodiscard]] base::Result<void>
    CreateDocumentFonts(gdi::HDC measuringDc, std::span<const FontRecord> records, int32_t fontScale);
    void Clear() { m_entries.clear(); }

    int32_t Count() const { return static_cast<int32_t>(m_entries.size()); }
    bool Empty() const { return m_entries.empty(); }
    // The entry of a run's font index; an index outside the table uses font 0. Only for a
    // non-empty table.
    FontEntry& EntryFor(int32_t fontIndex) {
        return m_entries[fontIndex >= 0 && fontIndex < Count() ? static_cast<size_t>(fontIndex) : 0];
    }
    const FontEntry& EntryFor(int32_t fontIndex) const {
        return m_entries[fontIndex >= 0 && fontIndex < Count() ? static_cast<size_t>(fontIndex) : 0];
    }
    std::span<FontEntry> Entries() { return m_entries; }
    std::span<const FontEntry> Entries() const { return m_entries; }

private:
    std::pmr::vector<FontEntry> m_entries;
};

} // namespace hypertext
