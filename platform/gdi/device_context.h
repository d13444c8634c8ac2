#pragma once
// DeviceContext: the state behind an HDC: the device it draws on, the selected objects, the
// colours and modes, the origins, the clip region and the current position. Logical
// coordinates map to device pixels as device = logical - window origin + viewport origin (and
// the device's own origin, for windows). Interface thread only.

#include <memory>
#include <optional>

#include "platform/gdi/device.h"
#include "platform/gdi/objects.h"

namespace gdi {

enum class ContextKind { Memory, Window, Device };

struct DeviceContext {
    ContextKind kind = ContextKind::Device;
    std::shared_ptr<Device> device;

    std::shared_ptr<BitmapObject> bitmap; // memory contexts
    std::shared_ptr<BrushObject> brush;
    std::shared_ptr<PenObject> pen;
    std::shared_ptr<FontObject> font;
    std::shared_ptr<PaletteObject> palette;
    base::Handle bitmapHandle = 0;
    base::Handle brushHandle = 0;
    base::Handle penHandle = 0;
    base::Handle fontHandle = 0;
    base::Handle paletteHandle = 0;
    bool paletteBackground = false;

    ColorRef textColour = 0x000000;
    ColorRef backColour = 0xFFFFFF;
    int32_t backgroundMode = OPAQUE;
    uint32_t textAlign = TA_TOP | TA_LEFT;
    int32_t stretchMode = BLACKONWHITE;
    int32_t polyFillMode = ALTERNATE;
    int32_t mapMode = MM_TEXT;
    Point viewportOrigin;
    Point windowOrigin;
    Point currentPosition;
    // The clip region in device pixels relative to the device origin; none = no clipping.
    std::optional<Region> clip;

    Point ToDevice(Point logical) const;
    Rect ToDevice(const Rect& logical) const;
    // The area drawing may touch, in the device's own pixels.
    Region EffectiveClip() const;
    // A COLORREF with its palette forms resolved through the selected palette.
    ColorRef Resolve(ColorRef colour) const;
    // The realised font of the selected font at the device's dpi.
    std::shared_ptr<FontInstance> Font();
};

base::HandleTable<DeviceContext>& ContextTable();
std::shared_ptr<DeviceContext> LookupContext(HDC dc);

// A memory context compatible with dc (or with the display for a null dc); its bitmap is a
// 1 x 1 section until one is selected.
[[nodiscard]] HDC CreateCompatibleDC(HDC dc);
// A context over a window's framebuffer (the window layer owns the source).
[[nodiscard]] HDC CreateWindowDC(std::shared_ptr<FramebufferSource> source);
// A context over any device (printer pages, recording devices).
[[nodiscard]] HDC CreateDeviceDC(std::shared_ptr<Device> device);
bool DeleteDC(HDC dc);
// The device behind a context (the print layer reaches its page through it).
std::shared_ptr<Device> DeviceOf(HDC dc);

// Selects an object and returns the one it replaces (null on failure). A region is copied as
// the clip region and the answer is its region kind as a handle value, as the system does.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
inline HBRUSH SelectObject(HDC dc, HBRUSH brush) {
    return HBRUSH(SelectObject(dc, HGDIOBJ(brush)).value);
}
inline HPEN SelectObject(HDC dc, HPEN pen) {
    return HPEN(SelectObject(dc, HGDIOBJ(pen)).value);
}
inline HFONT SelectObject(HDC dc, HFONT font) {
    return HFONT(SelectObject(dc, HGDIOBJ(font)).value);
}
inline HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
    return HBITMAP(SelectObject(dc, HGDIOBJ(bitmap)).value);
}
[[nodiscard]] HGDIOBJ GetCurrentObject(HDC dc, ObjectType kind);

ColorRef SetTextColor(HDC dc, ColorRef colour);
[[nodiscard]] ColorRef GetTextColor(HDC dc);
ColorRef SetBkColor(HDC dc, ColorRef colour);
[[nodiscard]] ColorRef GetBkColor(HDC dc);
int32_t SetBkMode(HDC dc, int32_t mode);
[[nodiscard]] int32_t GetBkMode(HDC dc);
uint32_t SetTextAlign(HDC dc, uint32_t align);
[[nodiscard]] uint32_t GetTextAlign(HDC dc);
int32_t SetStretchBltMode(HDC dc, int32_t mode);
[[nodiscard]] int32_t GetStretchBltMode(HDC dc);
int32_t SetPolyFillMode(HDC dc, int32_t mode);
int32_t SetMapMode(HDC dc, int32_t mode);
[[nodiscard]] int32_t GetMapMode(HDC dc);
bool SetViewportOrgEx(HDC dc, int32_t x, int32_t y, Point* previous);
bool SetWindowOrgEx(HDC dc, int32_t x, int32_t y, Point* previous);
bool GetViewportOrgEx(HDC dc, Point* out);
bool GetWindowOrgEx(HDC dc, Point* out);

// Device capabilities (BITSPIXEL, NUMCOLORS, RASTERCAPS, LOGPIXELSX, HORZRES, ...).
[[nodiscard]] int32_t GetDeviceCaps(HDC dc, int32_t index);

} // namespace gdi
