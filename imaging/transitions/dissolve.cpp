// Fade and Fade To Black: the area is cut into b x b blocks numbered in raster order (rows of
// W / b blocks, W and H being the area's size rounded up to multiples of b) and revealed in 19
// passes. Pass k handles the blocks t(k), t(k) + 19, t(k) + 38, ... of that numbering, so every
// block of the area is handled exactly once whatever the number of blocks in a row. Blocks are
// cut to the area and to the surface.

#include "imaging/transitions/transition_steps.h"
#include "imaging/transitions/wipe_type.h"

#include <array>
#include <cstdint>

namespace imaging {
namespace {

constexpr int kPasses = 19;
constexpr std::array<int, kPasses> kFadeOrder{16, 9,  7, 3,  13, 5,  15, 2,  1, 11,
                                              0,  10, 6, 14, 4,  12, 8,  17, 18};
constexpr std::array<int, kPasses> kFadeToBlackOrder{16, 9,  1, 12, 13, 5, 15, 2,  7, 11,
                                                     0,  10, 6, 14, 4,  3, 8,  17, 18};

int32_t FadeBlockSize(int32_t width) {
    return width <= 384 ? 4 : width <= 640 ? 8 : 16;
}

int32_t FadeToBlackBlockSize(int32_t width) {
    return width <= 256 ? 4 : width <= 512 ? 8 : 16;
}

} // namespace

void RunDissolve(TransitionSteps& steps, int32_t type) {
    const RectXYWH& area = steps.Area();
    bool toBlack = type == WipeFadeBlk;
    if (area.width <= (toBlack ? 128 : 64)) {
        steps.CopyInPlace(area);
        return;
    }
    int32_t block = toBlack ? FadeToBlackBlockSize(area.width) : FadeBlockSize(area.width);
    int64_t columns = (int64_t{area.width} + block - 1) / block;
    int64_t rows = (int64_t{area.height} + block - 1) / block;
    int64_t blocks = columns * rows;
    int64_t perPass = (blocks + kPasses - 1) / kPasses;
    const std::array<int, kPasses>& order = toBlack ? kFadeToBlackOrder : kFadeOrder;
    int32_t delay = toBlack ? (block == 16 ? 20 : 16) : 50 - steps.Speed() / 2;
    for (int pass = 0; pass < kPasses; ++pass) {
        steps.Wait(delay);
        for (int64_t step = 0; step < perPass; ++step) {
            int64_t number = order[pass] + step * kPasses;
            if (number >= blocks)
                break;
            RectXYWH rect{static_cast<int32_t>(area.left + (number % columns) * block),
                          static_cast<int32_t>(area.top + (number / columns) * block), block, block};
            if (toBlack)
                steps.PaintBlack(rect);
            else
                steps.CopyInPlace(rect);
        }
    }
}

} // namespace imaging
