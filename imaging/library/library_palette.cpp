/*
 * Builds a 256-entry colour table from an object's stored bytes and the display's system palette,
 * has GDI create a palette from it and wraps the handle in an owner that deletes it. Copying the
 * table for GDI and creating the palette can each fail, and both failures give the same code.
 */
#include "imaging/library/library_palette.h"

#include "imaging/kavro_error.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/palette.h"

#include <new>
#include <utility>

namespace imaging {

gdi::HPALETTE OwnedPalette::Release() {
    // The zero handle left behind keeps the destructor from deleting a palette the caller now
    // owns.
    return std::exchange(m_palette, gdi::HPALETTE{});
}

void OwnedPalette::Reset(gdi::HPALETTE palette) {
    if (m_palette.value != 0)
        gdi::DeleteObject(m_palette);
    m_palette = palette;
}

PaletteEntries MakeLibraryPalette(std::span<const uint8_t, 1024> stored,
                                  const base::DisplayDescription& display) {
    PaletteEntries entries{};
    // Entry 10 takes stored bytes 40, 41 and 42; byte 43 is ignored.
    for (size_t index = 0; index < entries.size(); ++index)
        entries[index] =
            base::PaletteEntry{stored[index * 4], stored[index * 4 + 1], stored[index * 4 + 2], 0};
    if (!display.paletteDevice)
        return entries;
    for (int index = 0; index < 256; ++index) {
        // With 10 at each end, indexes 0 to 9 and 246 to 255 are static, and 10 to 245 keep their
        // stored colours.
        bool isStatic = index < kStaticColoursAtEachEnd || index >= 256 - kStaticColoursAtEachEnd;
        if (isStatic) {
            entries[index] = display.systemPalette[index];
            entries[index].flags = 0;
        } else {
            entries[index].flags = kPaletteNoCollapse;
        }
    }
    return entries;
}

base::Result<OwnedPalette> CreateLibraryPalette(std::span<const uint8_t, 1024> stored,
                                                const base::DisplayDescription& display) {
    PaletteEntries entries = MakeLibraryPalette(stored, display);
    gdi::LogPalette logical;
    try {
        logical.palPalEntry.assign(entries.begin(), entries.end());
    } catch (const std::bad_alloc&) {
        return base::Failure{ErrOutOfMemory};
    }
    gdi::HPALETTE palette = gdi::CreatePalette(logical);
    if (palette.value == 0)
        return base::Failure{ErrOutOfMemory};
    return OwnedPalette(palette);
}

} // namespace imaging
