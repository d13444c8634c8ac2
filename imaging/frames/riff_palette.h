#pragma once
// RIFF palettes and colour tables. A RiffPalette is the 1048-byte palette file form: "RIFF",
// "PAL " and "data" chunks around a 256-entry palette. Readers use only the 256 entries at
// offset 24 and look at no header field, so a block whose header is all zeros reads the same.
// A colour table is 256 RgbQuad entries (1024 bytes) in a movable block of its own, the form in
// which surfaces take palettes.

#include "imaging/frames/global_ptr.h"
#include "imaging/frames/packed_dib.h"
#include "platform/base/display.h"
#include "platform/base/handover.h"
#include "platform/base/result.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace imaging {

struct RiffPalette {
    char riffTag[4];        // "RIFF"
    uint32_t riffSize;      // 1040
    char formType[4];       // "PAL "
    char dataTag[4];        // "data"
    uint32_t dataSize;      // 1028
    uint16_t palVersion;    // 0x300
    uint16_t palNumEntries; // 256
    base::PaletteEntry palPalEntry[256];
};
static_assert(sizeof(RiffPalette) == 1048);
static_assert(offsetof(RiffPalette, dataSize) == 16);
static_assert(offsetof(RiffPalette, palPalEntry) == 24);

constexpr size_t kRiffPaletteSize = sizeof(RiffPalette);
constexpr uint32_t kRiffPaletteRiffSize = 1040;
constexpr uint32_t kRiffPaletteDataSize = 1028;
constexpr uint16_t kPaletteVersion = 0x300;

// The 256 entries of a RiffPalette block, for every reader of one: 1002 when the pointer has no
// block of at least 1048 bytes behind it (the entries would lie beyond the block).
[[nodiscard]] base::Result<std::span<const base::PaletteEntry, 256>>
RiffPaletteEntries(const RiffPalette* riff);

// What RiffToColorTable answers: the new table (the palette was taken), or a refusal with the
// palette handed back.
using ColorTableHandover = base::Handover<GlobalPtr<RiffPalette>, GlobalPtr<RgbQuad>>;

// Turns a RiffPalette block into a new colour table block, locked and owned by the caller. The
// palette is taken: on success its block is freed. On an 8-bit display the display's static
// colours (system palette entries 0-9 and 246-255) replace the palette's entries there first. A
// null palette gives a null table. Refused with 1002 when the pointer has no block of at least
// 1048 bytes behind it and with 1000 when no memory; the palette then comes back unchanged.
[[nodiscard]] ColorTableHandover RiffToColorTable(GlobalPtr<RiffPalette> riff);

// What PaletteToColorTable needs of a palette object: its entry count and its entries. The
// drawing layer's palettes answer it.
class PaletteSource {
public:
    virtual ~PaletteSource() = default;
    virtual size_t EntryCount() const = 0;
    // Copies entries first, first + 1, ... into out; returns how many were copied.
    virtual size_t Entries(size_t first, std::span<base::PaletteEntry> out) const = 0;
};

// Writes the palette's first 256 entries (red, green, blue) into an 8-bit frame's colour table;
// the reserved bytes stay as they were. Does nothing when the frame or palette is missing, the
// frame is not 8-bit or the palette has fewer than 256 entries.
void PaletteToColorTable(PackedDib* dib, std::span<const base::PaletteEntry> palette);
void PaletteToColorTable(PackedDib* dib, const PaletteSource* palette);

} // namespace imaging
