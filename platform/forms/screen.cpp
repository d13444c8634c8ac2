/*
 * Gives the display's size in twips and sets the program's mouse pointer. A scale set by
 * SetTwipsPerPixel replaces the display's own, separately for each direction, and Width and Height
 * follow it.
 */
#include "platform/forms/screen.h"

#include "platform/base/display.h"
#include "platform/user/cursor.h"

namespace forms {

namespace {

constexpr double kTwipsPerInch = 1440;

double DisplayTwipsPerPixel() {
    int dotsPerInch = base::CurrentDisplay()->dotsPerInch;
    // 96 dots per inch give 1440 / 96 = 15 and 120 give 12; a display that reports none counts as
    // 15.
    return dotsPerInch > 0 ? kTwipsPerInch / dotsPerInch : 15;
}

} // namespace

double Screen::TwipsPerPixelX() const {
    return m_twipsPerPixelX > 0 ? m_twipsPerPixelX : DisplayTwipsPerPixel();
}

double Screen::TwipsPerPixelY() const {
    return m_twipsPerPixelY > 0 ? m_twipsPerPixelY : DisplayTwipsPerPixel();
}

void Screen::SetTwipsPerPixel(double x, double y) {
    // Zero, a negative number or NaN returns this direction to the display's scale.
    m_twipsPerPixelX = x > 0 ? x : 0;
    m_twipsPerPixelY = y > 0 ? y : 0;
}

double Screen::Width() const {
    return base::CurrentDisplay()->width * TwipsPerPixelX();
}

double Screen::Height() const {
    return base::CurrentDisplay()->height * TwipsPerPixelY();
}

void Screen::SetMousePointer(int16_t pointer) {
    // The number is kept as given, even when the switch below finds no shape for it.
    m_mousePointer = pointer;
    uintptr_t cursor = 0;
    switch (pointer) {
    case kPointerArrow:
        cursor = user::IDC_ARROW;
        break;
    case kPointerCross:
        cursor = user::IDC_CROSS;
        break;
    case kPointerIBeam:
        cursor = user::IDC_IBEAM;
        break;
    case kPointerHourglass:
        cursor = user::IDC_WAIT;
        break;
    default:
        break;
    }
    user::SetCursor(cursor ? user::LoadCursor(cursor) : 0);
}

} // namespace forms
