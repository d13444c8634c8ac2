/*
 * Converts between RGB and HSL through fractions from 0 to 1, rounding only when the result is
 * stored. Both directions treat hue as a position in six sectors of the circle, 40 steps each. The
 * HSL scales have fewer combinations than 24-bit RGB, so converting a colour there and back can
 * change it slightly.
 */
#include "platform/user/controls/colour_space.h"

#include <algorithm>
#include <cmath>

namespace user {
namespace {

int Rounded(double value, int maximum) {
    return std::clamp(static_cast<int>(std::lround(value)), 0, maximum);
}

} // namespace

Hsl HslFromRgb(base::ColorRef colour) {
    double red = base::RedOf(colour) / 255.0;
    double green = base::GreenOf(colour) / 255.0;
    double blue = base::BlueOf(colour) / 255.0;
    double highest = std::max({red, green, blue});
    double lowest = std::min({red, green, blue});
    double lightness = (highest + lowest) / 2;
    Hsl hsl;
    hsl.luminance = Rounded(lightness * kHslMaximum, kHslMaximum);
    double chroma = highest - lowest;
    // Greys leave here with hue and saturation 0. Black and white would otherwise divide by zero
    // below.
    if (chroma <= 0)
        return hsl;
    double saturation = chroma / (1 - std::fabs(2 * lightness - 1));
    hsl.saturation = Rounded(saturation * kHslMaximum, kHslMaximum);
    // The hue in sixths of the circle: from red, from green or from blue, whichever is highest.
    double sixths = 0;
    // Adding 6 before fmod keeps hues just below red positive: 255, 0, 128 gives about 5.5 sixths,
    // hue 220.
    if (highest == red)
        sixths = std::fmod((green - blue) / chroma + 6, 6);
    else if (highest == green)
        sixths = (blue - red) / chroma + 2;
    else
        sixths = (red - green) / chroma + 4;
    int hue = static_cast<int>(std::lround(sixths * kHueSteps / 6));
    // Rounding can reach 240, as for 255, 0, 1, and that is red again, hue 0.
    hsl.hue = hue % kHueSteps;
    return hsl;
}

base::ColorRef RgbFromHsl(Hsl hsl) {
    double hue = std::clamp(hsl.hue, 0, kHueSteps - 1) * 6.0 / kHueSteps;
    double saturation = std::clamp(hsl.saturation, 0, kHslMaximum) / static_cast<double>(kHslMaximum);
    double lightness = std::clamp(hsl.luminance, 0, kHslMaximum) / static_cast<double>(kHslMaximum);
    double chroma = (1 - std::fabs(2 * lightness - 1)) * saturation;
    // The middle channel rises through even sectors and falls through odd ones, so at full chroma
    // hues 20 and 60 both give 0.5.
    double second = chroma * (1 - std::fabs(std::fmod(hue, 2) - 1));
    double red = 0, green = 0, blue = 0;
    switch (static_cast<int>(hue)) {
    case 0:
        red = chroma, green = second;
        break;
    case 1:
        red = second, green = chroma;
        break;
    case 2:
        green = chroma, blue = second;
        break;
    case 3:
        green = second, blue = chroma;
        break;
    case 4:
        red = second, blue = chroma;
        break;
    default:
        red = chroma, blue = second;
        break;
    }
    // Lifts all channels so that the highest and lowest average to the lightness: hue 0,
    // saturation 240, luminance 200 gives 255, 170, 170.
    double lowest = lightness - chroma / 2;
    auto channel = [lowest](double value) {
        return static_cast<uint8_t>(Rounded((value + lowest) * 255, 255));
    };
    return base::Rgb(channel(red), channel(green), channel(blue));
}

} // namespace user
