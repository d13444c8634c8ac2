#pragma once
// EngineSurfaces: the surface set of a text engine and every operation the engine does on it.
// Entry 0 is unused; entry 1 holds the control's backdrop picture; entry 2 is the drawing
// surface, either the engine's own off-screen section or a borrowed view of a backdrop's
// composite; entry n + 3 holds inserted frame n. Writes that go into an image's bits without its
// device context are cut to that context's clip box first, so a paint the backdrop clipped to
// one rectangle never reaches the pixels of other controls.
//
// Interface thread only.

#include "imaging/blits/rect_xywh.h"
#include "imaging/frames/global_ptr.h"
#include "imaging/frames/packed_dib.h"
#include "imaging/surfaces/surface_set.h"
#include "platform/base/result.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>
#include <optional>

namespace hypertext {

using imaging::RectXYWH;

// The surface a backdrop lends the engine: its composite's context, palette, header, rows and
// bitmap. Two loans are the same surface only when all five agree.
struct BackdropSurface {
    gdi::HDC dc;
    gdi::HPALETTE palette;
    imaging::PackedDib* header = nullptr;
    uint8_t* bits = nullptr;
    gdi::HBITMAP bitmap;
    friend bool operator==(const BackdropSurface&, const BackdropSurface&) = default;
};

constexpr int32_t kBackdropPictureSurface = 1;
constexpr int32_t kDrawingSurface = 2;
constexpr int32_t kFirstFrameSurface = 3;
// The most frame slots a surface set holds beside the three engine surfaces.
constexpr int32_t kMaxFrameSlots = imaging::kMaxSurfaceCount - kFirstFrameSurface;

class EngineSurfaces {
public:
    // Three empty surfaces and no frame slots. 1000 when no memory.
    [[nodiscard]] base::Result<void> Init();
    // Every surface and frame image released.
    void Release();

    // The drawing surface.
    bool HasDrawingImage() const;
    gdi::HDC DrawingDc() const;
    gdi::HPALETTE DrawingPalette() const;
    bool DrawingIsOwn() const { return m_ownDrawing; }
    const std::optional<BackdropSurface>& Borrowed() const { return m_borrowed; }
    // An own section of this size at the display's depth (8 bits take the stock palette);
    // bitsPerPixel shapes the frame the section is made from. 1000, 1006 or 1017 on failure.
    [[nodiscard]] base::Result<void> CreateOwnDrawingSurface(int32_t width, int32_t height,
                                                             int32_t bitsPerPixel);
    void ReleaseOwnDrawingSurface();
    // The drawing surface becomes a view of the backdrop's surface; an own one is released.
    void BorrowDrawingSurface(const BackdropSurface& surface);
    // No drawing surface any more.
    void DropDrawingSurface();
    void SetDrawingStyle(int32_t style, base::ColorRef keyColor);

    // Fills a rectangle of the drawing surface.
    [[nodiscard]] base::Result<void> FillDrawingRect(const RectXYWH& rect, base::ColorRef colour);
    // Copies the backdrop picture from its top-left onto the drawing surface at the rectangle.
    [[nodiscard]] base::Result<void> CopyBackdropPicture(const RectXYWH& destination);
    // Copies width x height of frame n from row sourceRow onto the drawing surface at (x, y),
    // keyed or opaque as the frame's style says.
    [[nodiscard]] base::Result<void> CopyFrameSlice(int32_t frame, int32_t sourceRow, int32_t x, int32_t y,
                                                    int32_t width, int32_t height);
    // Draws the drawing surface from its top-left into a context at the rectangle.
    void PresentDrawing(gdi::HDC dc, const RectXYWH& rect);

    // The backdrop picture (entry 1); the set owns a frame it was given.
    [[nodiscard]] base::Result<void> SetBackdropPicture(imaging::GlobalPtr<imaging::PackedDib> frame);
    void ClearBackdropPicture();
    bool HasBackdropPicture() const;
    [[nodiscard]] base::Result<void> ResizeBackdropPicture(int32_t width, int32_t height);

    // Frame slots.
    int32_t MaxFrames() const { return m_maxFrames; }
    // 0 <= count <= kMaxFrameSlots, else 1017; 1000 when no memory. Slots below count keep
    // their images and take the style and key; slots from count on are freed.
    [[nodiscard]] base::Result<void> SetFrameSlots(int32_t count, int32_t style, base::ColorRef keyColor);
    // The frame becomes slot n's image (owned), with the style and key; narrowed to
    // shrinkToWidth (height in proportion) when it is wider and shrinkToWidth > 0. 1005 for a
    // slot outside the table, 1002 for a frame that is not valid, 1000 when no memory; the
    // frame is freed on failure.
    [[nodiscard]] base::Result<void> LoadFrameImage(int32_t frame,
                                                    imaging::GlobalPtr<imaging::PackedDib> image,
                                                    int32_t style, base::ColorRef keyColor,
                                                    int32_t shrinkToWidth);
    bool HasFrameImage(int32_t frame) const;
    // Frame n's entry (its image, style and key colour), or null when slot n has no image; a
    // number outside 0..MaxFrames-1 has none. Valid until the slots change.
    const imaging::Surface* FrameEntry(int32_t frame) const;
    std::optional<gdi::Size> FrameSize(int32_t frame) const;
    void FreeFrameImages();
    void ApplyFrameStyle(int32_t style, base::ColorRef keyColor);
    // Stretches the whole of frame n onto a context (printing), COLORONCOLOR.
    void StretchFrame(int32_t frame, gdi::HDC dc, const RectXYWH& destination);

private:
    // The drawing surface's clip box in its image's pixels.
    RectXYWH DrawingClipBox() const;
    // Copies entry source, from its left edge and row sourceTop, onto the drawing surface at the
    // rectangle cut to the clip box.
    [[nodiscard]] base::Result<void> CopyOntoDrawing(int32_t source, int32_t sourceTop,
                                                     const RectXYWH& destination, int32_t style);

    imaging::SurfaceSet m_set;
    bool m_ownDrawing = false;
    std::optional<BackdropSurface> m_borrowed;
    int32_t m_maxFrames = 0;
};

} // namespace hypertext
