/*
 * Draws GDI-style operations on a cairo context in printer pixels. A public call first settles
 * whether its raster operation has a form on paper, then draws between Begin and End, which put
 * the pixel mapping and clip in force and take them away again. Solid fills, opaque text
 * backgrounds, underlines and single pixels share FillRects, while both transfer calls share
 * DrawImage. Begin and End do the saving and restoring themselves, so a helper that calls them is
 * used outside another such pair.
 */
#include "platform/print/cairo_page_device.h"

#include <algorithm>
#include <cmath>

#include "platform/print/glyph_run_from_gdi.h"
#include "platform/print/page_image.h"

namespace print {
namespace {

constexpr uint8_t kPatCopy = 0xF0;
constexpr uint8_t kSrcCopy = 0xCC;
constexpr uint8_t kBlackness = 0x00;
constexpr uint8_t kWhiteness = 0xFF;

// The colour a fill leaves on paper, or none for raster operations that combine with what is
// already there (inverting, merging), which a page cannot do.
std::optional<gdi::ColorRef> FillColour(uint8_t rop, gdi::ColorRef colour) {
    switch (rop) {
    case kPatCopy:
        return colour;
    case kBlackness:
        return 0x000000;
    case kWhiteness:
        return 0xFFFFFF;
    default:
        return std::nullopt;
    }
}

void SetColour(cairo_t* context, gdi::ColorRef colour) {
    cairo_set_source_rgb(context, base::RedOf(colour) / 255.0, base::GreenOf(colour) / 255.0,
                         base::BlueOf(colour) / 255.0);
}

void AddRects(cairo_t* context, const gdi::Region& region) {
    for (const gdi::Rect& rect : region.Rects())
        cairo_rectangle(context, rect.left, rect.top, rect.Width(), rect.Height());
}

} // namespace

CairoPageDevice::CairoPageDevice(cairo_t* context, const Medium& medium, double unitsPerPixel)
    : m_context(cairo_reference(context)), m_medium(medium) {
    // cairo applies the later translation to a point first, so the printable offset is counted in
    // pixels and scaled with the rest: pixel x lands at (x + printableLeft) * unitsPerPixel.
    cairo_matrix_init_scale(&m_pixelMatrix, unitsPerPixel, unitsPerPixel);
    cairo_matrix_translate(&m_pixelMatrix, medium.printableLeft, medium.printableTop);
}

CairoPageDevice::~CairoPageDevice() {
    cairo_destroy(m_context);
}

gdi::Region CairoPageDevice::DrawableArea() {
    return gdi::Region(gdi::Rect{0, 0, m_medium.printableWidth, m_medium.printableHeight});
}

// When this returns true the caller must reach End; when it returns false the caller must not,
// since cairo_restore without a matching save puts the context in an error state.
bool CairoPageDevice::Begin(const gdi::Region& clip) {
    gdi::Region area = clip.Intersect(DrawableArea());
    if (area.IsEmpty())
        return false;
    cairo_save(m_context);
    // This replaces the context's matrix instead of multiplying into it, so a transformation the
    // caller had set does not affect the drawing.
    cairo_set_matrix(m_context, &m_pixelMatrix);
    // cairo_save does not set the current path aside, so a leftover path would otherwise become
    // part of the clip.
    cairo_new_path(m_context);
    AddRects(m_context, area);
    cairo_clip(m_context);
    return true;
}

void CairoPageDevice::End() {
    cairo_restore(m_context);
}

void CairoPageDevice::FillRects(const gdi::Region& area, gdi::ColorRef colour) {
    if (!Begin(area))
        return;
    SetColour(m_context, colour);
    AddRects(m_context, area);
    cairo_fill(m_context);
    End();
}

void CairoPageDevice::FillArea(const gdi::Region& area, const gdi::Paint& paint) {
    if (std::optional<gdi::ColorRef> colour = FillColour(paint.rop, paint.colour))
        FillRects(area, *colour);
}

void CairoPageDevice::FillPolygon(std::span<const gdi::Point> points, gdi::PolyFillMode mode,
                                  const gdi::Paint& paint, const gdi::Region& clip) {
    std::optional<gdi::ColorRef> colour = FillColour(paint.rop, paint.colour);
    // Begin stands last in the test because it saves the context: an early return on the other
    // conditions then leaves nothing to restore.
    if (points.size() < 3 || !colour || !Begin(clip))
        return;
    SetColour(m_context, *colour);
    cairo_move_to(m_context, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(m_context, points[i].x, points[i].y);
    cairo_close_path(m_context);
    cairo_set_fill_rule(m_context, mode == gdi::WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(m_context);
    End();
}

void CairoPageDevice::DrawLine(gdi::Point from, gdi::Point to, int32_t width, const gdi::Paint& paint,
                               const gdi::Region& clip) {
    std::optional<gdi::ColorRef> colour = FillColour(paint.rop, paint.colour);
    // Equal end points would give a length of zero and a division by zero below.
    if (from == to || !colour || !Begin(clip))
        return;
    // The raster line covers the pixels from the first point up to, not including, the last; as
    // a path that is a stroke through the pixels' centres, moved back by half a pixel along the
    // line, with flat ends. (Wide raster lines lean half a pixel where this one is centred: a
    // twelve-hundredth of an inch on paper.)
    double dx = static_cast<double>(to.x) - from.x;
    double dy = static_cast<double>(to.y) - from.y;
    double length = std::hypot(dx, dy);
    // From (10, 5) to (20, 5) the stroke starts at x = 10 + 0.5 - 0.5 = 10 and runs along y = 5.5
    // to x = 20. At width 1 it covers pixels 10 to 19 of row 5, leaving out the last point.
    double startX = from.x + 0.5 - 0.5 * dx / length;
    double startY = from.y + 0.5 - 0.5 * dy / length;
    SetColour(m_context, *colour);
    // Widths of zero or less are drawn one pixel wide.
    cairo_set_line_width(m_context, std::max(1, width));
    cairo_set_line_cap(m_context, CAIRO_LINE_CAP_BUTT);
    cairo_move_to(m_context, startX, startY);
    cairo_line_to(m_context, startX + dx, startY + dy);
    cairo_stroke(m_context);
    End();
}

void CairoPageDevice::DrawGlyphs(const gdi::GlyphRun& run, const gdi::Region& clip) {
    // The background goes down before the glyphs so that it lies under them, and it is filled even
    // when the run has no font.
    if (run.opaque)
        FillRects(clip.Intersect(run.opaqueBox), run.backColour);
    if (!run.font || !Begin(clip))
        return;
    DrawPageGlyphRun(m_context, PageGlyphRunOf(run));
    End();
    // The sum is kept in 64 bits so that a long run of advances cannot overflow; the right edge is
    // cut to the 32-bit range below.
    int64_t total = 0;
    for (int32_t advance : run.advances)
        total += advance;
    if ((!run.underline && !run.strikeOut) || total <= 0)
        return;
    // Underline and strike-out are bars as on the screen, over the run's advances.
    gdi::DecorationMetrics lines = run.font->Decorations();
    int32_t right = static_cast<int32_t>(std::min<int64_t>(run.origin.x + total, INT32_MAX));
    if (run.underline) {
        int32_t top = run.origin.y + lines.underlineOffset;
        FillRects(clip.Intersect(gdi::Rect{run.origin.x, top, right, top + lines.underlineThickness}),
                  run.textColour);
    }
    if (run.strikeOut) {
        // The strike-out offset is measured upwards from the origin, the underline offset
        // downwards, hence the opposite signs.
        int32_t top = run.origin.y - lines.strikeOutOffset;
        FillRects(clip.Intersect(gdi::Rect{run.origin.x, top, right, top + lines.strikeOutThickness}),
                  run.textColour);
    }
}

void CairoPageDevice::Transfer(const gdi::ImageTransfer& transfer, const gdi::Region& clip) {
    if (transfer.pixels) {
        // With source pixels only a plain copy is drawn; without them the transfer is a fill of
        // the destination with the brush colour, black or white.
        if (transfer.rop == kSrcCopy)
            DrawImage(transfer, std::nullopt, clip);
        return;
    }
    if (std::optional<gdi::ColorRef> colour = FillColour(transfer.rop, transfer.brushColour))
        FillRects(clip.Intersect(transfer.destination), *colour);
}

void CairoPageDevice::TransferKeyed(const gdi::ImageTransfer& transfer, gdi::ColorRef key,
                                    const gdi::Region& clip) {
    if (transfer.pixels && transfer.rop == kSrcCopy)
        DrawImage(transfer, key, clip);
}

void CairoPageDevice::DrawImage(const gdi::ImageTransfer& transfer, std::optional<gdi::ColorRef> key,
                                const gdi::Region& clip) {
    const gdi::Rect& to = transfer.destination;
    const gdi::Rect& from = transfer.source;
    const gdi::Surface& pixels = *transfer.pixels;
    if (!pixels.Valid() || to.IsEmpty() || from.IsEmpty())
        return;
    // Only the part of the source that lies on the surface is drawn, where the whole mapping
    // puts it.
    gdi::Rect block{std::max(from.left, 0), std::max(from.top, 0), std::min(from.right, pixels.width),
                    std::min(from.bottom, pixels.height)};
    if (block.IsEmpty())
        return;
    CairoSurfacePtr image = ImageOfSurface(pixels, block, key);
    if (!image || !Begin(clip))
        return;
    // The scale comes from the full rectangles, not from the trimmed block, so trimming does not
    // stretch the image.
    double scaleX = static_cast<double>(to.Width()) / from.Width();
    double scaleY = static_cast<double>(to.Height()) / from.Height();
    // With a source from -10 to 90 and a destination from 0 to 200, the scale is 2 and the block
    // starts at 0, so it is placed at 0 + (0 + 10) * 2 = 20. The translation comes before the
    // scaling because it is in page pixels.
    cairo_translate(m_context, to.left + (static_cast<double>(block.left) - from.left) * scaleX,
                    to.top + (static_cast<double>(block.top) - from.top) * scaleY);
    cairo_scale(m_context, scaleX, scaleY);
    // cairo fixes a source to the matrix in force when it is set, so this must follow the
    // translation and scaling. The filter belongs to that source and is set after it.
    cairo_set_source_surface(m_context, image.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_context), CAIRO_FILTER_NEAREST);
    cairo_rectangle(m_context, 0, 0, block.Width(), block.Height());
    cairo_fill(m_context);
    End();
}

gdi::ColorRef CairoPageDevice::SetPixel(gdi::Point point, gdi::ColorRef colour) {
    if (point.x < 0 || point.y < 0 || point.x >= m_medium.printableWidth ||
        point.y >= m_medium.printableHeight)
        return gdi::CLR_INVALID;
    // The top byte is dropped from both the colour drawn and the colour returned; a point outside
    // the printable area has already answered CLR_INVALID.
    FillRects(gdi::Region(gdi::Rect{point.x, point.y, point.x + 1, point.y + 1}), colour & 0x00FFFFFF);
    return colour & 0x00FFFFFF;
}

} // namespace print
