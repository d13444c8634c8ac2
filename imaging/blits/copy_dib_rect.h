#pragma once
// Block copies between images in the frame layout (frames, or a section's header block and
// rows), opaque or skipping a transparent key, and block fills. Coordinates count from each
// image's top-left pixel whatever its row order. Source and destination may be the same image.

#include "imaging/frames/packed_dib.h"
#include "platform/base/result.h"

#include <cstdint>

namespace imaging {

// Copies the width x height block at (sourceX, sourceY) of the source to (x, y) of the
// destination. The block is cut so that no pixel outside either image is read or written: a
// part that falls off either image is dropped and the rest lands where it belongs. Fails with
// 1006 when the depths differ; succeeds without copying for a missing image or rows, a width or
// height of 0 or less, or a block wholly outside either image.
[[nodiscard]] base::Result<void> CopyDibRect(PackedDib* destination, uint8_t* destinationRows,
                                             const PackedDib* source, const uint8_t* sourceRows, int32_t x,
                                             int32_t y, int32_t width, int32_t height, int32_t sourceX,
                                             int32_t sourceY);

// As CopyDibRect, but source pixels equal to the key are not written. The key is a palette
// index at 8 bits, a 16-bit pixel at 16 bits, and a COLORREF (0x00BBGGRR) at 24 bits, compared
// with the pixel's blue, green and red bytes.
[[nodiscard]] base::Result<void> CopyDibRectKeyed(PackedDib* destination, uint8_t* destinationRows,
                                                  const PackedDib* source, const uint8_t* sourceRows,
                                                  int32_t x, int32_t y, int32_t width, int32_t height,
                                                  int32_t sourceX, int32_t sourceY, uint32_t key);

// Writes the pixel value into every pixel of a width x height block whose first row in memory
// starts at firstRow, in an image imageWidth pixels wide (rows stride(imageWidth) apart in
// memory): one byte at 8 bits, two at 16, and at 24 bits the three bytes blue, green, red of a
// COLORREF-ordered value (0x00BBGGRR). The caller has clipped the block to the image.
void FillDibRect(uint8_t* firstRow, int bitsPerPixel, int32_t width, int32_t height, int32_t imageWidth,
                 uint32_t pixel);

} // namespace imaging
