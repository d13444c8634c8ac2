#pragma once
// One decoded video picture: 0x00RRGGBB pixels (the window layer's framebuffer format), rows
// top-down without padding.

#include <cstdint>
#include <vector>

namespace media {

struct VideoFrame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    bool Empty() const { return width <= 0 || height <= 0; }
    uint32_t Pixel(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

} // namespace media
