#pragma once
// The pictures every imaging benchmark works on: 640 x 480 frames at 8, 16 and 24 bits with a
// picture-like content (smooth gradients with sprinkled key-coloured areas, about a third of the
// pixels), so keyed copies skip and copy runs of varied length.

#include "imaging/conversion/dib_access.h"
#include "imaging/frames/global_ptr.h"
#include "imaging/frames/packed_dib.h"

#include <cstdint>

namespace imaging::bench {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
// Key colours: palette index 253 at 8 bits, magenta at 24.
constexpr uint8_t kKeyIndex = 253;
constexpr uint32_t kKeyColorRef = 0x00FF00FF;

inline bool IsKeyArea(int32_t x, int32_t y) {
    return ((x / 24 + y / 16) % 3) == 0;
}

inline GlobalPtr<PackedDib> MakePicture(int bitCount) {
    BitmapInfoHeader model{};
    model.biSize = 40;
    PackedDib shape{model};
    GlobalPtr<PackedDib> frame = NewFrameLike(&shape, kWidth, kHeight, bitCount, kBiRgb, {}).Value();
    if (bitCount == 8) {
        for (int index = 0; index < 256; ++index)
            DibColorTable(frame.get())[index] =
                RgbQuad{static_cast<uint8_t>(index), static_cast<uint8_t>(index * 3),
                        static_cast<uint8_t>(255 - index), 0};
    }
    for (int32_t y = 0; y < kHeight; ++y) {
        uint8_t* row = DibRow(frame.get(), DibBits(frame.get()), y);
        for (int32_t x = 0; x < kWidth; ++x) {
            bool key = IsKeyArea(x, y);
            if (bitCount == 8) {
                row[x] = key ? kKeyIndex : static_cast<uint8_t>((x + y) % 250);
            } else if (bitCount == 24) {
                row[3 * x] = key ? 0xFF : static_cast<uint8_t>(x);
                row[3 * x + 1] = key ? 0x00 : static_cast<uint8_t>(y);
                row[3 * x + 2] = key ? 0xFF : static_cast<uint8_t>(x + y);
            }
        }
    }
    return frame;
}

} // namespace imaging::bench
