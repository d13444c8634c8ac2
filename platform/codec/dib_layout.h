#pragma once
// The packed device-independent bitmap layout that every frame of the system travels in: a
// 40-byte BITMAPINFOHEADER, then (at 8 bits per pixel) a table of exactly 256 RGBQUAD entries,
// (at 16 bits with compression 3) three 32-bit masks, then the pixel rows, bottom row first,
// each padded to a multiple of 4 bytes.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace codec {

static_assert(std::endian::native == std::endian::little, "the DIB layout is little-endian");

struct BitmapInfoHeader {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    // Positive: bottom row first; negative: top row first.
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    // 0 = BI_RGB, 3 = BI_BITFIELDS (16 bits with masks).
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

// One colour table entry, in its stored order.
struct RgbQuad {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t reserved = 0;
    friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};
static_assert(sizeof(RgbQuad) == 4);

constexpr int kColourTableEntries = 256;
using ColourTable = std::array<RgbQuad, kColourTableEntries>;

constexpr size_t kBitmapInfoHeaderSize = 40;
constexpr size_t kColourTableSize = 1024;
constexpr size_t kMaskSize = 12;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;

// Bytes in one row of an image: width x bits rounded up to whole bytes, then up to a multiple of
// 4. Every depth is counted by its bits, so 32-bit rows get 4 bytes a pixel. 0 for a depth or
// width that makes no sense. 64-bit arithmetic, so no width can overflow it.
constexpr uint64_t DibRowBytes(int bitCount, int64_t width) {
    if (bitCount <= 0 || bitCount > 64 || width <= 0)
        return 0;
    uint64_t bytes = (uint64_t(width) * uint64_t(bitCount) + 7) / 8;
    return (bytes + 3) & ~uint64_t{3};
}

// Offset of the first row in a packed DIB of this depth and compression.
constexpr size_t DibRowsOffset(int bitCount, uint32_t compression) {
    if (bitCount == 8)
        return kBitmapInfoHeaderSize + kColourTableSize;
    if (bitCount == 16 && compression == kBiBitfields)
        return kBitmapInfoHeaderSize + kMaskSize;
    return kBitmapInfoHeaderSize;
}

} // namespace codec
