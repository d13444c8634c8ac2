#pragma once
// Device-independent bitmap headers: the 40-byte BITMAPINFOHEADER, the colour table entries and
// the layout rules shared by DIB sections and packed DIBs (rows bottom-up unless the height is
// negative, each row padded to 4 bytes; 8 bits: 256-entry colour table; 16 bits: 5-5-5, or the
// three masks red, green, blue after the header when biCompression is 3). See README.md.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/gdi/pixel_format.h"

namespace gdi {

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;

#pragma pack(push, 1)
struct BitmapInfoHeader {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = BI_RGB;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

struct RgbQuad {
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
    friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};
#pragma pack(pop)
static_assert(sizeof(BitmapInfoHeader) == 40);
static_assert(sizeof(RgbQuad) == 4);

constexpr RgbQuad ToRgbQuad(ColorRef colour) {
    return RgbQuad{base::BlueOf(colour), base::GreenOf(colour), base::RedOf(colour), 0};
}
constexpr ColorRef ToColorRef(RgbQuad quad) {
    return base::Rgb(quad.rgbRed, quad.rgbGreen, quad.rgbBlue);
}

// A header with what follows it, as CreateDIBSection and StretchDIBits take it. For 8 bits the
// colour table has 256 entries (as RGBQUADs, or as 16-bit palette indexes with DIB_PAL_COLORS:
// then the first 512 bytes of colours hold them); for 16 bits with BI_BITFIELDS the first three
// colour slots hold the red, green and blue masks.
struct BitmapInfo {
    BitmapInfoHeader bmiHeader;
    std::array<RgbQuad, 256> bmiColors{};

    // The three masks of a BI_BITFIELDS header.
    std::array<uint32_t, 3> Masks() const;
    void SetMasks(uint32_t red, uint32_t green, uint32_t blue);
    // The 16-bit palette indexes of a DIB_PAL_COLORS header.
    uint16_t PaletteIndexAt(int entry) const;
    void SetPaletteIndex(int entry, uint16_t index);
};

// What a header describes, checked: the pixel format, size, stride and row order.
struct DibLayout {
    PixelFormat format = PixelFormat::Index8;
    int32_t width = 0;
    int32_t height = 0; // always positive
    bool bottomUp = true;
    int64_t stride = 0;
    int64_t imageBytes = 0;
    // Bytes between the header's start and the first pixel row in a packed DIB.
    int64_t bitsOffset = 0;
};

// Bytes per row: width x bits / 8 rounded up to a multiple of 4.
constexpr int64_t DibStride(int64_t width, int bitCount) {
    return ((width * bitCount + 31) / 32) * 4;
}

// The layout of a header, or nothing for one this layer cannot draw (size other than 40,
// planes other than 1, depths other than 8, 16, 24 and 32, masks other than 5-5-5 and 5-6-5,
// widths or heights of 0, sizes past 2^31 bytes).
std::optional<DibLayout> DescribeDib(const BitmapInfoHeader& header, const uint32_t* masks = nullptr);

// A packed DIB (header, colour table or masks, rows) in untrusted bytes: the header, the
// layout, the colour table (8 bits) and the rows, or nothing when the bytes are too short.
struct PackedDibView {
    BitmapInfo info;
    DibLayout layout;
    const uint8_t* bits = nullptr;
};
std::optional<PackedDibView> ViewPackedDib(std::span<const uint8_t> bytes);

} // namespace gdi
