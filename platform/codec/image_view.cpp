/*
 * Turns the bytes of a packed DIB into a view that points into them, copying no pixels. Both
 * public overloads go through one template, which differs only in whether the view may write. The
 * header is checked first, then the room for the rows, and only then are pointers formed.
 */
#include "platform/codec/image_view.h"

#include "platform/codec/codec_error.h"

#include <cstring>

namespace codec {
namespace {

template <class View, class Byte> base::Result<View> ViewBytes(std::span<Byte> dib) {
    if (dib.size() < kBitmapInfoHeaderSize)
        return base::Failure{kInvalidPicture};
    // Copied out because the bytes may not be aligned for the struct.
    BitmapInfoHeader header;
    std::memcpy(&header, dib.data(), sizeof header);
    // INT32_MIN is refused because its magnitude, 2147483648, would not fit the view's int height.
    if (header.biSize != kBitmapInfoHeaderSize || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biHeight == INT32_MIN)
        return base::Failure{kInvalidPicture};
    int bits = header.biBitCount;
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return base::Failure{kInvalidPicture};
    int64_t height = header.biHeight < 0 ? -int64_t(header.biHeight) : header.biHeight;
    uint64_t stride = DibRowBytes(bits, header.biWidth);
    size_t rowsOffset = DibRowsOffset(bits, header.biCompression);
    // Worked out in 64 bits, so a large width and height cannot wrap to a small total.
    uint64_t needed = uint64_t(rowsOffset) + stride * uint64_t(height);
    if (needed > dib.size())
        return base::Failure{kInvalidPicture};

    View view;
    view.width = header.biWidth;
    view.height = int(height);
    view.bitCount = bits;
    view.stride = size_t(stride);
    view.topFirst = header.biHeight < 0;
    view.rows = dib.data() + rowsOffset;
    if (bits == 8)
        view.colourTable = reinterpret_cast<decltype(view.colourTable)>(dib.data() + kBitmapInfoHeaderSize);
    // Otherwise the view keeps its default 5-5-5 masks.
    if (bits == 16 && header.biCompression == kBiBitfields) {
        uint32_t masks[3];
        std::memcpy(masks, dib.data() + kBitmapInfoHeaderSize, sizeof masks);
        view.redMask = masks[0];
        view.greenMask = masks[1];
        view.blueMask = masks[2];
    }
    return view;
}

} // namespace

base::Result<ImageView> ViewPackedDib(std::span<const uint8_t> dib) {
    return ViewBytes<ImageView, const uint8_t>(dib);
}

base::Result<MutableImageView> ViewPackedDib(std::span<uint8_t> dib) {
    return ViewBytes<MutableImageView, uint8_t>(dib);
}

} // namespace codec
