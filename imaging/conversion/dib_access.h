#pragma once
// Small readers of an image in the frame layout (a frame, or the header block and rows of a DIB
// section) shared by the conversion, blit and surface code: its size, masks and row addressing,
// views for the codec layer, and new frames shaped like another.
//
// Coordinates count from the top-left pixel whatever the row order: in a bottom-up image
// (positive height) row y lies at memory row height - 1 - y, in a top-down one at memory row y.

#include "imaging/frames/packed_dib.h"
#include "platform/base/result.h"
#include "platform/codec/image_view.h"

#include <cstdint>

namespace imaging {

struct DibMasks {
    uint32_t red = 0;
    uint32_t green = 0;
    uint32_t blue = 0;
    friend bool operator==(const DibMasks&, const DibMasks&) = default;
};

constexpr DibMasks kMasks555{0x7C00, 0x03E0, 0x001F};
constexpr DibMasks kMasks565{0xF800, 0x07E0, 0x001F};
constexpr DibMasks kMasks888{0xFF0000, 0x00FF00, 0x0000FF};

inline int32_t DibWidth(const PackedDib* dib) {
    return dib->bmiHeader.biWidth;
}
// The number of rows, whatever the row order.
inline int32_t DibHeight(const PackedDib* dib) {
    int64_t height = dib->bmiHeader.biHeight;
    return static_cast<int32_t>(height < 0 ? -height : height);
}
inline int DibDepth(const PackedDib* dib) {
    return dib->bmiHeader.biBitCount;
}
inline uint64_t DibRowStride(const PackedDib* dib) {
    return DibStride(dib->bmiHeader.biWidth, dib->bmiHeader.biBitCount);
}

// The channel masks: the three stored masks of a 16-bit image with bit fields, 5-5-5 for any
// other 16-bit image, 8-8-8 at 24 bits, none at 8 bits.
DibMasks MasksOf(const PackedDib* dib);
// True for a 16-bit image whose masks are 5-6-5.
bool Is565(const PackedDib* dib);

// Address of row y (counted from the top) of an image whose first memory row is at rows.
inline uint8_t* DibRow(const PackedDib* dib, uint8_t* rows, int32_t y) {
    int64_t memoryRow = dib->bmiHeader.biHeight < 0 ? y : int64_t{DibHeight(dib)} - 1 - y;
    return rows + static_cast<uint64_t>(memoryRow) * DibRowStride(dib);
}
inline const uint8_t* DibRow(const PackedDib* dib, const uint8_t* rows, int32_t y) {
    return DibRow(dib, const_cast<uint8_t*>(rows), y);
}

// A codec view of the top-left width x height pixels of an image (its whole size by default).
codec::ImageView ViewOf(const PackedDib* dib, const uint8_t* rows, int32_t width = -1, int32_t height = -1);
codec::MutableImageView MutableViewOf(PackedDib* dib, uint8_t* rows, int32_t width = -1, int32_t height = -1);

// A new zero-filled frame (locked and owned by the caller) with the model's header, colour table or masks,
// but the given size, depth and compression. At 16 bits with compression 3 the masks are those given; at 8
// bits the model's table is copied when the model is 8-bit too. 1000 when no memory, 1017 for a size no frame
// can have.
[[nodiscard]] base::Result<GlobalPtr<PackedDib>> NewFrameLike(const PackedDib* model, int32_t width,
                                                              int32_t height, int bitCount,
                                                              uint32_t compression, DibMasks masks);

} // namespace imaging
