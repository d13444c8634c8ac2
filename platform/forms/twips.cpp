/*
 * Converts between twips and pixels, keeping whole pixel results within a fixed limit.
 */
#include "platform/forms/twips.h"

#include "platform/com/variant.h"

#include <cmath>
#include <limits>

namespace forms {

int32_t TwipsToPixels(double twips, double twipsPerPixel) {
    // The negated comparison also catches a NaN scale.
    if (!(twipsPerPixel > 0) || !std::isfinite(twips))
        return 0;
    // At 15 twips per pixel, 37.5 twips are 2.5 pixels and give 2, while 52.5 are 3.5 and give 4.
    double pixels = com::RoundHalfEven(twips / twipsPerPixel);
    // Window coordinates stay well inside 32 bits; the window layer clamps further.
    constexpr double kLimit = 1 << 29;
    if (pixels > kLimit)
        return static_cast<int32_t>(kLimit);
    if (pixels < -kLimit)
        return static_cast<int32_t>(-kLimit);
    return static_cast<int32_t>(pixels);
}

double PixelsToTwips(int32_t pixels, double twipsPerPixel) {
    return pixels * twipsPerPixel;
}

} // namespace forms
