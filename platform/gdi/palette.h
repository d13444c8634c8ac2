#pragma once
// Logical palettes, their selection into device contexts and their realisation into the system
// palette. Realising means something only on a palette device (8 bits per pixel): the
// foreground palette takes the free system entries (10..245 while the static colours are
// reserved, 1..254 without them), a background palette fills what is left. Interface thread.

#include <array>
#include <span>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace gdi {

struct LogPalette {
    uint16_t palVersion = kPaletteVersion;
    std::vector<PaletteEntry> palPalEntry;
};

// Fails (null) for a version other than 0x300 or no entries; flags are kept as given.
[[nodiscard]] HPALETTE CreatePalette(const LogPalette& palette);
// The number of entries copied (from first on), or 0.
uint32_t GetPaletteEntries(HPALETTE palette, uint32_t first, std::span<PaletteEntry> out);
uint32_t SetPaletteEntries(HPALETTE palette, uint32_t first, std::span<const PaletteEntry> entries);
// The index of the entry nearest to a colour (smallest squared distance, the lower index on a
// tie), or CLR_INVALID.
[[nodiscard]] uint32_t GetNearestPaletteIndex(HPALETTE palette, ColorRef colour);

// Selects a palette into a context and returns the previous one (null on failure).
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool forceBackground);
// Maps the selected palette into the system palette; the number of entries that took new
// system entries. 0 on devices without a palette.
uint32_t RealizePalette(HDC dc);

// The system palette (a palette device's hardware colours) and the use of its static colours.
uint32_t GetSystemPaletteEntries(HDC dc, uint32_t first, std::span<PaletteEntry> out);
[[nodiscard]] uint32_t GetSystemPaletteUse(HDC dc);
uint32_t SetSystemPaletteUse(HDC dc, uint32_t use);
// The colours of the system palette as a colour table (window framebuffers at 8 bits).
std::array<ColorRef, 256> SystemPaletteColours();
// Puts the system palette back to the display's (tests, display changes).
void ResetSystemPalette();

} // namespace gdi
