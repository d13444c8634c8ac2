#pragma once
// CairoPageDevice: a page drawn with cairo, in printer pixels of the printable area. The device
// maps them onto the sheet of its cairo context: a pixel is unitsPerPixel of the context's units
// (72/600 on a PDF surface, whose unit is the point) and the printable area starts at the
// medium's printable offset. Fills, polygons and lines are paths; frames are images sampled
// nearest (COLORONCOLOR); text is glyphs of the screen's face with their text attached. Raster
// operations other than copies, and mirrored transfers, have no form on paper and draw nothing.
// Interface thread only.

#include <optional>

#include <cairo.h>

#include "platform/print/medium.h"
#include "platform/print/page_device.h"

namespace print {

// Points per printer pixel on a PDF page.
constexpr double kPointsPerPrinterPixel = 72.0 / kPrinterDotsPerInch;

class CairoPageDevice final : public PageDevice {
public:
    // Takes a reference on context.
    CairoPageDevice(cairo_t* context, const Medium& medium, double unitsPerPixel);
    ~CairoPageDevice() override;
    CairoPageDevice(const CairoPageDevice&) = delete;
    CairoPageDevice& operator=(const CairoPageDevice&) = delete;

    gdi::DeviceCaps Caps() const override { return PrinterCaps(m_medium); }
    gdi::Region DrawableArea() override;
    void FillArea(const gdi::Region& area, const gdi::Paint& paint) override;
    void FillPolygon(std::span<const gdi::Point> points, gdi::PolyFillMode mode, const gdi::Paint& paint,
                     const gdi::Region& clip) override;
    void DrawLine(gdi::Point from, gdi::Point to, int32_t width, const gdi::Paint& paint,
                  const gdi::Region& clip) override;
    void DrawGlyphs(const gdi::GlyphRun& run, const gdi::Region& clip) override;
    void Transfer(const gdi::ImageTransfer& transfer, const gdi::Region& clip) override;
    void TransferKeyed(const gdi::ImageTransfer& transfer, gdi::ColorRef key,
                       const gdi::Region& clip) override;
    gdi::ColorRef SetPixel(gdi::Point point, gdi::ColorRef colour) override;
    gdi::ColorRef GetPixel(gdi::Point) override { return gdi::CLR_INVALID; }

private:
    // Saves the context, puts the pixel mapping and the clip in force; false (nothing saved)
    // when the clip is empty.
    bool Begin(const gdi::Region& clip);
    void End();
    void FillRects(const gdi::Region& area, gdi::ColorRef colour);
    void DrawImage(const gdi::ImageTransfer& transfer, std::optional<gdi::ColorRef> key,
                   const gdi::Region& clip);

    cairo_t* m_context;
    Medium m_medium;
    cairo_matrix_t m_pixelMatrix;
};

} // namespace print
