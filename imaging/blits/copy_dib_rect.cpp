#include "imaging/blits/copy_dib_rect.h"

#include "imaging/conversion/dib_access.h"
#include "imaging/kavro_error.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace imaging {
namespace {

// The part of a block that lies inside both images, as offsets into the block.
struct ClippedBlock {
    int32_t first = 0; // first column (row) of the block that is copied
    int32_t end = 0;   // one past the last
    bool Empty() const { return end <= first; }
};

ClippedBlock ClipAxis(int32_t destinationStart, int32_t destinationSize, int32_t sourceStart,
                      int32_t sourceSize, int32_t size) {
    int64_t first = std::max<int64_t>({0, -int64_t{destinationStart}, -int64_t{sourceStart}});
    int64_t end = std::min<int64_t>(
        {size, int64_t{destinationSize} - destinationStart, int64_t{sourceSize} - sourceStart});
    if (end <= first)
        return {};
    return {static_cast<int32_t>(first), static_cast<int32_t>(end)};
}

struct CopyPlan {
    ClippedBlock columns;
    ClippedBlock rows;
};

// The part of the block to copy; an empty plan when there is nothing to do. Fails with 1006.
base::Result<std::optional<CopyPlan>> Plan(const PackedDib* destination, const uint8_t* destinationRows,
                                           const PackedDib* source, const uint8_t* sourceRows, int32_t x,
                                           int32_t y, int32_t width, int32_t height, int32_t sourceX,
                                           int32_t sourceY) {
    std::optional<CopyPlan> nothing;
    if (!destination || !destinationRows || !source || !sourceRows || width <= 0 || height <= 0)
        return nothing;
    if (DibDepth(destination) != DibDepth(source))
        return base::Failure{ErrUnsupportedColorDepth};
    CopyPlan plan;
    plan.columns = ClipAxis(x, DibWidth(destination), sourceX, DibWidth(source), width);
    plan.rows = ClipAxis(y, DibHeight(destination), sourceY, DibHeight(source), height);
    if (plan.columns.Empty() || plan.rows.Empty())
        return nothing;
    return std::optional<CopyPlan>(plan);
}

// A 24-bit pixel as a number 0x00RRGGBB in memory order (blue lowest). The last pixel of a run
// is read as three bytes so that nothing past it is touched; the others read four and mask.
inline uint32_t Load24(const uint8_t* pixel) {
    uint32_t value = 0;
    std::memcpy(&value, pixel, 3);
    return value;
}
inline uint32_t Load24Fast(const uint8_t* pixel) {
    uint32_t value;
    std::memcpy(&value, pixel, 4);
    return value & 0x00FFFFFFu;
}

// 8- and 16-bit keyed rows, eight bytes at a time: the lanes equal to the key become zero
// after an exclusive or, and a carry-free test turns every non-zero lane into a mask of ones, so
// source lanes go where the mask is set and the destination keeps the rest. The bytes after the
// last whole word go one pixel at a time.
template <class Pixel> void KeyedRow(uint8_t* out, const uint8_t* in, int32_t count, Pixel key) {
    constexpr int kLaneBits = sizeof(Pixel) * 8;
    constexpr uint64_t kLow = sizeof(Pixel) == 1 ? 0x0101010101010101ull : 0x0001000100010001ull;
    constexpr uint64_t kHighBits = kLow << (kLaneBits - 1);
    constexpr uint64_t kLowBits = ~kHighBits;
    constexpr uint64_t kLaneMask = sizeof(Pixel) == 1 ? 0xFFull : 0xFFFFull;
    const uint64_t keys = kLow * key;
    size_t bytes = static_cast<size_t>(count) * sizeof(Pixel);
    size_t offset = 0;
    for (; offset + 8 <= bytes; offset += 8) {
        uint64_t source, destination;
        std::memcpy(&source, in + offset, 8);
        uint64_t differs = source ^ keys;
        uint64_t nonZero = (((differs & kLowBits) + kLowBits) | differs) & kHighBits;
        if (nonZero == 0)
            continue;
        if (nonZero == kHighBits) {
            std::memcpy(out + offset, &source, 8);
            continue;
        }
        uint64_t mask = (nonZero >> (kLaneBits - 1)) * kLaneMask;
        std::memcpy(&destination, out + offset, 8);
        destination = (source & mask) | (destination & ~mask);
        std::memcpy(out + offset, &destination, 8);
    }
    for (; offset < bytes; offset += sizeof(Pixel)) {
        Pixel value;
        std::memcpy(&value, in + offset, sizeof(Pixel));
        if (value != key)
            std::memcpy(out + offset, &value, sizeof(Pixel));
    }
}

void KeyedRow24(uint8_t* out, const uint8_t* in, int32_t count, uint32_t key) {
    auto pixel = [&](int32_t x) { return x + 1 < count ? Load24Fast(in + 3 * x) : Load24(in + 3 * x); };
    int32_t x = 0;
    while (x < count) {
        while (x < count && pixel(x) == key)
            ++x;
        int32_t start = x;
        while (x < count && pixel(x) != key)
            ++x;
        std::memmove(out + 3 * start, in + 3 * start, static_cast<size_t>(x - start) * 3);
    }
}

enum class Keyed { No, Yes };

base::Result<void> Copy(PackedDib* destination, uint8_t* destinationRows, const PackedDib* source,
                        const uint8_t* sourceRows, int32_t x, int32_t y, int32_t width, int32_t height,
                        int32_t sourceX, int32_t sourceY, Keyed keyed, uint32_t key) {
    base::Result<std::optional<CopyPlan>> planned =
        Plan(destination, destinationRows, source, sourceRows, x, y, width, height, sourceX, sourceY);
    if (!planned)
        return base::Failure{planned.Error()};
    if (!planned->has_value())
        return {};
    const CopyPlan& plan = **planned;
    int bytesPerPixel = DibDepth(source) / 8;
    int32_t count = plan.columns.end - plan.columns.first;
    uint64_t rowBytes = static_cast<uint64_t>(count) * bytesPerPixel;
    uint64_t destinationOffset = static_cast<uint64_t>(x + plan.columns.first) * bytesPerPixel;
    uint64_t sourceOffset = static_cast<uint64_t>(sourceX + plan.columns.first) * bytesPerPixel;
    // 24-bit keys come as COLORREFs: red and blue change places to match the pixel's byte order.
    uint32_t key24 = ((key & 0xFF) << 16) | (key & 0xFF00) | ((key >> 16) & 0xFF);
    // From the block's bottom row upward.
    for (int32_t row = plan.rows.end - 1; row >= plan.rows.first; --row) {
        uint8_t* out = DibRow(destination, destinationRows, y + row) + destinationOffset;
        const uint8_t* in = DibRow(source, sourceRows, sourceY + row) + sourceOffset;
        if (keyed == Keyed::No) {
            std::memmove(out, in, rowBytes);
            continue;
        }
        switch (bytesPerPixel) {
        case 1:
            KeyedRow<uint8_t>(out, in, count, static_cast<uint8_t>(key));
            break;
        case 2:
            KeyedRow<uint16_t>(out, in, count, static_cast<uint16_t>(key));
            break;
        default:
            KeyedRow24(out, in, count, key24);
            break;
        }
    }
    return {};
}

} // namespace

base::Result<void> CopyDibRect(PackedDib* destination, uint8_t* destinationRows, const PackedDib* source,
                               const uint8_t* sourceRows, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t sourceX, int32_t sourceY) {
    return Copy(destination, destinationRows, source, sourceRows, x, y, width, height, sourceX, sourceY,
                Keyed::No, 0);
}

base::Result<void> CopyDibRectKeyed(PackedDib* destination, uint8_t* destinationRows, const PackedDib* source,
                                    const uint8_t* sourceRows, int32_t x, int32_t y, int32_t width,
                                    int32_t height, int32_t sourceX, int32_t sourceY, uint32_t key) {
    return Copy(destination, destinationRows, source, sourceRows, x, y, width, height, sourceX, sourceY,
                Keyed::Yes, key);
}

void FillDibRect(uint8_t* firstRow, int bitsPerPixel, int32_t width, int32_t height, int32_t imageWidth,
                 uint32_t pixel) {
    if (!firstRow || width <= 0 || height <= 0)
        return;
    uint64_t stride = DibStride(imageWidth, bitsPerPixel);
    uint64_t rowBytes = static_cast<uint64_t>(width) * (bitsPerPixel / 8);
    switch (bitsPerPixel) {
    case 8:
        std::memset(firstRow, static_cast<int>(pixel & 0xFF), rowBytes);
        break;
    case 16:
        for (int32_t x = 0; x < width; ++x) {
            auto value = static_cast<uint16_t>(pixel);
            std::memcpy(firstRow + 2 * x, &value, 2);
        }
        break;
    case 24:
        for (int32_t x = 0; x < width; ++x) {
            firstRow[3 * x] = static_cast<uint8_t>(pixel >> 16);
            firstRow[3 * x + 1] = static_cast<uint8_t>(pixel >> 8);
            firstRow[3 * x + 2] = static_cast<uint8_t>(pixel);
        }
        break;
    default:
        return;
    }
    // The first row is the pattern for the others.
    for (int32_t row = 1; row < height; ++row)
        std::memcpy(firstRow + row * stride, firstRow, rowBytes);
}

} // namespace imaging
