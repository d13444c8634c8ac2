#pragma once
// Small images and displays for the surface, conversion, blit and transition tests: frames of a
// given size and depth (5-6-5 frames carry their masks), pixel access by top-left coordinates,
// and the displays every depth is tested on.

#include "imaging/conversion/dib_access.h"
#include "imaging/frames/global_ptr.h"
#include "imaging/frames/packed_dib.h"
#include "platform/base/display.h"

#include <cstring>
#include <string>
#include <vector>

namespace imaging::testing {

enum class Layout { Rgb, Bits565, Bits555 };

// A zero-filled frame (8 bits: black table). Layout picks the 16-bit masks.
inline GlobalPtr<PackedDib> MakeImage(int32_t width, int32_t height, int bitCount,
                                      Layout layout = Layout::Rgb) {
    BitmapInfoHeader model{};
    model.biSize = 40;
    // The model only gives the header fields: it has no colour table to copy.
    model.biBitCount = 24;
    uint32_t compression = layout == Layout::Rgb ? kBiRgb : kBiBitFields;
    DibMasks masks = layout == Layout::Bits565 ? kMasks565 : kMasks555;
    PackedDib shape{model};
    base::Result<GlobalPtr<PackedDib>> made =
        NewFrameLike(&shape, width, height, bitCount, compression, masks);
    return made ? std::move(made).Value() : GlobalPtr<PackedDib>();
}

inline uint8_t* PixelAt(PackedDib* dib, uint8_t* rows, int32_t x, int32_t y) {
    return DibRow(dib, rows, y) + static_cast<uint64_t>(x) * (DibDepth(dib) / 8);
}
inline uint8_t* PixelAt(PackedDib* dib, int32_t x, int32_t y) {
    return PixelAt(dib, DibBits(dib), x, y);
}

// Pixel values: an index, a 16-bit pixel, or 0x00RRGGBB (blue the lowest byte in memory).
inline void PutPixel(PackedDib* dib, uint8_t* rows, int32_t x, int32_t y, uint32_t value) {
    uint8_t* pixel = PixelAt(dib, rows, x, y);
    std::memcpy(pixel, &value, DibDepth(dib) / 8);
}
inline void PutPixel(PackedDib* dib, int32_t x, int32_t y, uint32_t value) {
    PutPixel(dib, DibBits(dib), x, y, value);
}
inline uint32_t GetPixel(PackedDib* dib, uint8_t* rows, int32_t x, int32_t y) {
    uint32_t value = 0;
    std::memcpy(&value, PixelAt(dib, rows, x, y), DibDepth(dib) / 8);
    return value;
}
inline uint32_t GetPixel(PackedDib* dib, int32_t x, int32_t y) {
    return GetPixel(dib, DibBits(dib), x, y);
}

inline void SetEntry(PackedDib* dib, int index, uint8_t red, uint8_t green, uint8_t blue) {
    DibColorTable(dib)[index] = RgbQuad{blue, green, red, 0};
}

// A table of 256 distinct colours.
inline void FillDistinctTable(PackedDib* dib) {
    for (int index = 0; index < 256; ++index)
        SetEntry(dib, index, static_cast<uint8_t>(index), static_cast<uint8_t>(255 - index),
                 static_cast<uint8_t>(index * 7));
}

struct NamedDisplay {
    std::string name;
    base::DisplayDescription display;
};

inline base::DisplayDescription TrueColourDisplay(int bitsPerPixel) {
    base::DisplayDescription display;
    display.bitsPerPixel = bitsPerPixel;
    return display;
}

inline std::vector<NamedDisplay> EveryDisplay() {
    return {{"8-bit palette", base::DisplayDescription::PaletteDisplay()},
            {"16-bit 5-5-5", base::DisplayDescription::HighColourDisplay(false)},
            {"16-bit 5-6-5", base::DisplayDescription::HighColourDisplay(true)},
            {"24-bit", TrueColourDisplay(24)},
            {"32-bit", TrueColourDisplay(32)}};
}

} // namespace imaging::testing
