#include "imaging/library/library_palette.h"

namespace imaging {

PaletteEntries MakeLibraryPalette(std::span<const uint8_t, 1024> stored,
                                  const base::DisplayDescription& display) {
    PaletteEntries entries{};
    for (size_t index = 0; index < entries.size(); ++index)
        entries[index] =
            base::PaletteEntry{stored[index * 4], stored[index * 4 + 1], stored[index * 4 + 2], 0};
    if (!display.paletteDevice)
        return entries;
    for (int index = 0; index < 256; ++index) {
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

} // namespace imaging
