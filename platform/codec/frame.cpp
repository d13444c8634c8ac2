#include "platform/codec/frame.h"

#include "platform/codec/codec_error.h"

#include <cstring>
#include <new>

namespace codec {

uint64_t Frame::PackedSize(int width, int height, int bitCount) {
    if (width <= 0 || height <= 0 || (bitCount != 8 && bitCount != 24 && bitCount != 32))
        return 0;
    return DibRowsOffset(bitCount, kBiRgb) + DibRowBytes(bitCount, width) * uint64_t(height);
}

base::Result<Frame> Frame::Create(int width, int height, int bitCount, int64_t maxArea) {
    uint64_t size = PackedSize(width, height, bitCount);
    if (size == 0 || int64_t(width) * int64_t(height) > maxArea || size > base::kMaxGlobalBlockSize)
        return base::Failure{kBadParameter};
    Frame frame;
    try {
        frame.m_bytes.assign(size_t(size), 0);
    } catch (const std::bad_alloc&) {
        return base::Failure{kOutOfMemory};
    }
    frame.m_rowBytes = size_t(DibRowBytes(bitCount, width));
    frame.m_width = width;
    frame.m_height = height;
    frame.m_bitCount = bitCount;
    frame.m_rowsOffset = DibRowsOffset(bitCount, kBiRgb);
    BitmapInfoHeader header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = uint16_t(bitCount);
    header.biSizeImage = uint32_t(frame.m_rowBytes * size_t(height));
    std::memcpy(frame.m_bytes.data(), &header, sizeof header);
    return frame;
}

BitmapInfoHeader Frame::Header() const {
    BitmapInfoHeader header;
    if (m_bytes.size() >= sizeof header)
        std::memcpy(&header, m_bytes.data(), sizeof header);
    else
        header.biSize = 0;
    return header;
}

std::span<RgbQuad> Frame::ColourTable() {
    if (Empty() || BitCount() != 8)
        return {};
    return {reinterpret_cast<RgbQuad*>(m_bytes.data() + kBitmapInfoHeaderSize), size_t(kColourTableEntries)};
}

std::span<const RgbQuad> Frame::ColourTable() const {
    if (Empty() || BitCount() != 8)
        return {};
    return {reinterpret_cast<const RgbQuad*>(m_bytes.data() + kBitmapInfoHeaderSize),
            size_t(kColourTableEntries)};
}

uint8_t* Frame::Row(int y) {
    return m_bytes.data() + RowsOffset() + size_t(Height() - 1 - y) * m_rowBytes;
}

const uint8_t* Frame::Row(int y) const {
    return m_bytes.data() + RowsOffset() + size_t(Height() - 1 - y) * m_rowBytes;
}

ImageView Frame::View() const {
    ImageView view;
    if (Empty())
        return view;
    view.width = Width();
    view.height = Height();
    view.bitCount = BitCount();
    view.rows = m_bytes.data() + RowsOffset();
    view.stride = m_rowBytes;
    view.colourTable = BitCount() == 8 ? ColourTable().data() : nullptr;
    return view;
}

MutableImageView Frame::MutableView() {
    MutableImageView view;
    if (Empty())
        return view;
    view.width = Width();
    view.height = Height();
    view.bitCount = BitCount();
    view.rows = m_bytes.data() + RowsOffset();
    view.stride = m_rowBytes;
    view.colourTable = BitCount() == 8 ? ColourTable().data() : nullptr;
    return view;
}

base::Result<base::HGLOBAL> Frame::ToGlobalBlock() const {
    base::GlobalBlock block = base::GlobalBlock::Allocate(m_bytes.size());
    if (!block)
        return base::Failure{kOutOfMemory};
    {
        base::GlobalLockGuard lock(block.Get());
        if (!lock)
            return base::Failure{kOutOfMemory};
        if (!m_bytes.empty())
            std::memcpy(lock.Data(), m_bytes.data(), m_bytes.size());
    }
    return block.Release();
}

} // namespace codec
