/*
 * Gives access to the data stored behind a 40-byte bitmap header and turns a header into a checked
 * layout. DescribeDib decides which headers are accepted; ViewPackedDib copies the header out of
 * raw bytes, passes it through DescribeDib and then measures the bytes against the layout it gets
 * back. The masks and the 16-bit palette indexes live in the same storage as bmiColors, so writing
 * one form overwrites the others.
 */
#include "platform/gdi/dib_header.h"

#include <cstring>

namespace gdi {

std::array<uint32_t, 3> BitmapInfo::Masks() const {
    std::array<uint32_t, 3> masks{};
    std::memcpy(masks.data(), bmiColors.data(), sizeof masks);
    return masks;
}

void BitmapInfo::SetMasks(uint32_t red, uint32_t green, uint32_t blue) {
    uint32_t masks[3] = {red, green, blue};
    std::memcpy(bmiColors.data(), masks, sizeof masks);
}

// Two indexes share one colour slot: entry 3 is read from bytes 6 and 7. The entry must stay below
// 512, where the 1024 bytes of bmiColors end.
uint16_t BitmapInfo::PaletteIndexAt(int entry) const {
    uint16_t index = 0;
    std::memcpy(&index, reinterpret_cast<const uint8_t*>(bmiColors.data()) + 2 * entry, 2);
    return index;
}

void BitmapInfo::SetPaletteIndex(int entry, uint16_t index) {
    std::memcpy(reinterpret_cast<uint8_t*>(bmiColors.data()) + 2 * entry, &index, 2);
}

std::optional<DibLayout> DescribeDib(const BitmapInfoHeader& header, const uint32_t* masks) {
    // INT32_MIN is refused because its negation does not fit the int32_t height of the layout.
    if (header.biSize != 40 || header.biPlanes != 1 || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biHeight == INT32_MIN)
        return std::nullopt;
    DibLayout layout;
    switch (header.biBitCount) {
    case 8:
        if (header.biCompression != BI_RGB)
            return std::nullopt;
        layout.format = PixelFormat::Index8;
        // The offset counts a full table of 256 four-byte entries; biClrUsed plays no part.
        layout.bitsOffset = 40 + 1024;
        break;
    case 16:
        layout.bitsOffset = 40;
        if (header.biCompression == BI_RGB) {
            layout.format = PixelFormat::Rgb555;
        } else if (header.biCompression == BI_BITFIELDS && masks) {
            // Three 4-byte masks follow the 40-byte header, so the rows start at 52.
            layout.bitsOffset = 52;
            if (masks[0] == kMask565[0] && masks[1] == kMask565[1] && masks[2] == kMask565[2])
                layout.format = PixelFormat::Rgb565;
            else if (masks[0] == kMask555[0] && masks[1] == kMask555[1] && masks[2] == kMask555[2])
                layout.format = PixelFormat::Rgb555;
            else
                return std::nullopt;
        } else {
            return std::nullopt;
        }
        break;
    case 24:
        if (header.biCompression != BI_RGB)
            return std::nullopt;
        layout.format = PixelFormat::Bgr24;
        layout.bitsOffset = 40;
        break;
    case 32:
        if (header.biCompression != BI_RGB)
            return std::nullopt;
        layout.format = PixelFormat::Bgrx32;
        layout.bitsOffset = 40;
        break;
    default:
        return std::nullopt;
    }
    layout.width = header.biWidth;
    layout.bottomUp = header.biHeight > 0;
    layout.height = header.biHeight > 0 ? int64_t{header.biHeight} : -int64_t{header.biHeight};
    // A 24-bit row of 5 pixels has 15 bytes of colour: (120 + 31) / 32 = 4 words, a stride of 16.
    layout.stride = DibStride(layout.width, header.biBitCount);
    // Refused before multiplying: a huge width times a huge height would wrap and pass the check.
    constexpr int64_t kMaxImageBytes = int64_t{1} << 31;
    if (layout.height != 0 && layout.stride > kMaxImageBytes / layout.height)
        return std::nullopt;
    layout.imageBytes = layout.stride * layout.height;
    if (layout.imageBytes > kMaxImageBytes)
        return std::nullopt;
    return layout;
}

std::optional<PackedDibView> ViewPackedDib(std::span<const uint8_t> bytes) {
    if (bytes.size() < sizeof(BitmapInfoHeader))
        return std::nullopt;
    PackedDibView view;
    std::memcpy(&view.info.bmiHeader, bytes.data(), sizeof(BitmapInfoHeader));
    uint32_t masks[3] = {};
    const BitmapInfoHeader& header = view.info.bmiHeader;
    if (header.biBitCount == 16 && header.biCompression == BI_BITFIELDS) {
        if (bytes.size() < 52)
            return std::nullopt;
        // The masks are copied out before DescribeDib runs, since it needs them to tell 5-6-5 from
        // 5-5-5.
        std::memcpy(masks, bytes.data() + 40, sizeof masks);
        view.info.SetMasks(masks[0], masks[1], masks[2]);
    }
    std::optional<DibLayout> layout = DescribeDib(header, masks);
    if (!layout)
        return std::nullopt;
    // For 8 bits bitsOffset is 1064, so passing this test also proves that the 1024-byte table
    // copied below is present.
    if (static_cast<int64_t>(bytes.size()) < layout->bitsOffset + layout->imageBytes)
        return std::nullopt;
    if (header.biBitCount == 8)
        std::memcpy(view.info.bmiColors.data(), bytes.data() + 40, 1024);
    view.layout = *layout;
    // The rows are not copied: bits points into the caller's bytes, which must outlive the view.
    view.bits = bytes.data() + layout->bitsOffset;
    return view;
}

} // namespace gdi
