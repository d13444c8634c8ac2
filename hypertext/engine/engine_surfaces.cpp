// Every call of the text engine into the surface set and the blits lives here, so the engine
// meets the graphics engine in one place.

#include "hypertext/engine/engine_surfaces.h"

#include "imaging/blits/surface_ops.h"
#include "imaging/conversion/dib_access.h"
#include "imaging/frames/stock_palette.h"
#include "imaging/kavro_error.h"
#include "imaging/surfaces/section_header.h"
#include "platform/base/display.h"
#include "platform/gdi/gdi.h"

#include <algorithm>

namespace hypertext {
namespace {

// Returns the part that two rectangles share. Edges are summed in 64 bits because left + width can
// pass the 32-bit range. For {0, 0, 100, 50} and {80, -10, 100, 30} the edges are 80, 0, 100 and
// 20, giving {80, 0, 20, 20}.
RectXYWH Intersection(const RectXYWH& a, const RectXYWH& b) {
    int64_t left = std::max(a.left, b.left);
    int64_t top = std::max(a.top, b.top);
    int64_t right = std::min(int64_t{a.left} + a.width, int64_t{b.left} + b.width);
    int64_t bottom = std::min(int64_t{a.top} + a.height, int64_t{b.top} + b.height);
    // Rectangles that only touch count as apart. The answer is then all zeros, so callers need to
    // test only the width to know that nothing is left.
    if (right <= left || bottom <= top)
        return RectXYWH{};
    return RectXYWH{static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                    static_cast<int32_t>(bottom - top)};
}

} // namespace

// The count passed is that of the fixed entries 0 to 2, so frame slots exist only after
// SetFrameSlots.
base::Result<void> EngineSurfaces::Init() {
    m_ownDrawing = false;
    m_borrowed.reset();
    m_maxFrames = 0;
    return m_set.InitSurfaceSet(kFirstFrameSurface);
}

void EngineSurfaces::Release() {
    m_set.ReleaseSurfaceSet();
    m_ownDrawing = false;
    m_borrowed.reset();
    m_maxFrames = 0;
}

// An image without a device context does not count, since the clip box that limits direct writes
// is read from that context.
bool EngineSurfaces::HasDrawingImage() const {
    const imaging::Surface* entry = m_set.Entry(kDrawingSurface);
    return imaging::HasImage(entry) && entry->dc;
}

gdi::HDC EngineSurfaces::DrawingDc() const {
    return HasDrawingImage() ? m_set.Entry(kDrawingSurface)->dc : gdi::HDC();
}

gdi::HPALETTE EngineSurfaces::DrawingPalette() const {
    return HasDrawingImage() ? m_set.Entry(kDrawingSurface)->palette : gdi::HPALETTE();
}

// Makes the engine's own section from a header that carries only size and depth. A bad size is
// refused before the old drawing surface is dropped; a later failure leaves the engine without
// one.
base::Result<void> EngineSurfaces::CreateOwnDrawingSurface(int32_t width, int32_t height,
                                                           int32_t bitsPerPixel) {
    if (width <= 0 || height <= 0 || width > imaging::kMaxDibDimension || height > imaging::kMaxDibDimension)
        return base::Failure{imaging::ErrBadParameter};
    DropDrawingSurface();
    // A depth of 0 or less means the display's. The result is 8, 16 or 24: a request for 4 becomes
    // 8, 12 becomes 24, and 32 is clamped to 24.
    int depth = std::clamp(bitsPerPixel > 0 ? bitsPerPixel : base::CurrentDisplay()->bitsPerPixel, 8, 24);
    if (depth != 8 && depth != 16)
        depth = 24;
    imaging::PackedDib model{};
    model.bmiHeader.biSize = imaging::kDibHeaderSize;
    model.bmiHeader.biWidth = width;
    model.bmiHeader.biHeight = height;
    model.bmiHeader.biPlanes = 1;
    model.bmiHeader.biBitCount = static_cast<uint16_t>(depth);
    // An 8-bit section takes the stock palette, so the colours it is filled with are near.
    imaging::GlobalPtr<imaging::RgbQuad> table;
    // The table depends on the display's depth, not on the depth asked for. On deeper displays it
    // stays null.
    if (imaging::ProbeDisplayFormat().depth <= 8) {
        base::Result<imaging::GlobalPtr<imaging::RgbQuad>> stock = imaging::StockPaletteTable();
        if (!stock)
            return base::Failure{stock.Error()};
        table = std::move(stock).Value();
    }
    if (base::Result<void> selected = m_set.SelectSurface(kDrawingSurface); !selected)
        return selected;
    if (base::Result<void> made = m_set.CreateSurfaceFromDib(&model, nullptr, table.get()); !made)
        return made;
    // Ownership is recorded only once the entry has both image and context; a section that came
    // without a context is reported as out of memory.
    m_ownDrawing = HasDrawingImage();
    return m_ownDrawing ? base::Result<void>() : base::Failure{imaging::ErrOutOfMemory};
}

// Does nothing for a borrowed view, which stays attached; DropDrawingSurface removes either kind.
void EngineSurfaces::ReleaseOwnDrawingSurface() {
    if (!m_ownDrawing)
        return;
    (void)m_set.SelectSurface(kDrawingSurface);
    m_set.FreeSurface();
    m_ownDrawing = false;
}

// The loan is remembered only after the attach succeeded, so Borrowed() is empty whenever the view
// could not be made.
void EngineSurfaces::BorrowDrawingSurface(const BackdropSurface& surface) {
    DropDrawingSurface();
    (void)m_set.SelectSurface(kDrawingSurface);
    // A loan without a context, header or rows leaves the engine without a drawing surface.
    if (!m_set.AttachSurface(surface.dc, surface.header, surface.bits, surface.palette))
        return;
    m_borrowed = surface;
}

// The first call frees an own section and clears its flag, but returns at once for a loan. The
// second free is what detaches a borrowed view.
void EngineSurfaces::DropDrawingSurface() {
    ReleaseOwnDrawingSurface();
    (void)m_set.SelectSurface(kDrawingSurface);
    m_set.FreeSurface();
    m_borrowed.reset();
}

void EngineSurfaces::SetDrawingStyle(int32_t style, base::ColorRef keyColor) {
    (void)m_set.SelectSurface(kDrawingSurface);
    m_set.SetSurfaceStyle(style);
    m_set.SetSurfaceKeyColor(keyColor);
}

// Gives the pixels that direct writes may touch: the context's clip box, moved into image
// coordinates and cut to the image. It is empty when there is no drawing surface, when the clip
// region is empty or when the box can't be read.
RectXYWH EngineSurfaces::DrawingClipBox() const {
    const imaging::Surface* entry = m_set.Entry(kDrawingSurface);
    if (!imaging::HasImage(entry) || !entry->dc)
        return RectXYWH{};
    RectXYWH image{0, 0, imaging::DibWidth(entry->header), imaging::DibHeight(entry->header)};
    gdi::Rect box;
    int32_t kind = gdi::GetClipBox(entry->dc, &box);
    if (kind == gdi::RGN_ERROR || kind == gdi::NULLREGION)
        return RectXYWH{};
    // The box is logical; the image's pixels are device pixels of its context.
    gdi::Point viewport, window;
    gdi::GetViewportOrgEx(entry->dc, &viewport);
    gdi::GetWindowOrgEx(entry->dc, &window);
    // Subtracting the window origin and adding the viewport origin turns logical into device
    // coordinates, with one unit per pixel. With window origin (0, 0) and viewport origin (10,
    // 20), a box from (5, 5) to (50, 40) becomes (15, 25) to (60, 60).
    RectXYWH clip =
        imaging::RectToXYWH(box.left - window.x + viewport.x, box.top - window.y + viewport.y,
                            box.right - window.x + viewport.x, box.bottom - window.y + viewport.y);
    return Intersection(clip, image);
}

// A rectangle wholly outside the clip box is a success with nothing drawn.
base::Result<void> EngineSurfaces::FillDrawingRect(const RectXYWH& rect, base::ColorRef colour) {
    RectXYWH inside = Intersection(rect, DrawingClipBox());
    if (inside.width <= 0)
        return {};
    return imaging::FillSurfaceRect(m_set, kDrawingSurface, inside, colour);
}

// The copy takes its start points from the origins of the two entries. Both are set for this one
// copy and put back to 0 afterwards, also when the copy fails, so that later operations start at
// the top-left again.
base::Result<void> EngineSurfaces::CopyOntoDrawing(int32_t source, int32_t sourceTop,
                                                   const RectXYWH& destination, int32_t style) {
    RectXYWH inside = Intersection(destination, DrawingClipBox());
    if (inside.width <= 0)
        return {};
    (void)m_set.SelectSurface(kDrawingSurface);
    m_set.SetSurfaceOrigin(inside.left, inside.top);
    (void)m_set.SelectSurface(source);
    // What the clip box cut off at the left and top is skipped in the source too, or the picture
    // would shift. For a destination at (10, 20), sourceTop 30 and a clipped corner at (15, 28),
    // the source starts at column 5, row 38.
    m_set.SetSurfaceOrigin(inside.left - destination.left, sourceTop + (inside.top - destination.top));
    // The source is not passed: it is the entry selected last, so its selection must come after
    // that of the drawing surface.
    base::Result<void> copied =
        imaging::CopySurface(m_set, kDrawingSurface, inside.width, inside.height, style);
    // The source is still selected here, so this resets its origin before the drawing surface's is
    // reset.
    m_set.SetSurfaceOrigin(0, 0);
    (void)m_set.SelectSurface(kDrawingSurface);
    m_set.SetSurfaceOrigin(0, 0);
    return copied;
}

base::Result<void> EngineSurfaces::CopyBackdropPicture(const RectXYWH& destination) {
    if (!HasBackdropPicture())
        return {};
    return CopyOntoDrawing(kBackdropPictureSurface, 0, destination, imaging::kStyleOpaque);
}

// kStyleOfEntry leaves the choice between keyed and opaque to the style stored with the frame,
// which LoadFrameImage and ApplyFrameStyle set.
base::Result<void> EngineSurfaces::CopyFrameSlice(int32_t frame, int32_t sourceRow, int32_t x, int32_t y,
                                                  int32_t width, int32_t height) {
    if (!HasFrameImage(frame))
        return base::Failure{imaging::ErrBadParameter};
    return CopyOntoDrawing(kFirstFrameSurface + frame, sourceRow, RectXYWH{x, y, width, height},
                           imaging::kStyleOfEntry);
}

void EngineSurfaces::PresentDrawing(gdi::HDC dc, const RectXYWH& rect) {
    imaging::BlitSurface(m_set, kDrawingSurface, dc, rect);
}

// A null frame clears the picture. A frame that fails NormalizeDib is refused before the entry is
// touched, so the current picture stays.
base::Result<void> EngineSurfaces::SetBackdropPicture(imaging::GlobalPtr<imaging::PackedDib> frame) {
    if (!frame) {
        ClearBackdropPicture();
        return {};
    }
    if (base::Result<void> valid = imaging::NormalizeDib(frame.get()); !valid)
        return valid;
    (void)m_set.SelectSurface(kBackdropPictureSurface);
    // A refused frame comes back in the answer and is freed with it.
    return m_set.AttachFrameDib(std::move(frame), gdi::HPALETTE()).AsResult();
}

void EngineSurfaces::ClearBackdropPicture() {
    (void)m_set.SelectSurface(kBackdropPictureSurface);
    m_set.FreeSurface();
}

bool EngineSurfaces::HasBackdropPicture() const {
    return imaging::HasImage(m_set.Entry(kBackdropPictureSurface));
}

// Without a picture this succeeds and does nothing.
base::Result<void> EngineSurfaces::ResizeBackdropPicture(int32_t width, int32_t height) {
    if (!HasBackdropPicture())
        return {};
    (void)m_set.SelectSurface(kBackdropPictureSurface);
    return imaging::ResizeSurface(m_set, width, height);
}

base::Result<void> EngineSurfaces::SetFrameSlots(int32_t count, int32_t style, base::ColorRef keyColor) {
    if (count < 0 || count > kMaxFrameSlots)
        return base::Failure{imaging::ErrBadParameter};
    // The slot count changes only after the set was resized, so a failure leaves the old number in
    // force. Five slots need 8 surfaces, because the first three are the engine's.
    if (base::Result<void> resized = m_set.SetSurfaceCount(kFirstFrameSurface + count); !resized)
        return resized;
    m_maxFrames = count;
    ApplyFrameStyle(style, keyColor);
    return {};
}

base::Result<void> EngineSurfaces::LoadFrameImage(int32_t frame, imaging::GlobalPtr<imaging::PackedDib> image,
                                                  int32_t style, base::ColorRef keyColor,
                                                  int32_t shrinkToWidth) {
    if (frame < 0 || frame >= m_maxFrames)
        return base::Failure{imaging::ErrIndexOutOfRange};
    if (!image)
        return base::Failure{imaging::ErrInvalidDib};
    // The checks up to here leave the slot alone, so a bad number or an invalid frame keeps the
    // image it had.
    if (base::Result<void> valid = imaging::NormalizeDib(image.get()); !valid)
        return valid;
    // The size is read now because the attach below takes the image away.
    int32_t width = imaging::DibWidth(image.get());
    int32_t height = imaging::DibHeight(image.get());
    if (base::Result<void> selected = m_set.SelectSurface(kFirstFrameSurface + frame); !selected)
        return selected;
    // A refused frame comes back in the answer and is freed with it.
    if (base::Result<void> attached = m_set.AttachFrameDib(std::move(image), gdi::HPALETTE()).AsResult();
        !attached)
        return attached;
    m_set.SetSurfaceStyle(style);
    m_set.SetSurfaceKeyColor(keyColor);
    if (shrinkToWidth > 0 && width > shrinkToWidth) {
        // The product is formed in 64 bits before the division. An 800 x 600 image narrowed to 400
        // becomes 400 x 300; one of 1000 x 4 narrowed to 100 would get height 0 and is given 1.
        int64_t shrunkHeight = int64_t{shrinkToWidth} * height / width;
        if (!imaging::ResizeSurface(m_set, shrinkToWidth,
                                    static_cast<int32_t>(std::max<int64_t>(1, shrunkHeight)))) {
            // An image that could not be narrowed is not kept at full width; the slot ends up
            // empty.
            m_set.FreeSurface();
            return base::Failure{imaging::ErrOutOfMemory};
        }
    }
    return {};
}

// The frame lookups go through this range check. Without it, frame -1 would reach entry 2, the
// drawing surface.
const imaging::Surface* EngineSurfaces::FrameEntry(int32_t frame) const {
    if (frame < 0 || frame >= m_maxFrames)
        return nullptr;
    const imaging::Surface* entry = m_set.Entry(kFirstFrameSurface + frame);
    return imaging::HasImage(entry) ? entry : nullptr;
}

bool EngineSurfaces::HasFrameImage(int32_t frame) const {
    return FrameEntry(frame) != nullptr;
}

std::optional<gdi::Size> EngineSurfaces::FrameSize(int32_t frame) const {
    const imaging::Surface* entry = FrameEntry(frame);
    if (!entry)
        return std::nullopt;
    return gdi::Size{imaging::DibWidth(entry->header), imaging::DibHeight(entry->header)};
}

// Only the images go; the slots remain and can be loaded again without SetFrameSlots.
void EngineSurfaces::FreeFrameImages() {
    for (int32_t frame = 0; frame < m_maxFrames; ++frame) {
        (void)m_set.SelectSurface(kFirstFrameSurface + frame);
        m_set.FreeSurface();
    }
}

// Slots without an image are set as well.
void EngineSurfaces::ApplyFrameStyle(int32_t style, base::ColorRef keyColor) {
    for (int32_t frame = 0; frame < m_maxFrames; ++frame) {
        (void)m_set.SelectSurface(kFirstFrameSurface + frame);
        m_set.SetSurfaceStyle(style);
        m_set.SetSurfaceKeyColor(keyColor);
    }
}

// Reads the frame's rows directly and copies every pixel with SRCCOPY, so the frame's style and
// key colour play no part here. A slot without an image draws nothing.
void EngineSurfaces::StretchFrame(int32_t frame, gdi::HDC dc, const RectXYWH& destination) {
    const imaging::Surface* entry = FrameEntry(frame);
    if (!entry)
        return;
    gdi::SetStretchBltMode(dc, gdi::COLORONCOLOR);
    gdi::StretchDIBits(dc, destination.left, destination.top, destination.width, destination.height, 0, 0,
                       imaging::DibWidth(entry->header), imaging::DibHeight(entry->header), entry->bits,
                       imaging::SectionInfo(entry->header), gdi::DIB_RGB_COLORS, gdi::SRCCOPY);
}

} // namespace hypertext
