#pragma once
// Views of an image that someone else owns (a frame of ours, a packed DIB in a locked movable
// block, a DIB section's rows): what the colour tools read and write. A view never owns or
// frees anything; the memory must outlive it.

#include "platform/base/result.h"
#include "platform/codec/dib_layout.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace codec {

template <class Byte, class Quad> struct BasicImageView {
    int width = 0;
    int height = 0;
    // 8, 16, 24 or 32.
    int bitCount = 0;
    // 16 bits only: the channel masks (5-5-5 when the image carries none).
    uint32_t redMask = 0x7C00;
    uint32_t greenMask = 0x03E0;
    uint32_t blueMask = 0x001F;
    // 8 bits only: the 256-entry colour table.
    Quad* colourTable = nullptr;
    // First row in memory; the bottom row of the picture unless topFirst is set.
    Byte* rows = nullptr;
    size_t stride = 0;
    bool topFirst = false;

    // Row y of the picture, counted from its top whatever the storage order.
    Byte* Row(int y) const {
        size_t memoryRow = topFirst ? size_t(y) : size_t(height - 1 - y);
        return rows + memoryRow * stride;
    }
};

using ImageView = BasicImageView<const uint8_t, const RgbQuad>;
using MutableImageView = BasicImageView<uint8_t, RgbQuad>;

inline ImageView AsConst(const MutableImageView& view) {
    ImageView result;
    result.width = view.width;
    result.height = view.height;
    result.bitCount = view.bitCount;
    result.redMask = view.redMask;
    result.greenMask = view.greenMask;
    result.blueMask = view.blueMask;
    result.colourTable = view.colourTable;
    result.rows = view.rows;
    result.stride = view.stride;
    result.topFirst = view.topFirst;
    return result;
}

// A view of a packed DIB (header, table or masks, rows) held in bytes. Checks the header and
// that the rows lie wholly inside the bytes; kInvalidPicture otherwise. A negative height is
// taken as rows stored top first.
[[nodiscard]] base::Result<ImageView> ViewPackedDib(std::span<const uint8_t> dib);
[[nodiscard]] base::Result<MutableImageView> ViewPackedDib(std::span<uint8_t> dib);

} // namespace codec
