#pragma once
// The display description: what the drawing and window layers know of the screen. The real
// backend reports a 24-bit display; tests set 8-, 16- and 24-bit displays to run every path
// without a screen. Program-wide, since the display is one for the whole process.

#include <array>
#include <cstdint>
#include <memory>

namespace base {

struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// COLORREF: 0x00BBGGRR.
using ColorRef = uint32_t;
constexpr ColorRef Rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return ColorRef{red} | (ColorRef{green} << 8) | (ColorRef{blue} << 16);
}
constexpr uint8_t RedOf(ColorRef colour) {
    return colour & 0xFF;
}
constexpr uint8_t GreenOf(ColorRef colour) {
    return (colour >> 8) & 0xFF;
}
constexpr uint8_t BlueOf(ColorRef colour) {
    return (colour >> 16) & 0xFF;
}

// System colour indexes, as OLE colours name them (0x80000000 + index).
enum SystemColour : int {
    COLOR_SCROLLBAR = 0,
    COLOR_BACKGROUND = 1,
    COLOR_ACTIVECAPTION = 2,
    COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4,
    COLOR_WINDOW = 5,
    COLOR_WINDOWFRAME = 6,
    COLOR_MENUTEXT = 7,
    COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9,
    COLOR_ACTIVEBORDER = 10,
    COLOR_INACTIVEBORDER = 11,
    COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13,
    COLOR_HIGHLIGHTTEXT = 14,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17,
    COLOR_BTNTEXT = 18,
    COLOR_INACTIVECAPTIONTEXT = 19,
    COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21,
    COLOR_3DLIGHT = 22,
    COLOR_INFOTEXT = 23,
    COLOR_INFOBK = 24,
    kSystemColourCount = 31,
};

struct DisplayDescription {
    int bitsPerPixel = 24;
    // At 16 bits: true for 5-6-5, false for 5-5-5.
    bool is565 = true;
    // A palette device (8 bits per pixel) realises palettes into the system palette.
    bool paletteDevice = false;
    std::array<PaletteEntry, 256> systemPalette = DefaultSystemPalette();
    int dotsPerInch = 96;
    int width = 1024;
    int height = 768;
    std::array<ColorRef, kSystemColourCount> systemColours = DefaultSystemColours();
    uint32_t doubleClickTimeMs = 500;
    int doubleClickWidth = 4;
    int doubleClickHeight = 4;

    static std::array<PaletteEntry, 256> DefaultSystemPalette();
    static std::array<ColorRef, kSystemColourCount> DefaultSystemColours();
    // An 8-bit palette display with the default system palette.
    static DisplayDescription PaletteDisplay();
    // A 16-bit display, 5-6-5 or 5-5-5.
    static DisplayDescription HighColourDisplay(bool is565);
};

// The display in force; never null.
std::shared_ptr<const DisplayDescription> CurrentDisplay();
void SetCurrentDisplay(const DisplayDescription& display);

// Sets a display for the lifetime of the guard and puts the previous one back (tests).
class ScopedDisplay {
public:
    explicit ScopedDisplay(const DisplayDescription& display);
    ~ScopedDisplay();
    ScopedDisplay(const ScopedDisplay&) = delete;
    ScopedDisplay& operator=(const ScopedDisplay&) = delete;

private:
    std::shared_ptr<const DisplayDescription> m_previous;
};

} // namespace base
