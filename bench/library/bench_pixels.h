#pragma once
// The 8-bit picture both LZW benchmarks decode: 1024 x 768 pixels of smooth bands, flat areas and
// a noisy patch, roughly what the library's pictures hold.

#include <cstdint>
#include <random>
#include <vector>

namespace library_bench {

constexpr int kPictureWidth = 1024;
constexpr int kPictureHeight = 768;

inline std::vector<uint8_t> BenchPixels() {
    std::vector<uint8_t> pixels(size_t{kPictureWidth} * kPictureHeight);
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> noise(0, 255);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            uint8_t value;
            if (x > 600 && x < 760 && y > 200 && y < 360)
                value = static_cast<uint8_t>(noise(generator));
            else if ((x / 128 + y / 96) % 3 == 0)
                value = static_cast<uint8_t>(40 + (x / 128) * 7);
            else
                value = static_cast<uint8_t>((x / 6 + y / 9) % 200);
            pixels[size_t{static_cast<size_t>(y)} * kPictureWidth + static_cast<size_t>(x)] = value;
        }
    }
    return pixels;
}

} // namespace library_bench
