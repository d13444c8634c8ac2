#pragma once
// Hue, saturation and luminance, the colour chooser's second way of naming a colour beside red,
// green and blue. The chooser counts all three on a scale of 240 steps, so each fits a
// three-digit field: hue 0 to 239 (0 red, 40 yellow, 80 green, 120 cyan, 160 blue, 200 magenta,
// round to red again), saturation and luminance 0 to 240. Luminance 120 at full saturation gives
// the pure colours, 0 black and 240 white.

#include "platform/base/display.h"

namespace user {

constexpr int kHueSteps = 240; // hues are 0 to kHueSteps - 1
constexpr int kHslMaximum = 240;

struct Hsl {
    int hue = 0;
    int saturation = 0;
    int luminance = 0;
    friend bool operator==(const Hsl&, const Hsl&) = default;
};

// The nearest HSL of a colour; a grey has hue 0 and saturation 0.
Hsl HslFromRgb(base::ColorRef colour);
// The nearest colour of an HSL; values outside the scales are brought into them first.
base::ColorRef RgbFromHsl(Hsl hsl);

} // namespace user
