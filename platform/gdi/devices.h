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

protected:
    const Surface& CurrentSurface() override { return m_source->Framebuffer(); }
    Region VisibleRegion() override;

private:
    std::shared_ptr<FramebufferSource> m_source;
};

// The 1 x 1 section a new memory DC starts with, in the display's format.
std::shared_ptr<BitmapObject> MakeSectionObject(const BitmapInfoHeader& header, const uint32_t* masks,
                                                std::span<const ColorRef, 256> table);

} // namespace gdi
