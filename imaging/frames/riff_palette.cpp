/*
 * Converts 256-entry palettes, stored red first, into the blue-first colour tables that frames and
 * surfaces use. RiffToColorTable makes a table in a block of its own and consumes its palette,
 * which it reads through RiffPaletteEntries so that the block's size is checked first.
 * PaletteToColorTable writes into the table inside an existing frame instead; its PaletteSource
 * form fetches the entries and passes them to the span form.
 */
#include "imaging/frames/riff_palette.h"

#include "imaging/frames/global_ptr.h"
#include "imaging/kavro_error.h"
#include "platform/base/global_memory.h"

#include <algorithm>
#include <array>

namespace imaging {
namespace {

// The static colours of a palette display: the first ten and the last ten system entries.
constexpr size_t kStaticColoursAtEachEnd = 10;

} // namespace

base::Result<std::span<const base::PaletteEntry, 256>> RiffPaletteEntries(const RiffPalette* riff) {
    if (!riff || base::GlobalSize(base::GlobalHandle(riff)) < kRiffPaletteSize)
        return base::Failure{ErrInvalidDib};
    return std::span<const base::PaletteEntry, 256>(riff->palPalEntry);
}

ColorTableHandover RiffToColorTable(GlobalPtr<RiffPalette> riff) {
    // Tested before RiffPaletteEntries, which would refuse a null palette with 1002 instead of
    // letting it give a null table.
    if (!riff)
        return GlobalPtr<RgbQuad>();
    base::Result<std::span<const base::PaletteEntry, 256>> source = RiffPaletteEntries(riff.get());
    if (!source)
        return ColorTableHandover::Refused(base::Failure{source.Error()}, std::move(riff));

    // The static colours go into a copy, because the palette itself must come back unchanged if
    // the allocation below fails.
    std::array<base::PaletteEntry, 256> entries;
    std::copy(source->begin(), source->end(), entries.begin());
    std::shared_ptr<const base::DisplayDescription> display = base::CurrentDisplay();
    if (display->bitsPerPixel == 8) {
        for (size_t i = 0; i < kStaticColoursAtEachEnd; ++i) {
            entries[i] = display->systemPalette[i];
            // Counts up from 246: i = 3 gives 256 - 10 + 3 = 249.
            size_t high = entries.size() - kStaticColoursAtEachEnd + i;
            entries[high] = display->systemPalette[high];
        }
    }

    base::Result<GlobalPtr<RgbQuad>> table = NewLockedBlock<RgbQuad>(kColorTableSize);
    if (!table)
        return ColorTableHandover::Refused(base::Failure{table.Error()}, std::move(riff));
    for (size_t i = 0; i < entries.size(); ++i)
        table->get()[i] = RgbQuad{entries[i].blue, entries[i].green, entries[i].red, 0};
    // The palette was taken: it goes with this scope.
    return std::move(table).Value();
}

void PaletteToColorTable(PackedDib* dib, std::span<const base::PaletteEntry> palette) {
    if (!dib || dib->bmiHeader.biBitCount != 8 || palette.size() < kColorTableEntries)
        return;
    RgbQuad* table = DibColorTable(dib);
    for (size_t i = 0; i < kColorTableEntries; ++i) {
        table[i].rgbBlue = palette[i].blue;
        table[i].rgbGreen = palette[i].green;
        table[i].rgbRed = palette[i].red;
    }
}

void PaletteToColorTable(PackedDib* dib, const PaletteSource* palette) {
    if (!dib || !palette || palette->EntryCount() < kColorTableEntries)
        return;
    std::array<base::PaletteEntry, kColorTableEntries> entries{};
    // The entries land in a local array first, so a palette that delivers fewer than it counted
    // leaves the frame's table untouched.
    if (palette->Entries(0, entries) < kColorTableEntries)
        return;
    PaletteToColorTable(dib, entries);
}

} // namespace imaging
