#pragma once
// Frame: a decoded picture held as one packed DIB (40-byte header, 256-entry colour table at 8
// bits, then the rows bottom row first, each padded to 4 bytes), exactly sized. The bytes are
// laid out so that the imaging engine can copy them into a movable block as they are.

#include "platform/base/global_memory.h"
#include "platform/base/result.h"
#include "platform/codec/dib_layout.h"
#include "platform/codec/image_view.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace codec {

// The largest picture we make: pictures beyond this many pixels are refused, whatever their
// header claims, so a small corrupt file cannot ask for gigabytes.
constexpr int64_t kMaxPictureArea = int64_t{1} << 26;

class Frame {
public:
    Frame() = default;
    Frame(const Frame&) = default;
    Frame& operator=(const Frame&) = default;
    // A moved-from frame is empty.
    Frame(Frame&& other) noexcept { *this = std::move(other); }
    Frame& operator=(Frame&& other) noexcept {
        if (this != &other) {
            m_bytes = std::move(other.m_bytes);
            m_width = std::exchange(other.m_width, 0);
            m_height = std::exchange(other.m_height, 0);
            m_bitCount = std::exchange(other.m_bitCount, 0);
            m_rowsOffset = std::exchange(other.m_rowsOffset, 0);
            m_rowBytes = std::exchange(other.m_rowBytes, 0);
            other.m_bytes.clear();
        }
        return *this;
    }

    // A zero-filled frame (8 bits: a black table) of 8, 24 or 32 bits per pixel. kBadParameter for
    // a size or depth out of range (area above maxArea included), kOutOfMemory when no memory.
    [[nodiscard]] static base::Result<Frame> Create(int width, int height, int bitCount,
                                                    int64_t maxArea = kMaxPictureArea);
    // Total size of the packed DIB of such a frame; 0 when the arguments are out of range.
    static uint64_t PackedSize(int width, int height, int bitCount);

    bool Empty() const { return m_bytes.empty(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int BitCount() const { return m_bitCount; }
    size_t RowBytes() const { return m_rowBytes; }
    BitmapInfoHeader Header() const;

    // 8 bits only; empty otherwise.
    std::span<RgbQuad> ColourTable();
    std::span<const RgbQuad> ColourTable() const;
    // Row y of the picture counted from its top (stored at memory row height - 1 - y).
    uint8_t* Row(int y);
    const uint8_t* Row(int y) const;
    // The whole packed DIB. Its header is fixed once made; tables and rows change through
    // ColourTable, Row and MutableView.
    std::span<const uint8_t> Bytes() const { return m_bytes; }

    ImageView View() const;
    MutableImageView MutableView();

    // A copy of the packed DIB in a new unlocked movable block; the caller owns the block.
    // kOutOfMemory when no block can be had.
    [[nodiscard]] base::Result<base::HGLOBAL> ToGlobalBlock() const;

private:
    size_t RowsOffset() const { return m_rowsOffset; }

    std::vector<uint8_t> m_bytes;
    // Copies of the header's fields, which never change after Create.
    int m_width = 0;
    int m_height = 0;
    int m_bitCount = 0;
    size_t m_rowsOffset = 0;
    size_t m_rowBytes = 0;
};

} // namespace codec
