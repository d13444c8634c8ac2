#pragma once
// Twips: the unit of a form's geometry and of its controls' Left, Top, Width and Height, 1440 to
// the inch. A screen has a number of twips per pixel in each direction (15 on a display of 96
// dots per inch); the designs of the screens are laid out at 15, so a design position in pixels
// is that many times 15 twips whatever the display.

#include <cstdint>

namespace forms {

inline constexpr double kDesignTwipsPerPixel = 15;

struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// A design rectangle given in pixels of the design resolution.
constexpr TwipsRect DesignPixels(int32_t left, int32_t top, int32_t width, int32_t height) {
    return TwipsRect{left * kDesignTwipsPerPixel, top * kDesignTwipsPerPixel, width * kDesignTwipsPerPixel,
                     height * kDesignTwipsPerPixel};
}

// Twips to whole pixels, to the nearest pixel with halves to even (the run time's rounding).
int32_t TwipsToPixels(double twips, double twipsPerPixel);
double PixelsToTwips(int32_t pixels, double twipsPerPixel);

} // namespace forms
