// The spectrum: every hue from left to right and every saturation from full at the top to grey
// at the bottom, all at middle luminance, in a sunken frame, with a cross at the colour's hue
// and saturation. A press or a drag picks the hue and saturation under the pointer.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/colour_chooser_parts.h"
#include "platform/user/controls/control_support.h"

namespace user::controls {
namespace {

constexpr int kEdge = 2;
constexpr int kArm = 5; // pixels of each arm of the cross
constexpr int kGap = 2; // empty pixels at the cross's centre

RECT Picture(HWND hwnd) {
    RECT client = ClientRect(hwnd);
    return RECT{client.left + kEdge, client.top + kEdge, std::max(client.left + kEdge, client.right - kEdge),
                std::max(client.top + kEdge, client.bottom - kEdge)};
}

void Paint(HWND hwnd, gdi::HDC dc, const Hsl& colour, PixelPicture& spectrum) {
    DrawEdge3d(dc, ClientRect(hwnd), Edge::Sunken);
    RECT picture = Picture(hwnd);
    int width = picture.Width();
    int height = picture.Height();
    // The spectrum is the same whatever the colour: only the cross moves.
    spectrum.Draw(dc, picture, 0, [width, height](int x, int y) {
        return RgbFromHsl(Hsl{ValueAlong(x, width, kHueSteps - 1),
                              kHslMaximum - ValueAlong(y, height, kHslMaximum), kHslMaximum / 2});
    });
    gdi::IntersectClipRect(dc, picture.left, picture.top, picture.right, picture.bottom);
    int x = picture.left + OffsetAlong(colour.hue, width, kHueSteps - 1);
    int y = picture.top + OffsetAlong(kHslMaximum - colour.saturation, height, kHslMaximum);
    base::ColorRef black = base::Rgb(0, 0, 0);
    FillSolid(dc, RECT{x - kGap - kArm, y - 1, x - kGap, y + 2}, black);
    FillSolid(dc, RECT{x + kGap + 1, y - 1, x + kGap + 1 + kArm, y + 2}, black);
    FillSolid(dc, RECT{x - 1, y - kGap - kArm, x + 2, y - kGap}, black);
    FillSolid(dc, RECT{x - 1, y + kGap + 1, x + 2, y + kGap + 1 + kArm}, black);
}

void Pick(HWND hwnd, POINT point, Hsl& colour) {
    RECT picture = Picture(hwnd);
    colour.hue = ValueAlong(point.x - picture.left, picture.Width(), kHueSteps - 1);
    colour.saturation = kHslMaximum - ValueAlong(point.y - picture.top, picture.Height(), kHslMaximum);
}

constexpr PickerFace kSpectrum{Paint, Pick};

} // namespace

LRESULT SpectrumProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return PickerProc(kSpectrum, hwnd, message, wParam, lParam);
}

} // namespace user::controls
