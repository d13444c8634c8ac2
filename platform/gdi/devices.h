#pragma once
// The raster devices this layer builds itself: the memory device behind a memory DC (the DIB
// section selected into it) and the window device over a FramebufferSource.

#include <memory>

#include "platform/gdi/device.h"
#include "platform/gdi/objects.h"

namespace gdi {

class MemoryDevice final : public RasterDevice {
public:
    MemoryDevice();
    void SetBitmap(std::shared_ptr<BitmapObject> bitmap) { m_bitmap = std::move(bitmap); }

protected:
    const Surface& CurrentSurface() override;

private:
    std::shared_ptr<BitmapObject> m_bitmap;
    Surface m_empty;
};

class WindowDevice final : public RasterDevice {
public:
    explicit WindowDevice(std::shared_ptr<FramebufferSource> source) : m_source(std::move(source)) {}
    Point DeviceOrigin() override { return m_source->ClientOrigin(); }

    // Each operation draws as a raster device does and then tells the source what it touched.
    // Polygons and lines end in FillArea, so they are reported through it.
    void FillArea(const Region& area, const Paint& paint) override;
    void DrawGlyphs(const GlyphRun& run, const Region& clip) override;
    void Transfer(const ImageTransfer& transfer, const Region& clip) override;
    ColorRef SetPixel(Point point, ColorRef colour) override;

protected:
    const Surface& CurrentSurface() override { return m_source->Framebuffer(); }
    Region VisibleRegion() override;

private:
    void ReportChanged(const Rect& area);

    std::shared_ptr<FramebufferSource> m_source;
    // Inside a drawing call that reports its own area, the fills it makes are not reported.
    int m_reportingDepth = 0;
};

// The 1 x 1 section a new memory DC starts with, in the display's format.
std::shared_ptr<BitmapObject> MakeSectionObject(const BitmapInfoHeader& header, const uint32_t* masks,
                                                std::span<const ColorRef, 256> table);

} // namespace gdi
