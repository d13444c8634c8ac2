#pragma once
// Pixel formats of the surfaces this layer draws on, and the conversions between a COLORREF and
// a pixel value. 16-bit channels widen by repeating their top bits (5-bit 31 gives 255) and
// narrow by dropping the low bits; 8-bit pixels index a 256-entry colour table.

#include <array>
#include <cstdint>
#include <span>

#include "platform/gdi/gdi_types.h"

namespace gdi {

enum class PixelFormat : uint8_t {
    Index8, // one byte, an index into the colour table
    Rgb555, // 0RRRRRGG GGGBBBBB, little-endian
    Rgb565, // RRRRRGGG GGGBBBBB, little-endian
    Bgr24,  // blue, green, red bytes
    Bgrx32, // blue, green, red, unused (framebuffers)
};

constexpr int BytesPerPixel(PixelFormat format) {
    switch (format) {
    case PixelFormat::Index8:
        return 1;
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565:
        return 2;
    case PixelFormat::Bgr24:
        return 3;
    case PixelFormat::Bgrx32:
        return 4;
    }
    return 1;
}
constexpr int BitsPerPixel(PixelFormat format) {
    return BytesPerPixel(format) * 8;
}

constexpr uint32_t kMask555[3] = {0x7C00, 0x03E0, 0x001F};
constexpr uint32_t kMask565[3] = {0xF800, 0x07E0, 0x001F};

constexpr uint8_t Widen5(uint32_t value) {
    return static_cast<uint8_t>((value << 3) | (value >> 2));
}
constexpr uint8_t Widen6(uint32_t value) {
    return static_cast<uint8_t>((value << 2) | (value >> 4));
}

// A plain RGB COLORREF (no palette forms) as the pixel of a deep format.
constexpr uint32_t EncodeDeep(PixelFormat format, ColorRef colour) {
    uint32_t r = base::RedOf(colour), g = base::GreenOf(colour), b = base::BlueOf(colour);
    switch (format) {
    case PixelFormat::Rgb555:
        return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case PixelFormat::Rgb565:
        return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case PixelFormat::Bgr24:
    case PixelFormat::Bgrx32:
        return b | (g << 8) | (r << 16);
    case PixelFormat::Index8:
        break;
    }
    return 0;
}

// The colour of a pixel value of a deep format.
constexpr ColorRef DecodeDeep(PixelFormat format, uint32_t pixel) {
    switch (format) {
    case PixelFormat::Rgb555:
        return base::Rgb(Widen5((pixel >> 10) & 31), Widen5((pixel >> 5) & 31), Widen5(pixel & 31));
    case PixelFormat::Rgb565:
        return base::Rgb(Widen5((pixel >> 11) & 31), Widen6((pixel >> 5) & 63), Widen5(pixel & 31));
    case PixelFormat::Bgr24:
    case PixelFormat::Bgrx32:
        return base::Rgb((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    case PixelFormat::Index8:
        break;
    }
    return 0;
}

// The index of the colour-table entry nearest to a colour (smallest squared distance; the
// lower index wins a tie).
uint8_t NearestIndex(std::span<const ColorRef, 256> table, ColorRef colour);

// Maps colours to the pixels of one format; at 8 bits through a colour table, remembering
// recent answers so that long runs of one colour cost one search.
class PixelEncoder {
public:
    PixelEncoder(PixelFormat format, std::span<const ColorRef, 256> table);
    explicit PixelEncoder(PixelFormat format);
    uint32_t Encode(ColorRef colour);
    PixelFormat Format() const { return m_format; }

private:
    PixelFormat m_format;
    std::array<ColorRef, 256> m_table{};
    static constexpr int kCacheSize = 1024;
    std::array<uint32_t, kCacheSize> m_cacheKey{};
    std::array<uint8_t, kCacheSize> m_cacheValue{};
};

} // namespace gdi
