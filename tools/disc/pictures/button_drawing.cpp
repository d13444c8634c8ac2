/*
 * Paints a button in one of its looks by layering: key colour, border, face, light line, then icon
 * and label. The look picks the face colour in FaceOf, border and light are mixed from that face,
 * and the pressed look also shifts the content by a pixel.
 */
#include "tools/disc/pictures/button_drawing.h"

#include "tools/disc/pictures/shapes.h"
#include "tools/disc/recipes/recipe_words.h"

#include <algorithm>
#include <vector>

namespace disc {
namespace {

constexpr gdi::ColorRef kInactiveFace = 0x00A8A8A8;
constexpr gdi::ColorRef kInactiveInk = 0x00E4E4E4;
constexpr gdi::ColorRef kWhite = 0x00FFFFFF;
constexpr gdi::ColorRef kBlack = 0x00000000;

gdi::ColorRef FaceOf(const ButtonRecipe& button, ButtonLook look) {
    switch (look) {
    case ButtonLook::Up:
        return button.face;
    case ButtonLook::Over:
        return MixColours(button.face, kWhite, 90);
    case ButtonLook::Down:
        return MixColours(button.face, kBlack, 70);
    case ButtonLook::Inactive:
        // Ignores the recipe's colour, so inactive buttons look alike; DrawButtonLook replaces
        // their ink too.
        return kInactiveFace;
    }
    return button.face;
}

// The icon in a square of the given side whose top-left corner is at.
void DrawIcon(Canvas& canvas, ButtonIcon icon, gdi::Point at, int32_t side, gdi::ColorRef ink) {
    const int32_t x = at.x;
    const int32_t y = at.y;
    const int32_t s = side;
    switch (icon) {
    case ButtonIcon::None:
        return;
    case ButtonIcon::Left: {
        const gdi::Point points[] = {{x, y + s / 2}, {x + s, y}, {x + s, y + s}};
        canvas.FillPolygon(points, ink);
        return;
    }
    case ButtonIcon::Right:
    case ButtonIcon::Play: {
        const gdi::Point points[] = {{x, y}, {x + s, y + s / 2}, {x, y + s}};
        canvas.FillPolygon(points, ink);
        return;
    }
    case ButtonIcon::Up: {
        const gdi::Point points[] = {{x + s / 2, y}, {x + s, y + s}, {x, y + s}};
        canvas.FillPolygon(points, ink);
        return;
    }
    case ButtonIcon::Down: {
        const gdi::Point points[] = {{x, y}, {x + s, y}, {x + s / 2, y + s}};
        canvas.FillPolygon(points, ink);
        return;
    }
    case ButtonIcon::Pause: {
        // A side of 12 gives two bars of 4 with a gap of 4.
        const int32_t bar = std::max(2, s / 3);
        canvas.Fill(gdi::Rect{x, y, x + bar, y + s}, ink);
        canvas.Fill(gdi::Rect{x + s - bar, y, x + s, y + s}, ink);
        return;
    }
    }
}

} // namespace

void DrawButtonLook(Canvas& canvas, const ButtonRecipe& button, ButtonLook look) {
    const gdi::Size size = canvas.Size();
    // Stays visible only in the corners outside the rounded border.
    canvas.Fill(gdi::Rect{0, 0, size.cx, size.cy}, kButtonKey);
    const gdi::ColorRef face = FaceOf(button, look);
    const gdi::ColorRef edge = MixColours(face, kBlack, 110);
    const gdi::ColorRef light = MixColours(face, kWhite, 120);
    const gdi::ColorRef ink = look == ButtonLook::Inactive ? kInactiveInk : button.ink;
    const int32_t radius = std::min(10, size.cy / 3);

    const Area outer{0, 0, size.cx, size.cy};
    canvas.FillPolygon(RoundedRectangle(outer, radius), edge);
    // Two pixels in on each side leave the border showing; the radius shrinks by the same two so
    // that both curves run parallel.
    const Area inner{2, 2, size.cx - 4, size.cy - 4};
    canvas.FillPolygon(RoundedRectangle(inner, std::max(0, radius - 2)), face);
    // A lit upper edge reads as raised; pressed, the light goes to the lower edge.
    const int32_t lightY = look == ButtonLook::Down ? size.cy - 4 : 3;
    // Starts and stops a radius short of the sides to keep clear of the rounded corners. On a
    // button 30 high the line is row 3, or row 26 when pressed.
    canvas.Fill(gdi::Rect{radius, lightY, size.cx - radius, lightY + 1}, light);

    const int32_t press = look == ButtonLook::Down ? 1 : 0;
    // Leaves 6 pixels around the icon in the tighter direction, but never goes below 4.
    const int32_t iconSide = std::max(4, std::min(size.cy - 12, size.cx - 12));
    Area labelArea{4 + press, 2 + press, size.cx - 8, size.cy - 4};
    if (button.icon != ButtonIcon::None) {
        if (button.label.empty()) {
            DrawIcon(canvas, button.icon,
                     gdi::Point{(size.cx - iconSide) / 2 + press, (size.cy - iconSide) / 2 + press}, iconSide,
                     ink);
        } else {
            const int32_t side = std::min(iconSide, size.cy / 2);
            DrawIcon(canvas, button.icon, gdi::Point{8 + press, (size.cy - side) / 2 + press}, side, ink);
            // The label gives up the icon's room on the left and keeps its right edge. On a 120x30
            // button the icon is 15 wide at 8, and the label area runs from 25 to 116.
            labelArea.x += side + 6;
            labelArea.width -= side + 6;
        }
    }
    if (!button.label.empty()) {
        TextStyle style;
        style.size = button.textSize;
        style.bold = true;
        style.ink = ink;
        style.wrap = true;
        canvas.Text(labelArea, button.label, style);
    }
}

} // namespace disc
