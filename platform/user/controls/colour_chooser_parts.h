#pragma once
// The controls the colour chooser is made of: swatches (a grid of colour cells, one of them
// selected; a grid of one cell without WS_TABSTOP and with kSwatchesSample is the chooser's
// sample) and two pickers that show a colour and let the mouse change part of it: the spectrum
// (hue across, saturation down, at middle luminance, with a cross at the colour's point) and the
// luminance bar (the colour's hue and saturation from white at the top to black at the bottom,
// with a marker at its luminance). Each reports the user's pick to its parent as WM_COMMAND with
// kColourPicked; what the chooser sets through the messages below is not reported. Internal to
// the controls; interface thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/display.h"
#include "platform/gdi/gdi_types.h"
#include "platform/user/controls/colour_space.h"
#include "platform/user/types.h"

namespace user::controls {

constexpr const char* kSwatchesClass = "KavroColourSwatches";
constexpr const char* kSpectrumClass = "KavroColourSpectrum";
constexpr const char* kLuminanceClass = "KavroColourLuminance";

constexpr int kColourPicked = 1; // the notification code

// Swatches.
constexpr uint32_t kSwatchesSample = 0x0001;       // style: shows colours, takes no input
constexpr UINT kSwatchesSetLayout = 0x0400 + 1;    // wParam the cells, lParam the columns
constexpr UINT kSwatchesSetColour = 0x0400 + 2;    // wParam the cell, lParam the colour
constexpr UINT kSwatchesGetColour = 0x0400 + 3;    // wParam the cell; answers the colour
constexpr UINT kSwatchesSetSelection = 0x0400 + 4; // wParam the cell, -1 for none
constexpr UINT kSwatchesGetSelection = 0x0400 + 5; // answers the cell or -1

// The pickers. The spectrum picks hue and saturation, the bar luminance; the rest of the colour
// stays as it was set.
constexpr UINT kPickerSetColour = 0x0400 + 11; // lParam a const Hsl*
constexpr UINT kPickerGetColour = 0x0400 + 12; // lParam an Hsl* to fill

// A picture computed pixel by pixel and kept while its size and what it shows stay the same, so
// a picker computes its picture again only when that changes, not for every move of its marker.
class PixelPicture {
public:
    // Draws at `rect`; `colourAt` gives the colour of a point (0, 0 being the top-left corner)
    // and is asked again only when the size or `content` (what the picture shows) changed.
    void Draw(gdi::HDC dc, const RECT& rect, int content,
              const std::function<base::ColorRef(int x, int y)>& colourAt);

private:
    int m_width = 0;
    int m_height = 0;
    int m_content = -1;
    std::vector<uint8_t> m_bits; // 24-bit rows, bottom-up, each padded to 4 bytes
};

// What makes a picker the spectrum or the bar: how it draws the colour and what a point picks.
struct PickerFace {
    void (*paint)(HWND picker, gdi::HDC dc, const Hsl& colour, PixelPicture& picture);
    void (*pick)(HWND picker, POINT point, Hsl& colour);
};
// The window procedure both pickers share.
LRESULT PickerProc(const PickerFace& face, HWND, UINT, WPARAM, LPARAM);

LRESULT SwatchesProc(HWND, UINT, WPARAM, LPARAM);
LRESULT SpectrumProc(HWND, UINT, WPARAM, LPARAM);
LRESULT LuminanceProc(HWND, UINT, WPARAM, LPARAM);

// Registers the three classes once; false when one cannot be.
bool RegisterColourChooserParts();

// A value 0 to `maximum` for an offset 0 to length - 1 along a picture, and back; the ends of
// the picture are the ends of the scale.
int ValueAlong(int offset, int length, int maximum);
int OffsetAlong(int value, int length, int maximum);

} // namespace user::controls
