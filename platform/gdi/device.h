#pragma once
// Device: what a device context draws on. The context turns logical calls (FillRect, TextOut,
// BitBlt, ...) into device operations in device pixels with the clip already worked out; each
// kind of device carries them out its own way:
//  - RasterDevice writes pixels of a Surface (memory DCs over DIB sections, window DCs over the
//    framebuffer and visible region that the window layer plugs in);
//  - the print layer implements Device over a vector page (CreateDeviceDC);
//  - tests of other modules use a recording device (tests/support/gdi) that logs each operation.
// Interface thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/font_instance.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace gdi {

struct DeviceCaps {
    int32_t technology = DT_RASDISPLAY;
    int32_t bitsPerPixel = 24;
    bool paletteDevice = false;
    int32_t dpiX = 96;
    int32_t dpiY = 96;
    int32_t width = 0;  // HORZRES: drawable pixels
    int32_t height = 0; // VERTRES
    int32_t physicalWidth = 0;
    int32_t physicalHeight = 0;
    int32_t physicalOffsetX = 0;
    int32_t physicalOffsetY = 0;
    // The display's caps (depth, palette, dpi, size) as memory and window DCs report them.
    static DeviceCaps FromDisplay();
};

// A colour already resolved to RGB (palette forms looked up) and how it combines with what is
// there: a ternary raster operation code (0xF0 = PATCOPY for plain fills).
struct Paint {
    ColorRef colour = 0;
    uint8_t rop = 0xF0;
};

// One TextOut: bytes placed at the running sum of their advances from the origin (the start of
// the baseline), in device pixels.
struct GlyphRun {
    Point origin;
    std::string bytes;
    std::vector<int32_t> advances;
    std::shared_ptr<FontInstance> font;
    std::string faceName; // the face that was asked for
    int32_t height = 0;   // the font's lfHeight
    bool underline = false;
    bool strikeOut = false;
    ColorRef textColour = 0;
    bool opaque = false;
    ColorRef backColour = 0;
    Rect opaqueBox; // filled with backColour first when opaque
};

// A block transfer in device pixels: source rectangle of a surface (colour table resolved)
// onto a destination rectangle, stretched by COLORONCOLOR sampling when the sizes differ; with
// a ternary raster operation and the brush colour for the pattern operand. Negative source
// sizes (mirroring) are not drawn. pixels is valid only during the call; a device that keeps
// the picture (a vector page) copies it.
struct ImageTransfer {
    Rect destination;
    Rect source;
    const Surface* pixels = nullptr; // null for operations without a source (PatBlt)
    uint8_t rop = 0xCC;
    ColorRef brushColour = 0;
};

class Device {
public:
    virtual ~Device() = default;
    virtual DeviceCaps Caps() const = 0;
    // The area the device can draw on, in device pixels.
    virtual Region DrawableArea() = 0;
    // The pixels of a raster device, to read back and to use as a transfer source; null for
    // vector devices.
    virtual const Surface* Pixels() { return nullptr; }
    // Where the context's pixel (0, 0) lies on the device (a window's client area within the
    // framebuffer); clip regions that callers select are relative to it.
    virtual Point DeviceOrigin() { return {}; }

    // area is already clipped.
    virtual void FillArea(const Region& area, const Paint& paint) = 0;
    // Alternate or winding filling; pixels whose centres lie inside, so right and bottom edges
    // stay out. The default rasterises and calls FillArea.
    virtual void FillPolygon(std::span<const Point> points, PolyFillMode mode, const Paint& paint,
                             const Region& clip);
    // A solid line of the given width without its last point. The default rasterises and
    // calls FillArea.
    virtual void DrawLine(Point from, Point to, int32_t width, const Paint& paint, const Region& clip);
    virtual void DrawGlyphs(const GlyphRun& run, const Region& clip) = 0;
    virtual void Transfer(const ImageTransfer& transfer, const Region& clip) = 0;
    // One pixel; the context has checked the clip. Returns the colour set, or CLR_INVALID.
    virtual ColorRef SetPixel(Point point, ColorRef colour) = 0;
    virtual ColorRef GetPixel(Point point) = 0;
};

// The pixels a raster device draws on.
class RasterDevice : public Device {
public:
    DeviceCaps Caps() const override;
    Region DrawableArea() override;
    const Surface* Pixels() override;
    void FillArea(const Region& area, const Paint& paint) override;
    void DrawGlyphs(const GlyphRun& run, const Region& clip) override;
    void Transfer(const ImageTransfer& transfer, const Region& clip) override;
    ColorRef SetPixel(Point point, ColorRef colour) override;
    ColorRef GetPixel(Point point) override;

protected:
    // The surface in force, or an invalid one.
    virtual const Surface& CurrentSurface() = 0;
    // The part of the surface that may be drawn (the whole surface unless a window says less).
    virtual Region VisibleRegion();
};

// What the window layer plugs into a window DC: the framebuffer and the window's visible
// region, both in the framebuffer's pixels, and where the window's client area starts in them.
class FramebufferSource {
public:
    virtual ~FramebufferSource() = default;
    virtual const Surface& Framebuffer() = 0;
    virtual Region VisibleRegion() = 0;
    virtual Point ClientOrigin() = 0;
    // The window device calls this after each drawing operation with the framebuffer area the
    // operation may have changed (already clipped), so the window layer can show it at once.
    virtual void Changed(const Rect& area) {}
};

} // namespace gdi
