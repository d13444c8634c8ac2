// What the colour chooser's parts share: their registration, the scales, pictures computed pixel
// by pixel, and the window procedure of the two pickers: a press captures the mouse and picks the
// point, moves pick while the press lasts, and the release or a lost capture ends it.
#include <algorithm>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/controls/colour_chooser_parts.h"
#include "platform/user/controls/control_support.h"
#include "platform/user/cursor.h"
#include "platform/user/input.h"
#include "platform/user/message_loop.h"
#include "platform/user/paint.h"
#include "platform/user/window.h"

namespace user::controls {

// A failure does not stop the loop, so the other classes are still registered, and a later call
// tries again only those that are absent.
bool RegisterColourChooserParts() {
    struct Part {
        const char* name;
        WNDPROC proc;
    };
    static const Part kParts[] = {
        {kSwatchesClass, SwatchesProc}, {kSpectrumClass, SpectrumProc}, {kLuminanceClass, LuminanceProc}};
    bool all = true;
    for (const Part& part : kParts) {
        if (GetClassInfo(part.name, nullptr))
            continue;
        WNDCLASS windowClass;
        windowClass.lpfnWndProc = part.proc;
        windowClass.hCursor = LoadCursor(IDC_ARROW);
        windowClass.lpszClassName = part.name;
        if (!RegisterClass(windowClass))
            all = false;
    }
    return all;
}

// Adding half the divisor rounds to the nearest value: offset 2 of 100 pixels on a scale to 240 is
// (480 + 49) / 99 = 5, where plain division gives 4. Offsets outside the picture count as its
// ends, which is what a drag past the edge needs.
int ValueAlong(int offset, int length, int maximum) {
    // A picture of one pixel or none has no scale, and length - 1 could not be divided by.
    if (length <= 1)
        return 0;
    int64_t clamped = std::clamp(offset, 0, length - 1);
    return static_cast<int>((clamped * maximum + (length - 1) / 2) / (length - 1));
}

// Rounds like ValueAlong but does not exactly undo it when the picture has fewer pixels than the
// scale has steps: value 120 of 240 over 100 pixels gives offset 50, and ValueAlong turns that
// into 121.
int OffsetAlong(int value, int length, int maximum) {
    if (length <= 1 || maximum <= 0)
        return 0;
    int64_t clamped = std::clamp(value, 0, maximum);
    return static_cast<int>((clamped * (length - 1) + maximum / 2) / maximum);
}

// `content` has to differ whenever colourAt would answer differently, or the old pixels are drawn
// again. The size starts at 0 by 0, so the first drawing that is not empty computes the picture.
void PixelPicture::Draw(gdi::HDC dc, const RECT& rect, int content,
                        const std::function<base::ColorRef(int x, int y)>& colourAt) {
    if (rect.Empty())
        return;
    int width = rect.Width();
    int height = rect.Height();
    // Rounds the row up to a multiple of 4 bytes, as the bitmap format requires: 5 pixels take 15
    // bytes and are stored in 16.
    size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    if (width != m_width || height != m_height || content != m_content) {
        m_bits.assign(stride * static_cast<size_t>(height), 0);
        for (int y = 0; y < height; ++y) {
            // Rows are stored bottom-up, so the first row in memory is the last on screen.
            uint8_t* row = m_bits.data() + stride * static_cast<size_t>(height - 1 - y);
            for (int x = 0; x < width; ++x) {
                base::ColorRef colour = colourAt(x, y);
                // 24-bit bitmap pixels are stored blue first.
                row[3 * x] = base::BlueOf(colour);
                row[3 * x + 1] = base::GreenOf(colour);
                row[3 * x + 2] = base::RedOf(colour);
            }
        }
        m_width = width;
        m_height = height;
        m_content = content;
    }
    gdi::BitmapInfoHeader header;
    header.biWidth = width;
    // A positive height declares the rows bottom-up, matching the order in which they were filled.
    header.biHeight = height;
    header.biBitCount = 24;
    gdi::StretchDIBits(dc, rect.left, rect.top, width, height, 0, 0, width, height, m_bits.data(), &header,
                       gdi::DIB_RGB_COLORS, gdi::SRCCOPY);
}

namespace {

struct PickerState {
    Hsl colour;
    bool dragging = false;
    PixelPicture picture;
};

StateTable<PickerState>& PickerStates() {
    static StateTable<PickerState> table;
    return table;
}

// The new colour is stored before the parent is told, so a parent that responds with
// kPickerGetColour reads the new one. Notifying comes last because the parent's handler may
// destroy the picker, and `state` must not be used after that.
void Pick(const PickerFace& face, HWND hwnd, PickerState& state, LPARAM lParam) {
    face.pick(hwnd, PointFromLParam(lParam), state.colour);
    InvalidateRect(hwnd, nullptr, false);
    NotifyParent(hwnd, kColourPicked);
}

// Hue stops one step short of the other scales: 240 becomes 239 and does not wrap round to 0.
Hsl OnScales(const Hsl& colour) {
    return Hsl{std::clamp(colour.hue, 0, kHueSteps - 1), std::clamp(colour.saturation, 0, kHslMaximum),
               std::clamp(colour.luminance, 0, kHslMaximum)};
}

} // namespace

LRESULT PickerProc(const PickerFace& face, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    PickerState* state = PickerStates().Find(hwnd);
    // State exists from WM_NCCREATE to WM_NCDESTROY. Messages outside that span get default
    // handling, so the cases below, except WM_NCCREATE, can use `state` unchecked.
    if (!state && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        PickerStates().Make(hwnd);
        return 1;
    case WM_NCDESTROY:
        PickerStates().Drop(hwnd);
        return 0;
    case WM_PAINT: {
        ControlPaint paint(hwnd, gdi::HFONT{});
        if (paint.Dc())
            face.paint(hwnd, paint.Dc(), state->colour, state->picture);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
        state->dragging = true;
        // With the capture, moves outside the control still arrive, so the drag can run past the
        // edge and hold the end value.
        SetCapture(hwnd);
        Pick(face, hwnd, *state, lParam);
        return 0;
    case WM_MOUSEMOVE:
        if (state->dragging)
            Pick(face, hwnd, *state, lParam);
        return 0;
    case WM_LBUTTONUP:
        if (state->dragging) {
            // Cleared before the release, so the WM_CAPTURECHANGED that follows finds the drag
            // already over.
            state->dragging = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CANCELMODE:
        state->dragging = false;
        return 0;
    case WM_CAPTURECHANGED:
        // lParam is the window gaining the capture. If that is this picker, the drag goes on.
        if (static_cast<HWND>(lParam) != hwnd)
            state->dragging = false;
        return 0;
    // Sends no kColourPicked, so a parent that sets the colour while handling a pick does not set
    // off another.
    case kPickerSetColour:
        if (lParam) {
            state->colour = OnScales(*reinterpret_cast<const Hsl*>(lParam));
            InvalidateRect(hwnd, nullptr, false);
        }
        return 0;
    case kPickerGetColour:
        if (lParam)
            *reinterpret_cast<Hsl*>(lParam) = state->colour;
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace user::controls
