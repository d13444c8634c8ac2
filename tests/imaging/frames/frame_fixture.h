#pragma once
// Builds frame blocks for the frame tests: a header with the given fields in a block of a given
// size, locked, the bytes after the header set to a running pattern so moves are visible.

#include "imaging/frames/global_ptr.h"
#include "imaging/frames/packed_dib.h"
#include "platform/base/global_memory.h"

#include <cstring>

namespace imaging::testing {

struct FrameHeader {
    int32_t width = 4;
    int32_t height = 2;
    uint16_t bitCount = 24;
    uint32_t compression = kBiRgb;
    uint32_t headerSize = 40;
    uint32_t colorsUsed = 0;
};

// header + table + masks + stride × |height|, in 64 bits.
inline uint64_t RequiredSize(const FrameHeader& h) {
    uint64_t offset = 40;
    if (h.bitCount == 8)
        offset += 1024;
    else if (h.compression == kBiBitFields)
        offset += 12;
    int64_t rows = h.height < 0 ? -static_cast<int64_t>(h.height) : h.height;
    return offset + DibStride(h.width, h.bitCount) * static_cast<uint64_t>(rows);
}

inline GlobalPtr<PackedDib> MakeFrame(const FrameHeader& h, size_t blockSize) {
    base::HGLOBAL block = base::GlobalAlloc(blockSize);
    auto* bytes = static_cast<uint8_t*>(base::GlobalLock(block));
    if (!bytes)
        return nullptr;
    for (size_t i = 0; i < blockSize; ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    if (blockSize >= sizeof(BitmapInfoHeader)) {
        BitmapInfoHeader header{};
        header.biSize = h.headerSize;
        header.biWidth = h.width;
        header.biHeight = h.height;
        header.biPlanes = 1;
        header.biBitCount = h.bitCount;
        header.biCompression = h.compression;
        header.biClrUsed = h.colorsUsed;
        std::memcpy(bytes, &header, sizeof header);
    }
    return GlobalPtr<PackedDib>(reinterpret_cast<PackedDib*>(bytes));
}

} // namespace imaging::testing
