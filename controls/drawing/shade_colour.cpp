/*
 * Shades a COLORREF one channel at a time in integer arithmetic. The shadow variant only picks the
 * sign of the percentage from the colour's brightness and leaves the rest to the general routine.
 */
#include "controls/drawing/shade_colour.h"

#include <algorithm>
#include <cstdlib>

namespace controls {
namespace {

int32_t ShadeChannel(int32_t channel, int32_t percent) {
    if (percent < 0)
        return channel * percent / -100;
    return channel + (255 - channel) * percent / 100;
}

} // namespace

base::ColorRef ShadeColor(base::ColorRef colour, int32_t percent) {
    // Within this range each channel stays in 0..255, so the packed bytes cannot spill into each
    // other.
    percent = std::clamp(percent, -100, 100);
    int32_t red = ShadeChannel(static_cast<int32_t>(colour & 0xFF), percent);
    int32_t green = ShadeChannel(static_cast<int32_t>((colour >> 8) & 0xFF), percent);
    int32_t blue = ShadeChannel(static_cast<int32_t>((colour >> 16) & 0xFF), percent);
    return static_cast<base::ColorRef>(red) | (static_cast<base::ColorRef>(green) << 8) |
           (static_cast<base::ColorRef>(blue) << 16);
}

base::ColorRef ShadeShadowColor(base::ColorRef colour, int32_t percent) {
    // 64-bit so that the sign of the most negative percent can be dropped.
    int32_t amount = static_cast<int32_t>(std::min(std::abs(static_cast<int64_t>(percent)), int64_t{100}));
    uint32_t red = colour & 0xFF;
    uint32_t green = (colour >> 8) & 0xFF;
    uint32_t blue = (colour >> 16) & 0xFF;
    // The third test holds once blue reaches 0xE1, so pure blue counts as bright although its sum
    // is only 255. Mid grey (128, 128, 128) sums to exactly 384 and does not.
    bool bright = red > 192 || green > 128 || (colour & 0xFFFFFF) > 0xE0FFFF || red + green + blue > 384;
    return ShadeColor(colour, bright ? -amount : amount);
}

} // namespace controls
