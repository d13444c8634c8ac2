/*
 * Fills rectangles with OLE colours, and checks and draws packed bitmaps held in global memory.
 * Both bitmap functions lock the block and have ReadPackedDib test it. That copies the header and
 * colour table but only points at the rows, so its result must not be used after the lock ends.
 */
#include "platform/forms/window_painting.h"

#include "platform/gdi/blit.h"
#include "platform/gdi/colours.h"
#include "platform/gdi/dib_header.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/objects.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace forms {

namespace {

struct PackedDib {
    gdi::BitmapInfo info;
    gdi::DibLayout layout;
    const uint8_t* bits = nullptr;
};

// The header, table and rows of a locked block, checked against the block's size.
std::optional<PackedDib> ReadPackedDib(const uint8_t* bytes, size_t size) {
    constexpr size_t kHeaderSize = sizeof(gdi::BitmapInfoHeader);
    if (!bytes || size < kHeaderSize)
        return std::nullopt;
    PackedDib dib;
    // The header is copied out because the block's bytes need not be aligned for it.
    std::memcpy(&dib.info.bmiHeader, bytes, kHeaderSize);
    const gdi::BitmapInfoHeader& header = dib.info.bmiHeader;
    uint32_t masks[3] = {};
    const bool bitFields = header.biCompression == gdi::BI_BITFIELDS;
    if (bitFields) {
        if (size < kHeaderSize + sizeof masks)
            return std::nullopt;
        std::memcpy(masks, bytes + kHeaderSize, sizeof masks);
    }
    std::optional<gdi::DibLayout> layout = gdi::DescribeDib(header, bitFields ? masks : nullptr);
    if (!layout || layout->bitsOffset < static_cast<int64_t>(kHeaderSize))
        return std::nullopt;
    // The sum is made in 64 bits so that it cannot wrap and slip under the size. An 8 by 8 bitmap
    // of 1 bit per pixel needs 40 header, 8 table and 32 row bytes, 80 in all.
    const uint64_t end =
        static_cast<uint64_t>(layout->bitsOffset) + static_cast<uint64_t>(layout->imageBytes);
    if (end > size)
        return std::nullopt;
    // The offset was checked above to be no smaller than the header; otherwise this subtraction
    // would wrap to a huge size.
    const size_t tableBytes = static_cast<size_t>(layout->bitsOffset) - kHeaderSize;
    // The cap keeps a long table from overrunning bmiColors. With bit fields the copied bytes
    // begin with the masks.
    const size_t entries = std::min<size_t>(tableBytes / sizeof(gdi::RgbQuad), dib.info.bmiColors.size());
    std::memcpy(dib.info.bmiColors.data(), bytes + kHeaderSize, entries * sizeof(gdi::RgbQuad));
    dib.layout = *layout;
    dib.bits = bytes + layout->bitsOffset;
    return dib;
}

} // namespace

void FillWithOleColour(user::HDC dc, const user::RECT& rect, uint32_t oleColour) {
    gdi::ColorRef colour = 0;
    // System colours such as 0x8000000F become real ones here; a value that cannot be translated
    // leaves the rectangle unpainted.
    if (base::Failed(gdi::OleTranslateColor(oleColour, gdi::HPALETTE(), &colour)))
        return;
    gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
    gdi::FillRect(dc, gdi::Rect{rect.left, rect.top, rect.right, rect.bottom}, brush);
    gdi::DeleteObject(brush);
}

base::Result<void> CheckPackedDib(base::HGLOBAL block) {
    base::GlobalLockGuard lock(block);
    if (!ReadPackedDib(lock.Bytes(), lock.Size()))
        return base::Failure{base::E_INVALIDARG};
    return {};
}

bool DrawPackedDib(user::HDC dc, base::HGLOBAL block, int32_t x, int32_t y) {
    base::GlobalLockGuard lock(block);
    std::optional<PackedDib> dib = ReadPackedDib(lock.Bytes(), lock.Size());
    if (!dib)
        return false;
    const int32_t width = dib->layout.width;
    const int32_t height = dib->layout.height;
    // Source and target have the same size, so nothing is scaled; 0 rows drawn counts as failure.
    return gdi::StretchDIBits(dc, x, y, width, height, 0, 0, width, height, dib->bits, dib->info,
                              gdi::DIB_RGB_COLORS, gdi::SRCCOPY) != 0;
}

} // namespace forms
