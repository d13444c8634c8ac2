#pragma once
// The palette a "PAL " library object becomes: its 256 stored entries made into an identity
// palette for the display in force, then into a GDI palette. On a palette device the display's
// static colours (the first and the last ten entries of its system palette) replace the object's
// first and last ten entries with flags 0, and every entry between them is marked PC_NOCOLLAPSE,
// so an 8-bit surface in this palette shows its colours unchanged; on other devices the entries
// keep the object's colours with flags 0.

#include "platform/base/display.h"
#include "platform/base/result.h"
#include "platform/gdi/gdi_types.h"

#include <array>
#include <cstdint>
#include <span>

namespace imaging {

using PaletteEntries = std::array<base::PaletteEntry, 256>;

constexpr uint8_t kPaletteNoCollapse = 0x04;
// The static colours a palette display reserves: this many at each end of the palette.
constexpr int kStaticColoursAtEachEnd = 10;

// A GDI palette and its ownership: deleted with the owner unless released.
class OwnedPalette {
public:
    OwnedPalette() = default;
    explicit OwnedPalette(gdi::HPALETTE palette) : m_palette(palette) {}
    OwnedPalette(const OwnedPalette&) = delete;
    OwnedPalette& operator=(const OwnedPalette&) = delete;
    OwnedPalette(OwnedPalette&& other) noexcept : m_palette(other.Release()) {}
    OwnedPalette& operator=(OwnedPalette&& other) noexcept {
        if (this != &other)
            Reset(other.Release());
        return *this;
    }
    ~OwnedPalette() { Reset(); }

    gdi::HPALETTE Get() const { return m_palette; }
    explicit operator bool() const { return m_palette.value != 0; }
    // Hands the palette on: the caller now owns it.
    [[nodiscard]] gdi::HPALETTE Release();
    void Reset(gdi::HPALETTE palette = {});

private:
    gdi::HPALETTE m_palette;
};

// The entries of the palette by the identity rule above.
PaletteEntries MakeLibraryPalette(std::span<const uint8_t, 1024> stored,
                                  const base::DisplayDescription& display);

// The GDI palette of a "PAL " object's 1024 stored bytes, by the identity rule; 1000 when the
// drawing layer cannot make it. The caller owns the palette.
[[nodiscard]] base::Result<OwnedPalette> CreateLibraryPalette(std::span<const uint8_t, 1024> stored,
                                                              const base::DisplayDescription& display);

} // namespace imaging
