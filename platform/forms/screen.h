#pragma once
// The screen as the forms see it: its size in twips, the twips per pixel in each direction and
// the mouse pointer, which is one for every window of the program (the hourglass while a screen
// is being built, the default shape otherwise).
//
// Interface thread only.

#include <cstdint>

namespace forms {

// Mouse pointer values.
enum MousePointerShape : int16_t {
    kPointerDefault = 0, // each window shows its own pointer
    kPointerArrow = 1,
    kPointerCross = 2,
    kPointerIBeam = 3,
    kPointerHourglass = 11,
};

class Screen {
public:
    // Twips per pixel follow the display's dots per inch (15 at 96) until a test sets them.
    double TwipsPerPixelX() const;
    double TwipsPerPixelY() const;
    void SetTwipsPerPixel(double x, double y);

    // The display's size in twips.
    double Width() const;
    double Height() const;

    int16_t MousePointer() const { return m_mousePointer; }
    // A value without a shape of its own shows the default pointer.
    void SetMousePointer(int16_t pointer);

private:
    double m_twipsPerPixelX = 0; // 0: from the display
    double m_twipsPerPixelY = 0;
    int16_t m_mousePointer = kPointerDefault;
};

} // namespace forms
