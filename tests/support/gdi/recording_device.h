#pragma once
// RecordingDevice: a device that draws nothing and logs every operation a context sends it, one
// line each, in device pixels, for tests that check what a module draws:
//   fill L,T,R,B #RRGGBB rop XX          (one line per rectangle of the area)
//   polygon (x,y) (x,y) ... #RRGGBB
//   line (x,y)-(x,y) w N #RRGGBB
//   text (x,y) "bytes" face "Name" h N #RRGGBB [opaque #RRGGBB] [underline] [strikeout]
//   transfer L,T,R,B <- L,T,R,B rop XX
//   pixel (x,y) #RRGGBB
// Its caps are the display's unless set; its drawable area is (0, 0, width, height).

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/device.h"
#include "platform/gdi/device_context.h"

namespace gdi_support {

class RecordingDevice final : public gdi::Device {
public:
    RecordingDevice(int32_t width, int32_t height);
    void SetCaps(const gdi::DeviceCaps& caps) { m_caps = caps; }

    const std::vector<std::string>& Log() const { return m_log; }
    void Clear() { m_log.clear(); }

    gdi::DeviceCaps Caps() const override { return m_caps; }
    gdi::Region DrawableArea() override;
    void FillArea(const gdi::Region& area, const gdi::Paint& paint) override;
    void FillPolygon(std::span<const gdi::Point> points, gdi::PolyFillMode mode, const gdi::Paint& paint,
                     const gdi::Region& clip) override;
    void DrawLine(gdi::Point from, gdi::Point to, int32_t width, const gdi::Paint& paint,
                  const gdi::Region& clip) override;
    void DrawGlyphs(const gdi::GlyphRun& run, const gdi::Region& clip) override;
    void Transfer(const gdi::ImageTransfer& transfer, const gdi::Region& clip) override;
    gdi::ColorRef SetPixel(gdi::Point point, gdi::ColorRef colour) override;
    gdi::ColorRef GetPixel(gdi::Point point) override;

private:
    int32_t m_width;
    int32_t m_height;
    gdi::DeviceCaps m_caps;
    std::vector<std::string> m_log;
};

// A context over a recording device; the caller deletes it with DeleteDC.
[[nodiscard]] gdi::HDC CreateRecordingDC(const std::shared_ptr<RecordingDevice>& device);

} // namespace gdi_support
