/*
 * Converts a 32-bit CMYK bitmap into a 24-bit one inside the same memory block. The header is
 * checked first, then each row is read at the old stride and written at the new one, then the
 * header is rewritten and the block is shrunk. The colour work is done per pixel in integer
 * arithmetic: black is folded into the inks, their contributions are summed, and the sum is taken
 * from white.
 */
#include "hypertext/loader/cmyk_to_24.h"

#include "controls/frame_loader/frame_loader.h"
#include "imaging/frames/packed_dib.h"

#include <algorithm>
#include <cstring>

namespace hypertext {
namespace {

// Rounds bits up to whole bytes, then to a multiple of four: 5 pixels at 24 bits take 15 bytes and
// give a stride of 16.
uint64_t RowBytes(int64_t width, int bitCount) {
    return ((static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount) + 7) / 8 + 3) & ~uint64_t{3};
}

uint8_t FoldBlack(uint8_t ink, uint8_t black) {
    // Ink 100 with black 128 gives 100 - 50 + 128 = 178. Dividing by 256 makes full ink with full
    // black come to 256, so the limit of 255 is needed.
    int value = ink - ink * black / 256 + black;
    return static_cast<uint8_t>(std::min(255, value));
}

} // namespace

// The ink must be 0 to 2, as it indexes the table unchecked. Adding 127 rounds to nearest: channel
// 0xDA (218) at amount 128 gives 28031 / 255 = 109.
uint32_t InkContribution(int ink, uint8_t amount) {
    uint32_t full = kInkContributionAtFull[static_cast<size_t>(ink)];
    uint32_t packed = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t channel = (full >> shift) & 0xFF;
        packed |= ((channel * amount + 127) / 255) << shift;
    }
    return packed;
}

uint32_t CmykPixelTo24(uint8_t c0, uint8_t c1, uint8_t c2, uint8_t k) {
    const uint32_t contributions[3] = {InkContribution(0, FoldBlack(c0, k)),
                                       InkContribution(1, FoldBlack(c1, k)),
                                       InkContribution(2, FoldBlack(c2, k))};
    uint32_t value = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t sum = 0;
        for (uint32_t contribution : contributions)
            sum += (contribution >> shift) & 0xFF;
        // The sum is capped before the subtraction, which would otherwise wrap. With no ink and
        // full black the channel sums are 286, 268 and 237, so the result is 0x000012.
        value |= (255 - std::min<uint32_t>(sum, 255)) << shift;
    }
    return value;
}

base::Result<base::GlobalBlock> ConvertCmykTo24(base::GlobalBlock frame) {
    if (!frame)
        return base::Failure{controls::kLoadInvalidPicture};
    uint64_t newSize = 0;
    {
        // The lock lives just for this block, so it is released before the memory is reallocated
        // below.
        base::GlobalLockGuard lock(frame.Get());
        if (!lock || lock.Size() < imaging::kDibHeaderSize)
            return base::Failure{controls::kLoadInvalidPicture};
        imaging::BitmapInfoHeader header;
        std::memcpy(&header, lock.Bytes(), sizeof header);
        int64_t width = header.biWidth;
        // Widened before negating, because the lowest 32-bit height has no positive counterpart.
        // The header keeps its sign, so the row order is unchanged.
        int64_t height = header.biHeight < 0 ? -int64_t{header.biHeight} : int64_t{header.biHeight};
        if (header.biBitCount != 32 || header.biCompression != imaging::kBiRgb || width <= 0 || height <= 0)
            return base::Failure{controls::kLoadInvalidPicture};
        uint64_t fromStride = RowBytes(width, 32);
        uint64_t toStride = RowBytes(width, 24);
        if (fromStride * static_cast<uint64_t>(height) > lock.Size() - imaging::kDibHeaderSize)
            return base::Failure{controls::kLoadInvalidPicture};
        // Rows shrink in place: every byte is written at or before the place it was read from.
        uint8_t* rows = lock.Bytes() + imaging::kDibHeaderSize;
        for (uint64_t row = 0; row < static_cast<uint64_t>(height); ++row) {
            const uint8_t* from = rows + row * fromStride;
            uint8_t* to = rows + row * toStride;
            for (int64_t x = 0; x < width; ++x) {
                const uint8_t* pixel = from + x * 4;
                uint32_t value = CmykPixelTo24(pixel[0], pixel[1], pixel[2], pixel[3]);
                // Stored red first: the frame's blue byte takes the value's top channel.
                to[x * 3] = static_cast<uint8_t>(value >> 16);
                to[x * 3 + 1] = static_cast<uint8_t>(value >> 8);
                to[x * 3 + 2] = static_cast<uint8_t>(value);
            }
            // Clears the row's padding, which would otherwise keep bytes of the old pixels.
            std::memset(to + width * 3, 0, static_cast<size_t>(toStride - static_cast<uint64_t>(width) * 3));
        }
        header.biBitCount = 24;
        header.biSizeImage = static_cast<uint32_t>(toStride * static_cast<uint64_t>(height));
        std::memcpy(lock.Bytes(), &header, sizeof header);
        newSize = imaging::kDibHeaderSize + toStride * static_cast<uint64_t>(height);
    }
    // A block that cannot shrink stays larger; the frame's size is computed from its header.
    if (base::HGLOBAL shrunk = base::GlobalReAlloc(frame.Get(), static_cast<size_t>(newSize));
        shrunk && shrunk != frame.Get()) {
        (void)frame.Release();
        frame.Reset(shrunk);
    }
    return frame;
}

} // namespace hypertext
