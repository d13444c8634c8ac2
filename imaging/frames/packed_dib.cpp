/*
 * Measures, checks and creates frames that lie in one block: header, then a colour table or three
 * masks where the format has them, then the rows. BitsOffset gives the start of the rows for
 * addressing, sizing and checking alike, so these agree on the layout. NormalizeDib checks a block
 * against its real size and turns it bottom-up, the only row order PackedDibSize accepts.
 */
#include "imaging/frames/packed_dib.h"

#include "imaging/kavro_error.h"
#include "platform/base/global_memory.h"

#include <algorithm>
#include <cstring>

namespace imaging {
namespace {

bool IsFrameDepth(int bitCount) {
    return bitCount == 8 || bitCount == 16 || bitCount == 24;
}

bool HasBitFieldMasks(const BitmapInfoHeader& header) {
    return header.biBitCount == 16 && header.biCompression == kBiBitFields;
}

// The answer rests on depth and compression alone and nothing is validated, so callers that take
// unknown headers check both fields first.
uint64_t BitsOffset(const BitmapInfoHeader& header) {
    if (header.biBitCount == 8)
        return kDibHeaderSize + kColorTableSize;
    if (header.biCompression == kBiBitFields)
        return kDibHeaderSize + kBitFieldMasksSize;
    return kDibHeaderSize;
}

} // namespace

size_t DibBitsOffset(const PackedDib* dib) {
    return static_cast<size_t>(BitsOffset(dib->bmiHeader));
}

size_t PackedDibSize(const PackedDib* dib) {
    if (!dib)
        return 0;
    const BitmapInfoHeader& header = dib->bmiHeader;
    // A height of zero passes and gives the size of what precedes the rows. A top-down image gives
    // 0 until NormalizeDib has turned it.
    if (header.biHeight < 0 || header.biWidth < 0 || !IsFrameDepth(header.biBitCount))
        return 0;
    if (header.biCompression != kBiRgb && !HasBitFieldMasks(header))
        return 0;
    return static_cast<size_t>(BitsOffset(header) + DibStride(header.biWidth, header.biBitCount) *
                                                        static_cast<uint64_t>(header.biHeight));
}

uint8_t* DibBits(PackedDib* dib) {
    return reinterpret_cast<uint8_t*>(dib) + DibBitsOffset(dib);
}

const uint8_t* DibBits(const PackedDib* dib) {
    return reinterpret_cast<const uint8_t*>(dib) + DibBitsOffset(dib);
}

// Holds colours only at 8 bits; at other depths the same bytes are masks or the first pixels.
RgbQuad* DibColorTable(PackedDib* dib) {
    return reinterpret_cast<RgbQuad*>(reinterpret_cast<uint8_t*>(dib) + kDibHeaderSize);
}

const RgbQuad* DibColorTable(const PackedDib* dib) {
    return reinterpret_cast<const RgbQuad*>(reinterpret_cast<const uint8_t*>(dib) + kDibHeaderSize);
}

base::Result<void> NormalizeDib(PackedDib* dib) {
    if (!dib)
        return base::Failure{ErrInvalidDib};
    // The block is measured before the header is read, so a pointer with no block behind it, or
    // a block too small for a header, is never read.
    size_t blockSize = base::GlobalSize(base::GlobalHandle(dib));
    if (blockSize <= kDibHeaderSize)
        return base::Failure{ErrInvalidDib};
    BitmapInfoHeader& header = dib->bmiHeader;
    // The table, masks and rows are found at fixed distances from the block's start, so a header
    // of another length would put them all in the wrong place.
    if (header.biSize != kDibHeaderSize)
        return base::Failure{ErrInvalidDib};
    if (header.biWidth <= 0 || header.biWidth > kMaxDibDimension)
        return base::Failure{ErrInvalidDib};
    // 64 bits, so that the height INT32_MIN has an absolute value.
    int64_t height = header.biHeight;
    uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
    if (rows > static_cast<uint64_t>(kMaxDibDimension))
        return base::Failure{ErrInvalidDib};
    if (!IsFrameDepth(header.biBitCount))
        return base::Failure{ErrInvalidDib};
    if (header.biCompression != kBiRgb && !HasBitFieldMasks(header))
        return base::Failure{ErrInvalidDib};
    uint64_t stride = DibStride(header.biWidth, header.biBitCount);
    // This check must come before the exchange of rows, which reads and writes up to the end of
    // the last one. A block larger than required is accepted.
    uint64_t required = BitsOffset(header) + stride * rows;
    if (blockSize < required)
        return base::Failure{ErrInvalidDib};
    if (height >= 0)
        return {};

    // Top row first: make it bottom row first. Rows are exchanged in place, byte by byte, so no
    // scratch row is needed and the turn cannot half fail.
    header.biHeight = static_cast<int32_t>(rows);
    uint8_t* bits = DibBits(dib);
    // With 5 rows, i takes 0 and 1: rows 0 and 4 change places, then 1 and 3, and row 2 stays. A
    // single row needs only the new sign of its height.
    for (uint64_t i = 0; i < rows / 2; ++i) {
        uint8_t* top = bits + i * stride;
        uint8_t* bottom = bits + (rows - 1 - i) * stride;
        std::swap_ranges(top, top + stride, bottom);
    }
    return {};
}

base::Result<GlobalPtr<PackedDib>> CreateBlankDib(int32_t width, int32_t height, int bitsPerPixel) {
    // Zero is allowed for either side, unlike in NewFrameLike, so a frame without pixels can be
    // made.
    if (width < 0 || height < 0 || width > kMaxDibDimension || height > kMaxDibDimension)
        return base::Failure{ErrBadParameter};
    if (!IsFrameDepth(bitsPerPixel))
        return base::Failure{ErrUnsupportedColorDepth};
    uint64_t stride = DibStride(width, bitsPerPixel);
    uint64_t imageSize = stride * static_cast<uint64_t>(height);
    uint64_t headerSize = bitsPerPixel == 8 ? kDibHeaderSize + kColorTableSize : kDibHeaderSize;
    uint64_t blockSize = headerSize + imageSize;
    // The 64-bit sums are checked before they are narrowed for the allocation and for biSizeImage.
    if (blockSize > base::kMaxGlobalBlockSize || imageSize > UINT32_MAX)
        return base::Failure{ErrOutOfMemory};
    base::Result<GlobalPtr<PackedDib>> dib = NewLockedBlock<PackedDib>(static_cast<size_t>(blockSize));
    if (!dib)
        return dib;
    // The block arrives zeroed, so fields not set here stay 0. That leaves the compression at
    // plain RGB, which makes a 16-bit frame 5-5-5, and the table of an 8-bit frame all black.
    BitmapInfoHeader& header = (*dib)->bmiHeader;
    header.biSize = kDibHeaderSize;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<uint16_t>(bitsPerPixel);
    header.biSizeImage = static_cast<uint32_t>(imageSize);
    return dib;
}

} // namespace imaging
