/*
 * Holds the image control's frames in a surface set, draws the shown one into the composite and
 * turns pointer input into action flags. The set works on one current entry at a time, so an entry
 * is selected before it is attached to, styled, measured or freed. Painting, and nearly all
 * pointer handling, depends on m_ready, which UpdateReadiness derives from the shown frame and the
 * composite; changes to either end by calling it. FaceMove keeps the region and highlight state
 * that FacePress, FaceRelease and FacePaint read later.
 */
#include "controls/image_control/image_face.h"

#include "controls/child_frame/composite_entry.h"
#include "controls/drawing/highlight_outline.h"
#include "imaging/blits/surface_ops.h"
#include "imaging/kavro_error.h"

#include <algorithm>

namespace controls {

ImageFace::ImageFace() {
    // Two entries are always had: the count is within the set's bounds and the table is small.
    (void)m_set.InitSurfaceSet(2);
    // Entry 1 is frame 0, and keyed is also the default of m_backStyle. The key colour follows
    // when StoreFrame or StyleEntry handles the entry.
    if (m_set.SelectSurface(1))
        m_set.SetSurfaceStyle(imaging::kStyleKeyed);
}

uint32_t ImageFace::FaceState() const {
    return (m_hasComposite ? kFaceCompositeAttached : 0u) | (m_hasFrame ? kFaceHasFrame : 0u) |
           (m_ready ? kFaceReady : 0u);
}

void ImageFace::UpdateReadiness() {
    const imaging::Surface* entry = m_set.Entry(m_frameEntry);
    m_hasFrame = entry && entry->header;
    // Selecting the shown entry here also makes it current again after another entry was styled or
    // released. With a picture but no composite the last size read is kept; without a picture it
    // drops to zero.
    if (m_hasFrame && m_hasComposite) {
        m_ready = m_set.SelectSurface(m_frameEntry) && m_set.GetSurfaceSize(&m_width, &m_height);
    } else {
        m_ready = false;
        if (!m_hasFrame)
            m_width = m_height = 0;
    }
}

void ImageFace::FaceSetSurface(const SurfaceInfo* surface) {
    if (!AttachComposite(m_set, surface)) {
        m_hasComposite = false;
        m_ready = false;
        return;
    }
    m_hasComposite = true;
    UpdateReadiness();
}

// m_hasComposite stays as it is, so a frame stored afterwards can make the face ready without
// another FaceSetSurface.
void ImageFace::FaceClear() {
    FreeFrameEntries(m_set);
    m_hasFrame = false;
    m_ready = false;
    m_pressed = false;
    m_regionPressed = false;
    m_hotSpots.clear();
    m_frameEntry = 1;
    m_width = m_height = 0;
}

imaging::FrameHandover ImageFace::StoreFrame(imaging::GlobalPtr<imaging::PackedDib> frame,
                                             int32_t frameIndex) {
    int32_t index = frameIndex + 1;
    if (!m_set.Entry(index) || !m_set.SelectSurface(index))
        return imaging::FrameHandover::Refused(base::Failure{imaging::ErrIndexOutOfRange}, std::move(frame));
    // AttachFrameDib works on the current entry, which is why the selection above must succeed
    // first. A refusal is returned before style, key colour or readiness change, and it carries
    // the frame back to the caller.
    imaging::FrameHandover stored = m_set.AttachFrameDib(std::move(frame), gdi::HPALETTE{});
    if (!stored)
        return stored;
    m_set.SetSurfaceStyle(m_backStyle);
    m_set.SetSurfaceKeyColor(m_keyColor);
    UpdateReadiness();
    return stored;
}

base::Result<void> ImageFace::SelectFrame(int32_t frameIndex) {
    if (!m_set.Entry(frameIndex + 1))
        return base::Failure{imaging::ErrIndexOutOfRange};
    // The size is read here as well because UpdateReadiness reads it only when a composite is
    // attached; FrameSize is the way to ask for a frame that is not shown.
    m_frameEntry = frameIndex + 1;
    if (m_set.SelectSurface(m_frameEntry))
        m_set.GetSurfaceSize(&m_width, &m_height); // zeros while the frame has no picture
    UpdateReadiness();
    return {};
}

base::Result<void> ImageFace::SetFrameCount(int32_t count) {
    // One entry is added for the composite: 3 frames need 4 entries. The upper bound keeps count +
    // 1 within int32_t, and a count of 0 gives 2 entries, the composite and one frame.
    int32_t entries = (count < 1 || count > 0x7FFFFFFE) ? 2 : count + 1;
    int32_t before = m_set.Count();
    if (base::Result<void> resized = m_set.SetSurfaceCount(entries); !resized)
        return resized;
    // Only entries that were added need styling: growing from 2 to 4 entries styles 2 and 3.
    // Starting at 1 at the lowest keeps the composite out of it.
    for (int32_t index = std::max(before, 1); index < m_set.Count(); ++index)
        StyleEntry(index);
    // A smaller table may have dropped the shown entry, so the face falls back to frame 0.
    if (m_frameEntry >= m_set.Count())
        m_frameEntry = 1;
    UpdateReadiness();
    return {};
}

void ImageFace::StyleEntry(int32_t index) {
    if (!m_set.SelectSurface(index))
        return;
    m_set.SetSurfaceStyle(m_backStyle);
    m_set.SetSurfaceKeyColor(m_keyColor);
}

void ImageFace::FrameSize(int32_t frameIndex, int32_t& width, int32_t& height) const {
    width = height = 0;
    const imaging::Surface* entry = m_set.Entry(frameIndex + 1);
    if (!entry || !entry->header)
        return;
    width = entry->header->bmiHeader.biWidth;
    // A DIB with its rows stored top-down has a negative height; callers get the absolute value.
    height = entry->header->bmiHeader.biHeight < 0 ? -entry->header->bmiHeader.biHeight
                                                   : entry->header->bmiHeader.biHeight;
}

bool ImageFace::FrameHasPicture(int32_t frameIndex) const {
    int32_t width = 0;
    int32_t height = 0;
    FrameSize(frameIndex, width, height);
    return width != 0 && height != 0;
}

void ImageFace::ReleaseFrame(int32_t frameIndex) {
    // FreeSurface frees whichever entry is current, so it must not run unless the selection
    // succeeded.
    if (m_set.Entry(frameIndex + 1) && m_set.SelectSurface(frameIndex + 1))
        m_set.FreeSurface();
    UpdateReadiness();
}

void ImageFace::SetClickStyle(int32_t style) {
    // Style 1 tests the picture's pixels and style 2 its whole rectangle (see HitTest). Other
    // values leave the style unchanged.
    if (style == 1 || style == 2)
        m_clickStyle = style;
}

void ImageFace::SetBackStyle(int32_t style) {
    if (style != imaging::kStyleKeyed && style != imaging::kStyleOpaque)
        return;
    // The style is kept as well as applied, because StoreFrame and SetFrameCount give it to later
    // frames.
    m_backStyle = style;
    for (int32_t index = 1; index < m_set.Count(); ++index)
        StyleEntry(index);
    // The shown entry is current again; one beyond the table leaves the last styled one current.
    (void)m_set.SelectSurface(m_frameEntry);
}

void ImageFace::SetKeyColor(base::ColorRef colour) {
    m_keyColor = colour;
    for (int32_t index = 1; index < m_set.Count(); ++index)
        StyleEntry(index);
    // As above: the shown entry is current again.
    (void)m_set.SelectSurface(m_frameEntry);
}

void ImageFace::SetHotSpotCount(int32_t count) {
    if (count <= 0) {
        m_hotSpots.clear();
        return;
    }
    m_hotSpots.resize(static_cast<size_t>(count));
}

void ImageFace::FaceSetPosition(int32_t x, int32_t y) {
    m_x = x;
    m_y = y;
    UpdateReadiness();
}

bool ImageFace::HitTest(int32_t x, int32_t y) {
    if (!imaging::XYWHContains(PictureRect(), x, y))
        return false;
    // The surface test wants picture coordinates: with the picture at (10, 20), the point (15, 22)
    // is tested as (5, 2). Selecting the entry changes the set, which is why HitTest is not const.
    if (m_clickStyle == 1 && m_ready)
        return m_set.SelectSurface(m_frameEntry) && imaging::HitTestSurface(m_set, x - m_x, y - m_y);
    return true;
}

int32_t ImageFace::RegionAt(int32_t x, int32_t y) const {
    // Hot spots are stored relative to the picture and moved to its position for the test. Where
    // two overlap, the one with the lower index wins.
    for (size_t index = 0; index < m_hotSpots.size(); ++index) {
        RectXYWH spot = m_hotSpots[index];
        spot.left += m_x;
        spot.top += m_y;
        if (imaging::XYWHContains(spot, x, y))
            return static_cast<int32_t>(index);
    }
    return -1;
}

MouseActions ImageFace::FacePress(int32_t x, int32_t y) {
    MouseActions actions = kActionMouseDown;
    if (m_ready && HitTest(x, y)) {
        m_pressed = true;
        // m_currentRegion is the region FaceMove last entered and it never becomes -1, so a press
        // outside the hot spots, or without a table, starts no region press.
        if (RegionAt(x, y) == m_currentRegion) {
            m_regionPressed = true;
            actions |= kActionRegionDown;
        }
    }
    return actions;
}

MouseActions ImageFace::FaceMove(int32_t x, int32_t y) {
    if (!m_ready)
        return kActionMouseMove;
    MouseActions actions = 0;
    bool repaint = false;
    bool inside = HitTest(x, y);
    // Outside the picture the region is -1, so leaving the picture also leaves a region the
    // pointer was in.
    int32_t region = inside ? RegionAt(x, y) : -1;
    if (inside && !m_pointerInside) {
        // Without hot spots the whole picture lights up on entry; with them the region steps below
        // control the highlight.
        if (m_hiLite && !HasHotSpots()) {
            m_lit = true;
            repaint = true;
        }
        actions |= kActionMouseEnter;
        m_pointerInside = true;
    }
    if (!inside && m_pointerInside) {
        if (m_lit && !HasHotSpots()) {
            m_lit = false;
            repaint = true;
        }
        actions |= kActionMouseLeave;
        m_pointerInside = false;
    }
    // A press that began on the picture keeps move actions coming while the pointer is dragged
    // outside it.
    if (inside || m_pressed)
        actions |= kActionMouseMove;
    // Leaving comes before entering, so one move from spot 0 straight to spot 1 reports both: this
    // step clears m_inRegion, and the next one can then set m_currentRegion to 1. After a leave
    // m_currentRegion keeps its old value, and m_inRegion tells whether it still applies.
    if (region != m_currentRegion && m_inRegion) {
        if (m_lit) {
            m_lit = false;
            repaint = true;
        }
        actions |= kActionRegionLeave;
        m_inRegion = false;
    }
    if (inside && region != -1 && !m_inRegion) {
        m_currentRegion = region;
        m_inRegion = true;
        if (m_hiLite) {
            m_lit = true;
            repaint = true;
        }
        actions |= kActionRegionEnter;
    }
    if ((region != -1 && m_inRegion) || m_regionPressed)
        actions |= kActionRegionMove;
    if (repaint)
        actions |= kActionRepaint;
    return actions;
}

MouseActions ImageFace::FaceRelease(int32_t x, int32_t y) {
    if (!m_ready)
        return kActionClick | kActionMouseUp;
    bool repaint = false;
    bool inside = HitTest(x, y);
    int32_t region = inside ? RegionAt(x, y) : -1;
    MouseActions actions = 0;
    if (m_regionPressed)
        actions |= kActionRegionUp;
    // Press and release in the same region make a region click. Pressed in region 0 and released
    // in region 1, the result is region up, region leave and mouse up with no click of either
    // kind; region 1 is entered at the next FaceMove.
    if (region == m_currentRegion) {
        if (m_regionPressed)
            actions |= kActionRegionClick;
    } else if (m_regionPressed) {
        if (m_lit) {
            m_lit = false;
            repaint = true;
        }
        actions |= kActionRegionLeave;
        m_inRegion = false;
    }
    if (m_pressed)
        actions |= kActionMouseUp;
    // A release that ends a region press does not count as a plain click too.
    if (inside && m_pressed && !(actions & kActionRegionUp))
        actions |= kActionClick;
    if (!inside && m_pointerInside) {
        if (m_lit && !HasHotSpots()) {
            m_lit = false;
            repaint = true;
        }
        actions |= kActionMouseLeave;
        m_pointerInside = false;
    }
    // The press flags are cleared only now because the tests above read them.
    m_regionPressed = false;
    m_pressed = false;
    if (repaint)
        actions |= kActionRepaint;
    return actions;
}

void ImageFace::FacePaint(const RectXYWH& area) {
    if (!m_ready)
        return;
    // A copy that fails leaves the picture out of this area of the composite: a paint has no one
    // to tell, and the next repaint tries again.
    if (!CopyIntoComposite(m_set, m_frameEntry, area, m_x, m_y))
        return;
    // The outline goes on after the copy, which would otherwise paint over it. Both flags are
    // needed, so switching the highlight off hides it even while m_lit is still set.
    if (m_lit && m_hiLite)
        DrawHighlight();
}

void ImageFace::DrawHighlight() {
    RectXYWH rect = PictureRect();
    if (HasHotSpots()) {
        // The table can shrink after the region was entered, so the index is checked again before
        // use.
        if (m_currentRegion < 0 || static_cast<size_t>(m_currentRegion) >= m_hotSpots.size())
            return;
        rect = m_hotSpots[static_cast<size_t>(m_currentRegion)];
        rect.left += m_x;
        rect.top += m_y;
    }
    RectXYWH clipped;
    clipped.left = std::max(rect.left, m_x);
    clipped.top = std::max(rect.top, m_y);
    // A hot spot reaching past the right edge is cut there: with the picture at 10 and 100 wide, a
    // spot at 80 that is 40 wide starts at 90 and gets 110 - 90 = 20.
    clipped.width = rect.left + rect.width > m_x + m_width ? m_x + m_width - clipped.left : rect.width;
    clipped.height = rect.top + rect.height > m_y + m_height ? m_y + m_height - clipped.top : rect.height;
    const imaging::Surface* composite = m_set.Entry(0);
    if (!composite || !composite->dc)
        return;
    DrawHighlightOutline(
        composite->dc, composite->palette,
        gdi::Rect{clipped.left, clipped.top, clipped.left + clipped.width, clipped.top + clipped.height},
        m_hiLiteWidth, m_hiLiteColor);
}

} // namespace controls
