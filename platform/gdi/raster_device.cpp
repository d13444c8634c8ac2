/*
 * Turns shapes, text and image transfers into pixel spans on whatever surface a device currently
 * has. Polygons and lines are first rasterised into a region and handed to FillArea, while glyphs
 * and images are clipped here and sent to the span functions. The raster methods fetch the surface
 * anew on each call and build their encoders from it, so a change of bitmap or colour table takes
 * effect at the next call. A window device runs the same drawing code and then reports the touched
 * rectangle to its source, with a depth counter that silences nested fills.
 */
#include "platform/gdi/devices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include <pixman.h>

#include "platform/gdi/pixel_kernels.h"

namespace gdi {
namespace {

// Rectangles that don't meet give a result with right <= left or bottom <= top, so callers test
// for emptiness or rely on loops that then don't run.
Rect Intersect(const Rect& a, const Rect& b) {
    return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// For a denominator of 2, 5 gives 3 and -5 gives -3. The symmetry makes lines drawn in opposite
// directions from one point mirror each other.
int64_t RoundDivide(int64_t numerator, int64_t denominator) {
    // Rounds half away from zero; denominator > 0.
    return numerator >= 0 ? (numerator + denominator / 2) / denominator
                          : -((-numerator + denominator / 2) / denominator);
}

// pixman names channels from the high bits of the pixel value down, so blue stored in the lowest
// byte matches the r8g8b8 names.
pixman_format_code_t PixmanFormat(PixelFormat format) {
    switch (format) {
    case PixelFormat::Rgb555:
        return PIXMAN_x1r5g5b5;
    case PixelFormat::Rgb565:
        return PIXMAN_r5g6b5;
    case PixelFormat::Bgr24:
        return PIXMAN_r8g8b8;
    case PixelFormat::Bgrx32:
        return PIXMAN_x8r8g8b8;
    case PixelFormat::Index8:
        break;
    }
    // Only a filler for Index8, which PixmanCanConvert keeps away from this path.
    return PIXMAN_a8;
}

bool PixmanCanConvert(const Surface& a, const Surface& b) {
    auto fits = [](const Surface& s) {
        // pixman works on 32-bit words and takes the stride as an int, so both the address and the
        // stride must be multiples of 4. Equal formats are excluded because CopyBlock serves them,
        // and row orders must match because the images are addressed by memory rows.
        return s.format != PixelFormat::Index8 && (reinterpret_cast<uintptr_t>(s.bits) & 3) == 0 &&
               (s.stride & 3) == 0 && s.stride <= INT32_MAX;
    };
    return fits(a) && fits(b) && a.bottomUp == b.bottomUp && a.format != b.format;
}

// Converts a block between two deep formats of the same row order through pixman.
void PixmanConvert(const Surface& destination, const Surface& source, const Rect& block, int32_t sourceX,
                   int32_t sourceY) {
    // The images only wrap the surfaces' existing bits. Releasing them below leaves the pixels
    // alone, and if either can't be created nothing is drawn.
    pixman_image_t* from =
        pixman_image_create_bits(PixmanFormat(source.format), source.width, source.height,
                                 reinterpret_cast<uint32_t*>(source.bits), static_cast<int>(source.stride));
    pixman_image_t* to = pixman_image_create_bits(
        PixmanFormat(destination.format), destination.width, destination.height,
        reinterpret_cast<uint32_t*>(destination.bits), static_cast<int>(destination.stride));
    if (from && to) {
        int32_t height = block.Height();
        // Both images are addressed by memory rows; the block's rows keep their order in both.
        int32_t memorySourceY = source.bottomUp ? source.height - sourceY - height : sourceY;
        int32_t memoryDestinationY =
            destination.bottomUp ? destination.height - block.top - height : block.top;
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, sourceX, memorySourceY, 0, 0, block.left,
                                 memoryDestinationY, block.Width(), height);
    }
    if (from)
        pixman_image_unref(from);
    if (to)
        pixman_image_unref(to);
}

} // namespace

// ---- Device: shapes rasterised into areas ----

void Device::FillPolygon(std::span<const Point> points, PolyFillMode mode, const Paint& paint,
                         const Region& clip) {
    // Scan conversion: for each row, finds where the edges cross the line through the pixel
    // centres, sorts the crossings and fills between those the fill mode counts as inside.
    if (points.size() < 2 || clip.IsEmpty())
        return;
    int64_t minY = INT64_MAX, maxY = INT64_MIN;
    for (const Point& p : points) {
        minY = std::min<int64_t>(minY, p.y);
        maxY = std::max<int64_t>(maxY, p.y);
    }
    Rect bounds = clip.Bounds();
    // Limiting the rows to the clip's bounds keeps tall polygons from costing more than their
    // visible rows.
    int64_t firstRow = std::max<int64_t>(minY, bounds.top);
    int64_t lastRow = std::min<int64_t>(maxY, bounds.bottom); // exclusive
    std::vector<Rect> spans;
    struct Crossing {
        double x;
        int direction;
    };
    std::vector<Crossing> crossings;
    for (int64_t row = firstRow; row < lastRow; ++row) {
        // Vertices lie on whole coordinates, so the line at row + 0.5 never passes through one,
        // and an edge is either crossed or missed without doubt.
        double centre = static_cast<double>(row) + 0.5;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            // The modulo joins the last point to the first, so the outline need not be closed by
            // the caller.
            const Point& b = points[(i + 1) % points.size()];
            // A horizontal edge can't cross the centre line and would divide by zero in the
            // formula below.
            if (a.y == b.y)
                continue;
            bool down = a.y < b.y;
            double top = down ? a.y : b.y;
            double bottom = down ? b.y : a.y;
            if (centre < top || centre >= bottom)
                continue;
            double x =
                a.x + (centre - a.y) * (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
            crossings.push_back({x, down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int winding = 0;
        for (size_t i = 0; i < crossings.size(); ++i) {
            bool inside;
            // For two nested squares drawn in the same direction the winding runs 1, 2, 1, 0, so
            // all three gaps are filled. The alternate mode fills the first and third gap and
            // leaves the middle as a hole.
            if (mode == WINDING) {
                winding += crossings[i].direction;
                inside = winding != 0;
            } else {
                inside = (i % 2) == 0;
            }
            if (!inside || i + 1 >= crossings.size())
                continue;
            // Pixels whose centres lie in [left crossing, right crossing).
            double left = std::ceil(crossings[i].x - 0.5);
            double right = std::ceil(crossings[i + 1].x - 0.5);
            // Clamping while the values are still doubles keeps the casts to int32_t below in
            // range.
            left = std::max(left, static_cast<double>(bounds.left));
            right = std::min(right, static_cast<double>(bounds.right));
            if (right > left)
                spans.push_back(Rect{static_cast<int32_t>(left), static_cast<int32_t>(row),
                                     static_cast<int32_t>(right), static_cast<int32_t>(row + 1)});
        }
    }
    // The whole shape is filled in one call, so a window device reports a polygon once instead of
    // once per span.
    FillArea(Region::FromRects(spans).Intersect(clip), paint);
}

void Device::DrawLine(Point from, Point to, int32_t width, const Paint& paint, const Region& clip) {
    // Equal end points also have to leave here because steps would be 0 and RoundDivide would
    // divide by it.
    if (clip.IsEmpty() || from == to)
        return;
    width = std::max(1, width);
    int64_t dx = int64_t{to.x} - from.x;
    int64_t dy = int64_t{to.y} - from.y;
    // One dot is placed per step along the longer axis. From (0,0) to (4,2) there are four steps,
    // giving (0,0), (1,1), (2,1) and (3,2).
    int64_t steps = std::max(std::llabs(dx), std::llabs(dy));
    Rect bounds = clip.Bounds();
    // An even width puts its extra pixel to the right and below: width 4 gives 1 before and 2
    // after, covering x - 1 to x + 2.
    int32_t before = (width - 1) / 2;
    int32_t after = width / 2;
    // Only the steps whose pixel can meet the clip are walked, so a line of any length costs
    // what its visible part costs.
    bool alongX = std::llabs(dx) >= std::llabs(dy);
    int64_t start = alongX ? from.x : from.y;
    int64_t delta = alongX ? dx : dy;
    // The limits are widened by the pen's reach, so a step outside the clip is kept when its dot
    // may still touch it.
    int64_t low = (alongX ? bounds.left : bounds.top) - after - 1;
    int64_t high = (alongX ? bounds.right : bounds.bottom) + before + 1;
    int64_t first = 0, last = steps; // exclusive: the last point is not drawn
    // Along the longer axis step k lies exactly k pixels from the start, so the limits turn
    // directly into step numbers. A one-pixel line from x = -1000 to 1000 with a clip of 0 to 100
    // walks steps 999 to 1100 instead of 2000.
    if (delta > 0) {
        first = std::max<int64_t>(first, low - start);
        last = std::min<int64_t>(last, high - start);
    } else {
        first = std::max<int64_t>(first, start - high);
        last = std::min<int64_t>(last, start - low);
    }
    std::vector<Rect> dots;
    for (int64_t k = first; k < last; ++k) {
        int64_t x = from.x + RoundDivide(k * dx, steps);
        int64_t y = from.y + RoundDivide(k * dy, steps);
        // The step range only bounds the longer axis; this test drops dots that miss the clip on
        // the other one and keeps the casts near the clip's range.
        if (x < bounds.left - after - 1 || x > bounds.right + before || y < bounds.top - after - 1 ||
            y > bounds.bottom + before)
            continue;
        dots.push_back(Rect{static_cast<int32_t>(x - before), static_cast<int32_t>(y - before),
                            static_cast<int32_t>(x + after + 1), static_cast<int32_t>(y + after + 1)});
    }
    FillArea(Region::FromRects(dots).Intersect(clip), paint);
}

// ---- RasterDevice ----

DeviceCaps RasterDevice::Caps() const {
    return DeviceCaps::FromDisplay();
}

Region RasterDevice::VisibleRegion() {
    const Surface& surface = CurrentSurface();
    return Region(Rect{0, 0, surface.width, surface.height});
}

Region RasterDevice::DrawableArea() {
    const Surface& surface = CurrentSurface();
    if (!surface.Valid())
        return Region();
    // A derived device may report a visible region of its own, which need not fit the surface, so
    // it is cut to the pixels that exist.
    return VisibleRegion().Intersect(Rect{0, 0, surface.width, surface.height});
}

const Surface* RasterDevice::Pixels() {
    const Surface& surface = CurrentSurface();
    // The pointer refers to the device's current surface and is not a copy.
    return surface.Valid() ? &surface : nullptr;
}

void RasterDevice::FillArea(const Region& area, const Paint& paint) {
    const Surface& surface = CurrentSurface();
    if (!surface.Valid())
        return;
    PixelEncoder encoder(surface.format, surface.colourTable);
    SpanTransfer transfer;
    transfer.destination = &surface;
    transfer.rop = paint.rop;
    // The colour is encoded once for the whole area. The transfer has no source, so an operation
    // that asks for one sees zeros.
    transfer.pattern = encoder.Encode(paint.colour);
    Rect whole{0, 0, surface.width, surface.height};
    for (const Rect& rect : area.Rects()) {
        Rect block = Intersect(rect, whole);
        for (int32_t y = block.top; y < block.bottom; ++y) {
            // The intersection can have rows but no width, and the row loop alone would not notice
            // that.
            if (block.IsEmpty())
                break;
            if (paint.rop == 0xF0)
                FillSpan(surface, block.left, y, block.Width(), transfer.pattern);
            else
                TransferSpan(transfer, block.left, y, block.Width(), 0, 0, nullptr);
        }
    }
}

void RasterDevice::DrawGlyphs(const GlyphRun& run, const Region& clip) {
    const Surface& surface = CurrentSurface();
    if (!surface.Valid() || !run.font)
        return;
    Region area = clip.Intersect(Rect{0, 0, surface.width, surface.height});
    // The background goes first so that glyphs blend over it, and the underline and strike-out are
    // drawn last, on top of both.
    if (run.opaque)
        FillArea(area.Intersect(run.opaqueBox), Paint{run.backColour, 0xF0});
    std::vector<Rect> clipRects = area.Rects();
    PixelEncoder encoder(surface.format, surface.colourTable);
    uint32_t solid = encoder.Encode(run.textColour);
    int64_t penX = run.origin.x;
    for (size_t i = 0; i < run.bytes.size(); ++i) {
        uint8_t code = static_cast<uint8_t>(run.bytes[i]);
        int32_t advance = i < run.advances.size() ? run.advances[i] : 0;
        // Codes below 0x20 draw nothing but still advance the pen. The limits on penX leave room
        // for the glyph's offsets before the casts to 32 bits.
        if (code >= 0x20 && penX > INT32_MIN / 2 && penX < INT32_MAX / 2) {
            const GlyphImage& glyph = run.font->Glyph(code);
            // The origin is on the baseline: glyph.top counts upwards from it to the image's first
            // row.
            Rect box{static_cast<int32_t>(penX + glyph.left), run.origin.y - glyph.top,
                     static_cast<int32_t>(penX + glyph.left + glyph.width),
                     run.origin.y - glyph.top + glyph.height};
            for (const Rect& clipRect : clipRects) {
                Rect part = Intersect(box, clipRect);
                if (part.IsEmpty())
                    continue;
                for (int32_t y = part.top; y < part.bottom; ++y) {
                    // Coverage is stored row by row, glyph.width bytes each. For a glyph 8 wide, a
                    // part starting 2 rows down and 3 columns in begins at 2 * 8 + 3 = 19.
                    const uint8_t* coverage = glyph.coverage.data() +
                                              static_cast<int64_t>(y - box.top) * glyph.width +
                                              (part.left - box.left);
                    BlendSpan(surface, part.left, y, part.Width(), coverage, run.textColour, solid);
                }
            }
        }
        penX += advance;
    }
    int64_t total = penX - run.origin.x;
    // Lines span the sum of the advances, including codes that drew no glyph, and are left out
    // when the pen did not move to the right.
    if ((run.underline || run.strikeOut) && total > 0) {
        DecorationMetrics lines = run.font->Decorations();
        int32_t right = static_cast<int32_t>(std::min<int64_t>(penX, INT32_MAX));
        if (run.underline) {
            int32_t top = run.origin.y + lines.underlineOffset;
            FillArea(area.Intersect(Rect{run.origin.x, top, right, top + lines.underlineThickness}),
                     Paint{run.textColour, 0xF0});
        }
        if (run.strikeOut) {
            int32_t top = run.origin.y - lines.strikeOutOffset;
            FillArea(area.Intersect(Rect{run.origin.x, top, right, top + lines.strikeOutThickness}),
                     Paint{run.textColour, 0xF0});
        }
    }
}

void RasterDevice::Transfer(const ImageTransfer& transfer, const Region& clip) {
    const Surface& surface = CurrentSurface();
    if (!surface.Valid())
        return;
    const Rect& to = transfer.destination;
    const Rect& from = transfer.source;
    const Surface* source = transfer.pixels;
    bool useSource = RopUsesSource(transfer.rop);
    // A missing or empty source only matters to operations that read one; the others go on without
    // it.
    if (to.IsEmpty() || (useSource && (!source || !source->Valid() || from.IsEmpty())))
        return;
    PixelEncoder encoder(surface.format, surface.colourTable);
    // The converter needs some source surface to be built, so the destination is passed for
    // operations that never use it.
    SourceConverter converter(useSource ? *source : surface, surface);
    SpanTransfer span;
    span.destination = &surface;
    span.source = useSource ? source : nullptr;
    span.converter = &converter;
    span.rop = transfer.rop;
    span.pattern = encoder.Encode(transfer.brushColour);

    Region area = clip.Intersect(Rect{0, 0, surface.width, surface.height}).Intersect(to);
    if (!useSource) {
        for (const Rect& block : area.Rects())
            for (int32_t y = block.top; y < block.bottom; ++y)
                TransferSpan(span, block.left, y, block.Width(), 0, 0, nullptr);
        return;
    }

    bool scaled = from.Width() != to.Width() || from.Height() != to.Height();
    if (!scaled) {
        // The destination pixels whose source lies inside the source surface.
        // The shift between source and destination may be far larger than either surface.
        int64_t shiftX = int64_t{from.left} - to.left;
        int64_t shiftY = int64_t{from.top} - to.top;
        // Destination pixels whose source falls outside are left untouched. With from.left -5 and
        // to.left 10 the shift is -15, so source column 0 lands on 15 and columns 10 to 14 keep
        // their old pixels.
        Rect sourceArea = Intersect(from, Rect{0, 0, source->width, source->height});
        if (sourceArea.IsEmpty())
            return;
        // Saturates instead of wrapping, so a far shift gives a rectangle at the edge of the range
        // that the intersection with the area then cuts down.
        auto place = [](int64_t value) {
            return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
        };
        Rect reachable{place(sourceArea.left - shiftX), place(sourceArea.top - shiftY),
                       place(sourceArea.right - shiftX), place(sourceArea.bottom - shiftY)};
        // pixman converts the deep pairs that have no loop of our own (the benchmark shows our
        // 24-to-16-bit packing well ahead of pixman's general path).
        bool pixman = transfer.rop == 0xCC && PixmanCanConvert(surface, *source) && !converter.HasDeepLoop();
        // Equal formats alone are not enough: two Index8 surfaces with different colour tables
        // need their indexes translated.
        bool plainCopy = transfer.rop == 0xCC && source->format == surface.format && converter.Identity();
        for (const Rect& rect : area.Intersect(reachable).Rects()) {
            if (plainCopy) {
                CopyBlock(surface, *source, rect, static_cast<int32_t>(rect.left + shiftX),
                          static_cast<int32_t>(rect.top + shiftY));
                continue;
            }
            if (pixman) {
                PixmanConvert(surface, *source, rect, static_cast<int32_t>(rect.left + shiftX),
                              static_cast<int32_t>(rect.top + shiftY));
                continue;
            }
            for (int32_t y = rect.top; y < rect.bottom; ++y)
                TransferSpan(span, rect.left, y, rect.Width(), static_cast<int32_t>(rect.left + shiftX),
                             static_cast<int32_t>(y + shiftY), nullptr);
        }
        return;
    }

    // COLORONCOLOR: each destination pixel takes the source pixel under its centre.
    auto sourceOf = [](int64_t offset, int64_t fromStart, int64_t fromSize, int64_t toSize) {
        // The offset is doubled and 1 added to aim at the pixel's centre in whole numbers.
        // Stretching 4 pixels to 8 maps offsets 0 to 3 to 0, 0, 1, 1; shrinking 8 to 4 picks 1, 3,
        // 5, 7.
        return fromStart + ((2 * offset + 1) * fromSize) / (2 * toSize);
    };
    for (const Rect& rect : area.Rects()) {
        // The column map is computed once per clip rectangle and shared by all its rows.
        std::vector<int32_t> columns;
        columns.reserve(static_cast<size_t>(rect.Width()));
        int32_t firstColumn = rect.left;
        bool started = false;
        for (int32_t x = rect.left; x < rect.right; ++x) {
            int64_t sx = sourceOf(x - to.left, from.left, from.Width(), to.Width());
            if (sx < 0 || sx >= source->width) {
                // Source columns never decrease as x grows, so those inside the source form one
                // unbroken run. Leading misses move firstColumn on, and the first miss after the
                // run ends it.
                if (started)
                    break;
                firstColumn = x + 1;
                continue;
            }
            started = true;
            columns.push_back(static_cast<int32_t>(sx));
        }
        if (columns.empty())
            continue;
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            int64_t sy = sourceOf(y - to.top, from.top, from.Height(), to.Height());
            // Rows whose source lies outside are skipped, leaving the destination as it was.
            if (sy < 0 || sy >= source->height)
                continue;
            // The source x is 0 because the map already holds absolute columns.
            TransferSpan(span, firstColumn, y, static_cast<int32_t>(columns.size()), 0,
                         static_cast<int32_t>(sy), columns.data());
        }
    }
}

ColorRef RasterDevice::SetPixel(Point point, ColorRef colour) {
    const Surface& surface = CurrentSurface();
    if (!surface.Valid() || point.x < 0 || point.y < 0 || point.x >= surface.width ||
        point.y >= surface.height)
        return CLR_INVALID;
    PixelEncoder encoder(surface.format, surface.colourTable);
    uint32_t pixel = encoder.Encode(colour);
    WritePixel(surface, point.x, point.y, pixel);
    // Returns the colour the surface can hold, which may differ from the one asked for: red 100
    // narrows to 12 in five bits and widens back to 99.
    return PixelColour(surface, pixel);
}

ColorRef RasterDevice::GetPixel(Point point) {
    const Surface& surface = CurrentSurface();
    // Points outside the surface are refused before any address is computed from them.
    if (!surface.Valid() || point.x < 0 || point.y < 0 || point.x >= surface.width ||
        point.y >= surface.height)
        return CLR_INVALID;
    return PixelColour(surface, ReadPixel(surface, point.x, point.y));
}

// ---- Memory and window devices ----

MemoryDevice::MemoryDevice() = default;

const Surface& MemoryDevice::CurrentSurface() {
    // Without a bitmap the device's own empty surface is returned, so callers still get a
    // reference they can test with Valid().
    return m_bitmap ? m_bitmap->surface : m_empty;
}

Region WindowDevice::VisibleRegion() {
    return m_source->VisibleRegion();
}

void WindowDevice::ReportChanged(const Rect& area) {
    const Surface& surface = CurrentSurface();
    // Reports are cut to the surface, and an empty or inverted rectangle passed in by a caller is
    // dropped here.
    Rect touched = Intersect(area, Rect{0, 0, surface.width, surface.height});
    if (surface.Valid() && !touched.IsEmpty())
        m_source->Changed(touched);
}

void WindowDevice::FillArea(const Region& area, const Paint& paint) {
    RasterDevice::FillArea(area, paint);
    // The depth is above zero while DrawGlyphs or Transfer is running; their inner fills stay
    // silent because the outer call reports the full box itself.
    if (m_reportingDepth == 0 && !area.IsEmpty())
        ReportChanged(area.Bounds());
}

void WindowDevice::DrawGlyphs(const GlyphRun& run, const Region& clip) {
    // The base method calls FillArea for the background and the lines, which lands in this class's
    // version, so the counter must be raised around it and lowered before reporting.
    ++m_reportingDepth;
    RasterDevice::DrawGlyphs(run, clip);
    --m_reportingDepth;
    if (!run.font || clip.IsEmpty())
        return;
    // The run's box: its advances, the font's ascent and descent, and a character's width of
    // slack either side for glyphs that reach past their advance.
    const TextMetric& metrics = run.font->Metrics();
    int64_t width = 0;
    for (int32_t advance : run.advances)
        width += advance;
    int64_t slack = std::max<int64_t>(metrics.tmMaxCharWidth, 1);
    auto place = [](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    };
    Rect box{place(run.origin.x - slack), place(int64_t{run.origin.y} - metrics.tmAscent - 1),
             place(run.origin.x + width + slack), place(int64_t{run.origin.y} + metrics.tmDescent + 1)};
    // The background box may reach beyond the text, so the report grows to cover both.
    if (run.opaque && !run.opaqueBox.IsEmpty())
        box = Rect{std::min(box.left, run.opaqueBox.left), std::min(box.top, run.opaqueBox.top),
                   std::max(box.right, run.opaqueBox.right), std::max(box.bottom, run.opaqueBox.bottom)};
    ReportChanged(Intersect(box, clip.Bounds()));
}

void WindowDevice::Transfer(const ImageTransfer& transfer, const Region& clip) {
    ++m_reportingDepth;
    RasterDevice::Transfer(transfer, clip);
    --m_reportingDepth;
    // Reports the clipped destination box even if parts of it received no pixels.
    if (!clip.IsEmpty())
        ReportChanged(Intersect(transfer.destination, clip.Bounds()));
}

ColorRef WindowDevice::SetPixel(Point point, ColorRef colour) {
    ColorRef set = RasterDevice::SetPixel(point, colour);
    // CLR_INVALID means nothing was written, so nothing is reported.
    if (set != CLR_INVALID && point.x < INT32_MAX && point.y < INT32_MAX)
        ReportChanged(Rect{point.x, point.y, point.x + 1, point.y + 1});
    return set;
}

std::shared_ptr<BitmapObject> MakeSectionObject(const BitmapInfoHeader& header, const uint32_t* masks,
                                                std::span<const ColorRef, 256> table) {
    std::optional<DibLayout> layout = DescribeDib(header, masks);
    // Only bottom-up layouts are accepted; a refused header, a top-down one or a failed pixel
    // allocation all give null.
    if (!layout || !layout->bottomUp)
        return nullptr;
    auto bitmap = std::make_shared<BitmapObject>();
    bitmap->header = header;
    bitmap->layout = *layout;
    // When given, masks must point to three values.
    if (masks)
        std::copy(masks, masks + 3, bitmap->masks.begin());
    else if (layout->format == PixelFormat::Rgb555)
        bitmap->masks = {kMask555[0], kMask555[1], kMask555[2]};
    try {
        // Storage is counted in 32-bit words, rounded up, so 10 bytes take 3 words. The word type
        // also gives the alignment PixmanCanConvert asks for, and the pixels start as zero.
        bitmap->storage.assign(static_cast<size_t>((layout->imageBytes + 3) / 4), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    Surface& surface = bitmap->surface;
    // The surface points into the object's own storage, so the vector must not be resized while
    // the surface is in use.
    surface.bits = reinterpret_cast<uint8_t*>(bitmap->storage.data());
    surface.width = layout->width;
    surface.height = layout->height;
    surface.stride = layout->stride;
    surface.bottomUp = true;
    surface.format = layout->format;
    std::copy(table.begin(), table.end(), surface.colourTable.begin());
    return bitmap;
}

} // namespace gdi
