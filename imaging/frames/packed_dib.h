#pragma once
// A frame: a packed device-independent bitmap in one movable memory block. The block holds the
// 40-byte header, then (8 bits per pixel) a colour table of exactly 256 entries or (16 bits with
// bit fields) three masks, then the pixel rows, bottom row first, each padded to four bytes.
//
//   offset 0     BitmapInfoHeader (40 bytes)
//   offset 40    8 bits:  256 RgbQuad (1024 bytes)      rows at 1064
//                16 bits, biCompression 3: 3 u32 masks   rows at 52
//                otherwise: nothing                     rows at 40
//
// Inside the engine a frame is a locked pointer to the block's first byte, owned by a
// GlobalPtr<PackedDib> from where it enters to where it ends and borrowed as a plain pointer by
// the functions that only read or write its pixels. Sizes are always computed from width, height
// and depth, never from biSizeImage.

#include "imaging/frames/global_ptr.h"
#include "platform/base/result.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace imaging {

static_assert(std::endian::native == std::endian::little, "frames are stored little-endian");

struct BitmapInfoHeader {
    uint32_t biSize;
    int32_t biWidth;
    // Positive: bottom row first. Negative: top row first, accepted only by NormalizeDib.
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

struct RgbQuad {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
    friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};
static_assert(sizeof(RgbQuad) == 4);

// The start of a frame block; what follows the header depends on it (see above).
struct PackedDib {
    BitmapInfoHeader bmiHeader;
};
static_assert(sizeof(PackedDib) == 40);

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitFields = 3;
constexpr size_t kDibHeaderSize = 40;
constexpr size_t kColorTableEntries = 256;
constexpr size_t kColorTableSize = kColorTableEntries * sizeof(RgbQuad);
constexpr size_t kBitFieldMasksSize = 12;
// Frames larger than this in either direction are not frames this system makes or reads.
constexpr int32_t kMaxDibDimension = 65535;

// Bytes of one row: width × (bits / 8), rounded up to a multiple of 4. 64-bit arithmetic.
constexpr uint64_t DibStride(int64_t width, int bitCount) {
    return (static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount / 8) + 3) & ~uint64_t{3};
}

// Where the rows begin: 1064 at 8 bits, 52 for 16 bits with bit fields, else 40.
size_t DibBitsOffset(const PackedDib* dib);

// 0 for no frame. Else the header, table and masks plus stride × biHeight. Meant for normalised
// frames only: a frame whose height or width is negative, or whose depth or compression is not
// one of a frame, also gives 0.
size_t PackedDibSize(const PackedDib* dib);

// The first pixel row (the bottom row of the picture).
uint8_t* DibBits(PackedDib* dib);
const uint8_t* DibBits(const PackedDib* dib);

// The 256-entry colour table of an 8-bit frame.
RgbQuad* DibColorTable(PackedDib* dib);
const RgbQuad* DibColorTable(const PackedDib* dib);

// Checks a frame that arrived from outside and turns a top-down frame bottom-up in place.
// Fails with 1002 for a frame that is not valid: no block behind the pointer, a block of 40 bytes or
// fewer, biSize other than 40, biWidth not 1 to kMaxDibDimension, |biHeight| above
// kMaxDibDimension, a bit count other than 8, 16 or 24, a compression other than 0 (or 3 at 16
// bits), or a block smaller than the header, table, masks and rows need. A block that fails is
// left untouched and stays with the caller.
[[nodiscard]] base::Result<void> NormalizeDib(PackedDib* dib);

// A new zero-filled frame (8 bits: a black 256-entry table), locked and owned by the caller.
// biSizeImage = stride × height, compression 0 (16 bits is 5-5-5). Fails with 1000 when no
// memory, 1017 for a negative or too large width or height, 1006 for a depth other than 8, 16 or
// 24.
[[nodiscard]] base::Result<GlobalPtr<PackedDib>> CreateBlankDib(int32_t width, int32_t height,
                                                                int bitsPerPixel);

} // namespace imaging
