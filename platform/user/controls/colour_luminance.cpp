// The luminance bar: the colour's hue and saturation from white at the top to black at the
// bottom, in a sunken frame, with a triangle beside it that points at the colour's luminance. A
// press or a drag anywhere on the control picks the luminance at the pointer's height.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/colour_chooser_parts.h"
#include "platform/user/controls/control_support.h"

namespace user::controls {
namespace {

constexpr int kEdge = 2;
constexpr int kMarkerWidth = 8; // the strip at the right where the triangle goes

RECT Bar(HWND hwnd) {
    RECT client = ClientRect(hwnd);
    RECT frame{client.left, client.top, std::max(client.left, client.right - kMarkerWidth), client.bottom};
    return RECT{frame.left + kEdge, frame.top + kEdge, std::max(frame.left + kEdge, frame.right - kEdge),
                std::max(frame.top + kEdge, frame.bottom - kEdge)};
}

void Paint(HWND hwnd, gdi::HDC dc, const Hsl& colour, PixelPicture& shades) {
    FillSolid(dc, ClientRect(hwnd), SystemColour(base::COLOR_BTNFACE));
    RECT bar = Bar(hwnd);
    DrawEdge3d(dc, RECT{bar.left - kEdge, bar.top - kEdge, bar.right + kEdge, bar.bottom + kEdge},
               Edge::Sunken);
    int height = bar.Height();
    // The shades change with the hue and the saturation, not with the luminance marked.
    shades.Draw(dc, bar, colour.hue * (kHslMaximum + 1) + colour.saturation, [&colour, height](int, int y) {
        return RgbFromHsl(
            Hsl{colour.hue, colour.saturation, kHslMaximum - ValueAlong(y, height, kHslMaximum)});
    });
    // The triangle points left at the luminance's row: one pixel at the tip, growing by two.
    int y = bar.top + OffsetAlong(kHslMaximum - colour.luminance, height, kHslMaximum);
    int tip = bar.right + kEdge + 1;
    for (int column = 0; column < kMarkerWidth - 2; ++column)
        FillSolid(dc, RECT{tip + column, y - column / 2, tip + column + 1, y + column / 2 + 1},
                  SystemColour(base::COLOR_BTNTEXT));
}

void Pick(HWND hwnd, POINT point, Hsl& colour) {
    RECT bar = Bar(hwnd);
    colour.luminance = kHslMaximum - ValueAlong(point.y - bar.top, bar.Height(), kHslMaximum);
}

constexpr PickerFace kLuminance{Paint, Pick};

} // namespace

LRESULT LuminanceProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return PickerProc(kLuminance, hwnd, message, wParam, lParam);
}

} // namespace user::controls
