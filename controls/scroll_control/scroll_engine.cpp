/*
 * Models a scroll bar built from pictures: it lays out ruler, thumb and arrows, turns pointer
 * input into value changes, and paints the parts into a composite surface. The pictures live in
 * m_set, and Layout derives the rectangles, the orientation and the track length from their sizes;
 * until ruler, thumb and composite are all present, m_ready stays false and pointer and paint
 * calls do no geometry. FacePress, FaceMove, FaceRelease and RepeatStep share the hold flags, the
 * drag state and the last pointer position, and return action bits for the caller to act on. Value
 * changes go through SetValue, except during a drag, where DragThumb sets value and thumb itself.
 */
#include "controls/scroll_control/scroll_engine.h"

#include "controls/child_frame/composite_entry.h"
#include "imaging/blits/surface_ops.h"
#include "imaging/kavro_error.h"

#include <algorithm>
#include <limits>

namespace controls {
namespace {

// Frame n is kept in entry n + 1, so frame 2 is the ruler in entry 3. Entries from 4 up are all
// thumb pictures, of which m_thumbEntry names the one in use. kStartEntries is a count, covering
// entries 0 to 4.
constexpr int32_t kFirstArrowEntry = 1;
constexpr int32_t kSecondArrowEntry = 2;
constexpr int32_t kRulerEntry = 3;
constexpr int32_t kFirstThumbEntry = 4;
constexpr int32_t kStartEntries = 5;

// Saturates instead of wrapping, so an oversized coordinate or size keeps its sign and ends at the
// nearest 32-bit limit.
int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// a × b / c in 64 bits, truncating toward zero, clamped to 32 bits; 0 when c is 0.
int32_t MulDiv64(int64_t a, int64_t b, int64_t c) {
    if (c == 0)
        return 0;
    // Callers pass a value offset within the range (|a| < 2^32) and a track length (|b| < 2^31),
    // so the product stays below 2^63.
    return ClampToInt32(a * b / c);
}

} // namespace

// A zone a press holds, and what it does while it is down: one row each for the arrows and for the
// track before and after the thumb.
struct ScrollEngine::HeldZone {
    // Index of this zone's pressed and down flags in m_holds. Code goes through this field and not
    // the row number, so the rows may be reordered.
    HeldZoneIndex hold;
    int32_t zone;        // the hit zone
    MouseActions action; // its event
    int32_t repeatKind;  // what auto-repeat steps while it is held
    int32_t direction;   // -1 toward the minimum, +1 toward the maximum
    bool lineStep;       // the line step (the arrows) or the page step (the track)
    bool overlay;        // an arrow, whose pressed picture shows while it is down
};

// FacePress finds a row by its hit zone and RepeatStep by its repeat kind, so both must stay
// unique among the rows. Directions are relative to the range: StepOf flips them when the maximum
// lies below the minimum.
const ScrollEngine::HeldZone ScrollEngine::kHeldZones[kHeldZoneCount] = {
    {kHoldFirstArrow, kZoneFirstArrow, kActionLineUp, kRepeatFirstArrow, -1, true, true},
    {kHoldSecondArrow, kZoneSecondArrow, kActionLineDown, kRepeatSecondArrow, +1, true, true},
    {kHoldTrackBefore, kZoneTrackBefore, kActionPageUp, kRepeatTrackBefore, -1, false, false},
    {kHoldTrackAfter, kZoneTrackAfter, kActionPageDown, kRepeatTrackAfter, +1, false, false},
};

ScrollEngine::ScrollEngine() {
    // The first five entries are always had: the count is within the set's bounds.
    (void)m_set.InitSurfaceSet(kStartEntries);
    // Starts at 1 because entry 0 is not a frame. Style and key colour act on the selected entry,
    // so an entry that can't be selected is skipped; otherwise the previous one would be changed
    // again.
    for (int32_t entry = 1; entry < kStartEntries; ++entry) {
        if (!m_set.SelectSurface(entry))
            continue;
        m_set.SetSurfaceStyle(imaging::kStyleKeyed);
        m_set.SetSurfaceKeyColor(m_keyColor);
    }
}

// The frame bit needs both a ruler and a thumb picture, while arrows are optional and have no bit
// here.
uint32_t ScrollEngine::FaceState() const {
    return (m_hasComposite ? kFaceCompositeAttached : 0u) |
           ((m_hasRuler && m_hasThumb) ? kFaceHasFrame : 0u) | (m_ready ? kFaceReady : 0u);
}

// A header alone is not enough: a picture with zero width or zero height counts as absent. A
// negative height, as in a top-down DIB, still counts as present.
bool ScrollEngine::EntryHasPicture(int32_t entry) const {
    const imaging::Surface* surface = m_set.Entry(entry);
    return surface && surface->header && surface->header->bmiHeader.biWidth != 0 &&
           surface->header->bmiHeader.biHeight != 0;
}

// Gives 0 by 0 for an entry that doesn't exist or has no header, so callers can test the size
// without checking the entry first.
void ScrollEngine::PartSize(int32_t entry, int32_t& width, int32_t& height) const {
    width = height = 0;
    const imaging::Surface* surface = m_set.Entry(entry);
    if (!surface || !surface->header)
        return;
    width = surface->header->bmiHeader.biWidth;
    int32_t rows = surface->header->bmiHeader.biHeight;
    // The sign of a DIB's height only tells the row order, so the layout uses its magnitude.
    height = rows < 0 ? -rows : rows;
}

void ScrollEngine::FrameSize(int32_t frameIndex, int32_t& width, int32_t& height) const {
    PartSize(frameIndex + 1, width, height);
}

bool ScrollEngine::FrameHasPicture(int32_t frameIndex) const {
    return EntryHasPicture(frameIndex + 1);
}

// m_hasThumb means that some thumb entry holds a picture, not necessarily the one m_thumbEntry
// selects. The scan stops at the first one found.
void ScrollEngine::UpdatePresence() {
    m_hasRuler = EntryHasPicture(kRulerEntry);
    m_hasArrow1 = EntryHasPicture(kFirstArrowEntry);
    m_hasArrow2 = EntryHasPicture(kSecondArrowEntry);
    m_hasThumb = false;
    for (int32_t entry = kFirstThumbEntry; entry < m_set.Count() && !m_hasThumb; ++entry)
        m_hasThumb = EntryHasPicture(entry);
}

// Maps a value to pixels from the start of the track. With range 0 to 100 and a track of 130,
// value 50 gives 50 × 130 / 100 = 65. A reversed range works too, as both differences are
// negative: from 100 to 0, value 75 gives -25 × 130 / -100 = 32.
int32_t ScrollEngine::ThumbOffset(int64_t v) const {
    int64_t range = int64_t(m_maxValue) - int64_t(m_minValue);
    // With an empty range or no room to move, the thumb rests at the start of the track.
    if (range == 0 || m_track <= 0)
        return 0;
    return MulDiv64(v - int64_t(m_minValue), m_track, range);
}

// Moves the thumb along the bar only; its position across the bar is set by Layout. It relies on
// the ruler and first arrow rectangles being current, so Layout calls it last.
void ScrollEngine::PlaceThumb() {
    int32_t offset = ThumbOffset(m_value);
    if (m_vertical)
        m_thumb.top = ClampToInt32(int64_t(offset) + m_arrow1.height + m_ruler.top);
    else
        m_thumb.left = ClampToInt32(int64_t(offset) + m_arrow1.width + m_ruler.left);
}

// Recomputes every rectangle from the picture sizes and the origin, and so must run after anything
// that changes either. When a required part is missing it only clears m_ready and leaves the old
// rectangles in place, which is why the other methods test m_ready before using them.
void ScrollEngine::Layout() {
    UpdatePresence();
    if (!m_hasRuler || !m_hasThumb || !m_hasComposite) {
        m_ready = false;
        return;
    }
    int32_t rw = 0, rh = 0, tw = 0, th = 0;
    PartSize(kRulerEntry, rw, rh);
    PartSize(m_thumbEntry, tw, th);
    m_ruler.width = rw;
    m_ruler.height = rh;
    m_thumb.width = tw;
    m_thumb.height = th;
    // Cleared first so that an absent arrow takes no length from the track.
    m_arrow1 = RectXYWH{};
    m_arrow2 = RectXYWH{};
    if (m_hasArrow1)
        PartSize(kFirstArrowEntry, m_arrow1.width, m_arrow1.height);
    if (m_hasArrow2)
        PartSize(kSecondArrowEntry, m_arrow2.width, m_arrow2.height);
    // The ruler picture alone decides the orientation; a square ruler counts as horizontal.
    m_vertical = rw < rh;
    if (m_vertical) {
        m_ruler.top = m_y;
        // The wider of ruler and thumb sits at the origin and the narrower is centred on it. With
        // m_x 0, a ruler 20 wide and a thumb 30 wide, the ruler starts at 5.
        if (rw < tw) {
            m_thumb.left = m_x;
            m_ruler.left = m_x + (tw - rw) / 2;
        } else {
            m_ruler.left = m_x;
            m_thumb.left = m_x + (rw - tw) / 2;
        }
        m_arrow2.left = m_ruler.left;
        m_arrow2.top = m_y + rh - m_arrow2.height;
        m_arrow1.left = m_ruler.left;
        m_arrow1.top = m_y;
        // The track is the distance the thumb's leading edge can travel, not the visible length
        // between the arrows. A ruler 200 high with two arrows of 20 and a thumb of 30 leaves 200
        // - 70 = 130. It goes negative when the parts don't fit, which ThumbOffset and DragThumb
        // treat as no travel.
        m_track = ClampToInt32(int64_t(rh) - (int64_t(m_arrow2.height) + th + m_arrow1.height));
    } else {
        m_ruler.left = m_x;
        if (rh < th) {
            m_thumb.top = m_y;
            m_ruler.top = m_y + (th - rh) / 2;
        } else {
            m_ruler.top = m_y;
            m_thumb.top = m_y + (rh - th) / 2;
        }
        m_arrow2.left = m_x + rw - m_arrow2.width;
        m_arrow2.top = m_ruler.top;
        m_arrow1.left = m_x;
        m_arrow1.top = m_ruler.top;
        m_track = ClampToInt32(int64_t(rw) - (int64_t(m_arrow2.width) + tw + m_arrow1.width));
    }
    PlaceThumb();
    m_ready = true;
}

// Takes in the thumb because it can be thicker than the ruler and stick out on both sides.
RectXYWH ScrollEngine::BarExtent() const {
    return imaging::XYWHUnion(m_ruler, m_thumb);
}

// Attaching the composite is one of the three conditions for being ready, so success runs Layout,
// which may complete a bar whose pictures came first.
void ScrollEngine::FaceSetSurface(const SurfaceInfo* surface) {
    if (!AttachComposite(m_set, surface)) {
        m_hasComposite = false;
        m_ready = false;
        return;
    }
    m_hasComposite = true;
    Layout();
}

// Drops the pictures and all pointer state but keeps the value, range, styles, origin and
// m_hasComposite. Storing a ruler and a thumb again is then enough for Layout to make the bar
// ready.
void ScrollEngine::FaceClear() {
    FreeFrameEntries(m_set);
    m_hasRuler = m_hasThumb = m_hasArrow1 = m_hasArrow2 = false;
    m_ready = false;
    m_holds = {};
    m_dragging = m_overTrack = m_hovering = m_pressedAny = false;
    m_repeatKind = 0;
    m_repeatCount = 0;
    m_ruler = m_thumb = m_arrow1 = m_arrow2 = m_spare = RectXYWH{};
    m_track = 0;
    m_thumbEntry = kFirstThumbEntry;
}

imaging::FrameHandover ScrollEngine::StoreFrame(imaging::GlobalPtr<imaging::PackedDib> frame,
                                                int32_t frameIndex) {
    int32_t entry = frameIndex + 1;
    if (frameIndex < 0 || !m_set.Entry(entry) || !m_set.SelectSurface(entry))
        return imaging::FrameHandover::Refused(base::Failure{imaging::ErrIndexOutOfRange}, std::move(frame));
    // Read before the new picture is attached, as the old size can't be recovered afterwards.
    int32_t oldWidth = 0, oldHeight = 0;
    PartSize(entry, oldWidth, oldHeight);
    imaging::FrameHandover stored = m_set.AttachFrameDib(std::move(frame), gdi::HPALETTE{});
    if (!stored)
        return stored;
    // The new picture takes the style now in force for its role; arrows have no setting and are
    // keyed.
    int32_t style = entry == kRulerEntry        ? m_rulerStyle
                    : entry >= kFirstThumbEntry ? m_thumbStyle
                                                : imaging::kStyleKeyed;
    m_set.SetSurfaceStyle(style);
    m_set.SetSurfaceKeyColor(m_keyColor);
    if (entry == kFirstArrowEntry || entry == kSecondArrowEntry) {
        int32_t width = 0, height = 0;
        PartSize(entry, width, height);
        // A same-sized arrow skips Layout, which would otherwise refresh the presence flags, so
        // they are refreshed here. Ruler and thumb pictures go through Layout whatever their size.
        UpdatePresence();
        if (width != oldWidth || height != oldHeight)
            Layout();
        return stored;
    }
    Layout();
    return stored;
}

base::Result<void> ScrollEngine::SetFrameCount(int32_t count) {
    // One entry more than the frames, for entry 0, and never fewer than the starting five: 10
    // frames give 11 entries, 2 frames give 5. The upper test keeps count + 1 from overflowing.
    int32_t entries = (count < 4 || count > 0x7FFFFFFE) ? kStartEntries : count + 1;
    int32_t before = m_set.Count();
    if (base::Result<void> resized = m_set.SetSurfaceCount(entries); !resized)
        return resized;
    // Only entries added by growth need the current style and key colour; after a shrink the loop
    // doesn't run.
    for (int32_t entry = std::max(before, 1); entry < m_set.Count(); ++entry) {
        if (!m_set.SelectSurface(entry))
            continue;
        m_set.SetSurfaceStyle(entry >= kFirstThumbEntry ? m_thumbStyle : imaging::kStyleKeyed);
        m_set.SetSurfaceKeyColor(m_keyColor);
    }
    // The selected thumb may have been cut off. Going from 8 entries to 5 moves a selection of 6
    // to entry 4, the last one left.
    if (m_thumbEntry >= m_set.Count())
        m_thumbEntry = m_set.Count() - 1;
    Layout();
    return {};
}

// The bounds may come in either order. Value and thumb stay as they are here; a later SetValue
// clamps the value to the new bounds and places the thumb.
void ScrollEngine::SetRange(int32_t minValue, int32_t maxValue) {
    m_minValue = minValue;
    m_maxValue = maxValue;
    m_sign = maxValue >= minValue ? 1 : -1;
}

void ScrollEngine::SetThumbFrame(int32_t frameIndex) {
    if (!m_set.Entry(frameIndex + 1) || frameIndex < kFirstThumbFrame)
        return;
    m_thumbEntry = frameIndex + 1;
    // Thumb pictures may differ in size, which changes the track length and the centring.
    Layout();
}

void ScrollEngine::SetRulerStyle(int32_t style) {
    bool changed = style != m_rulerStyle;
    m_rulerStyle = style;
    if (m_set.SelectSurface(kRulerEntry))
        m_set.SetSurfaceStyle(style);
    if (changed)
        Layout();
}

// Accepts just the keyed and opaque styles and ignores other values, leaving the current style as
// it was.
void ScrollEngine::SetThumbStyle(int32_t style) {
    if (style != imaging::kStyleKeyed && style != imaging::kStyleOpaque)
        return;
    m_thumbStyle = style;
    for (int32_t entry = kFirstThumbEntry; entry < m_set.Count(); ++entry) {
        if (m_set.SelectSurface(entry))
            m_set.SetSurfaceStyle(style);
    }
}

void ScrollEngine::SetKeyColor(base::ColorRef colour) {
    m_keyColor = colour;
    for (int32_t entry = 1; entry < m_set.Count(); ++entry) {
        if (m_set.SelectSurface(entry))
            m_set.SetSurfaceKeyColor(colour);
    }
}

void ScrollEngine::FaceSetPosition(int32_t x, int32_t y) {
    m_x = x;
    m_y = y;
    Layout();
}

// Takes 64 bits so that callers can add a step to the value without overflow. While the bar isn't
// ready the value is still stored, but no action is raised; Layout puts the thumb in place later.
void ScrollEngine::SetValue(int64_t v, MouseActions& actions) {
    // Sorted first because std::clamp needs low <= high and the range may be reversed. For a range
    // from 100 to 0, a request for 130 becomes 100.
    int64_t low = std::min(m_minValue, m_maxValue);
    int64_t high = std::max(m_minValue, m_maxValue);
    int32_t clamped = static_cast<int32_t>(std::clamp(v, low, high));
    int32_t previous = m_value;
    m_value = clamped;
    if (!m_ready)
        return;
    // Done even when the value is unchanged, since a drag can leave the thumb a few pixels away
    // from the exact place of its value.
    PlaceThumb();
    if (clamped != previous)
        actions |= kActionThumbChange | kActionRepaint;
}

// ---- Hit testing ----

bool ScrollEngine::OnThumb(int32_t x, int32_t y) {
    if (!imaging::XYWHContains(m_thumb, x, y))
        return false;
    // With click style 1 the rectangle isn't enough: the point, made relative to the thumb
    // picture, must also pass the surface hit test.
    if (m_thumbClickStyle == 1 && m_ready)
        return m_set.SelectSurface(m_thumbEntry) &&
               imaging::HitTestSurface(m_set, x - m_thumb.left, y - m_thumb.top);
    return true;
}

bool ScrollEngine::RulerPixelCounts(int32_t x, int32_t y) {
    if (m_rulerClickStyle != 1 || !m_ready)
        return true;
    return m_set.SelectSurface(kRulerEntry) &&
           imaging::HitTestSurface(m_set, x - m_ruler.left, y - m_ruler.top);
}

// The order settles overlaps: the thumb wins over whatever lies beneath it. Arrows count only
// where they lie within the ruler. A point inside the thumb's span that the thumb's pixel test
// rejects belongs to neither track part.
int32_t ScrollEngine::HitZone(int32_t x, int32_t y) {
    if (OnThumb(x, y))
        return kZoneThumb;
    if (!imaging::XYWHContains(m_ruler, x, y))
        return kZoneNone;
    if (m_hasArrow1 && imaging::XYWHContains(m_arrow1, x, y) && RulerPixelCounts(x, y))
        return kZoneFirstArrow;
    if (m_hasArrow2 && imaging::XYWHContains(m_arrow2, x, y) && RulerPixelCounts(x, y))
        return kZoneSecondArrow;
    // The two track parts run from the first arrow to the thumb and from the thumb to the second
    // arrow. With a vertical ruler of 200 at 0, arrows of 20 and a thumb of 30 at 85, they cover
    // 20 to 85 and 115 to 180.
    RectXYWH before;
    RectXYWH after;
    if (m_vertical) {
        int32_t start = m_ruler.top + m_arrow1.height;
        int32_t afterStart = m_thumb.top + m_thumb.height;
        before = RectXYWH{m_ruler.left, start, m_ruler.width, m_thumb.top - start};
        after = RectXYWH{m_ruler.left, afterStart, m_ruler.width,
                         m_ruler.top + m_ruler.height - m_arrow2.height - afterStart};
    } else {
        int32_t start = m_ruler.left + m_arrow1.width;
        int32_t afterStart = m_thumb.left + m_thumb.width;
        before = RectXYWH{start, m_ruler.top, m_thumb.left - start, m_ruler.height};
        after = RectXYWH{afterStart, m_ruler.top, m_ruler.left + m_ruler.width - m_arrow2.width - afterStart,
                         m_ruler.height};
    }
    // The lengths turn negative when thumb and arrows overlap, and such a part can't be hit.
    if (before.width >= 0 && before.height >= 0 && imaging::XYWHContains(before, x, y) &&
        RulerPixelCounts(x, y))
        return kZoneTrackBefore;
    if (after.width >= 0 && after.height >= 0 && imaging::XYWHContains(after, x, y) && RulerPixelCounts(x, y))
        return kZoneTrackAfter;
    return kZoneNone;
}

// Used for hovering, and wider than HitZone: it needs only an accepted point of the ruler or
// thumb, whether or not a zone claims it.
bool ScrollEngine::OverBar(int32_t x, int32_t y) {
    if (OnThumb(x, y))
        return true;
    return imaging::XYWHContains(m_ruler, x, y) && RulerPixelCounts(x, y);
}

// ---- The held zones ----

bool ScrollEngine::HoldsRepeatZone() const {
    // Tests pressed and not down, so the answer stays true while the pointer has strayed off the
    // held zone with the button still held.
    return std::any_of(m_holds.begin(), m_holds.end(), [](const Hold& hold) { return hold.pressed; });
}

bool ScrollEngine::HasOverlay(const HeldZone& zone) const {
    if (!zone.overlay)
        return false;
    return zone.hold == kHoldFirstArrow ? m_hasArrow1 : m_hasArrow2;
}

int64_t ScrollEngine::StepOf(const HeldZone& zone, bool repeating) const {
    // Only repeated arrow steps speed up; a page step, and the first step of a press, keep their
    // plain size.
    int64_t size = !zone.lineStep ? int64_t(m_pageInc) : repeating ? LineStep() : int64_t(m_lineInc);
    // The sign turns "toward the maximum" into a real change of value. For a range from 100 to 0,
    // a line step of 5 on the second arrow is 5 × 1 × -1 = -5.
    return size * zone.direction * m_sign;
}

// Shared by the first press and by the pointer's return to a held zone, so both send the zone's
// event, move the value and set what auto-repeat will do.
void ScrollEngine::StepZone(const HeldZone& zone, bool repeating, MouseActions& actions) {
    m_holds[zone.hold].down = true;
    actions |= zone.action;
    // The pressed-arrow picture appears.
    if (HasOverlay(zone))
        actions |= kActionRepaint;
    SetValue(int64_t(m_value) + StepOf(zone, repeating), actions);
    m_repeatKind = zone.repeatKind;
}

// Keeps track repeats going only until the thumb reaches the pointer. With the thumb from 85 to
// 115 and the pointer at 150, paging forward continues; at 110 it stops.
bool ScrollEngine::PointerBeyondThumb(const HeldZone& zone) const {
    int32_t pointer = m_vertical ? m_lastY : m_lastX;
    int32_t thumbStart = m_vertical ? m_thumb.top : m_thumb.left;
    int32_t thumbEnd = thumbStart + (m_vertical ? m_thumb.height : m_thumb.width);
    return zone.direction < 0 ? pointer < thumbStart : thumbEnd < pointer;
}

// ---- Pointer steps ----

MouseActions ScrollEngine::FacePress(int32_t x, int32_t y) {
    if (!m_ready)
        return kActionMouseDown;
    m_lastX = x;
    m_lastY = y;
    int32_t zone = HitZone(x, y);
    if (zone == kZoneNone)
        return 0;
    MouseActions actions = kActionMouseDown;
    // Lets FaceMove and FaceRelease go on reporting the mouse after the pointer has left the bar.
    m_pressedAny = true;
    if (zone == kZoneThumb) {
        if (!m_dragging) {
            m_dragging = true;
            // The grab offset keeps the grabbed point of the thumb under the pointer throughout
            // the drag, so the thumb doesn't jump at the first move.
            m_grabDX = x - m_thumb.left;
            m_grabDY = y - m_thumb.top;
            actions |= kActionThumbGrab;
        }
        return actions;
    }
    for (const HeldZone& held : kHeldZones) {
        if (held.zone != zone)
            continue;
        m_holds[held.hold].pressed = true;
        StepZone(held, false, actions);
    }
    return actions;
}

MouseActions ScrollEngine::DragThumb(int32_t x, int32_t y, int32_t zone, MouseActions actions) {
    m_overTrack = zone == kZoneThumb || imaging::XYWHContains(m_ruler, x, y);
    // Off the bar, the drag pauses with value and thumb as they were; it resumes when the pointer
    // returns.
    if (!m_overTrack)
        return actions;
    // Where the thumb's leading edge would be, in pixels from the start of the track: the same
    // scale that ThumbOffset produces.
    int64_t p = m_vertical ? int64_t(y) - m_grabDY - m_ruler.top - m_arrow1.height
                           : int64_t(x) - m_grabDX - m_ruler.left - m_arrow1.width;
    // Past an end, the value is first brought exactly to that limit. Once it is there, further
    // moves return early and cause no repaint.
    if (p < 0) {
        if (m_value == m_minValue)
            return actions;
        p = 0;
    }
    if (p > m_track) {
        if (m_value == m_maxValue)
            return actions;
        p = m_track;
    }
    // The inverse of ThumbOffset: with range 0 to 100 and track 130, p = 65 gives 100 × 65 / 130 =
    // 50. The product needs 64 bits, and a track without length gives the minimum.
    int32_t next = m_track > 0 ? ClampToInt32((int64_t(m_maxValue) - m_minValue) * p / m_track + m_minValue)
                               : m_minValue;
    if (next != m_value) {
        m_value = next;
        actions |= kActionThumbTrack | kActionThumbChange;
    }
    actions |= kActionRepaint;
    // The thumb follows the pointer to the pixel, within the track.
    if (m_vertical) {
        int64_t low = int64_t(m_ruler.top) + m_arrow1.height;
        int64_t high = int64_t(m_ruler.top) + m_ruler.height - m_arrow2.height - m_thumb.height;
        // PlaceThumb would make the thumb jump when values are coarse: with range 0 to 10 and
        // track 130, p = 70 gives value 5, whose own place is 65. The outer max makes the low end
        // win if the parts don't fit and high falls below low.
        m_thumb.top = ClampToInt32(std::max(low, std::min(int64_t(y) - m_grabDY, high)));
    } else {
        int64_t low = int64_t(m_ruler.left) + m_arrow1.width;
        int64_t high = int64_t(m_ruler.left) + m_ruler.width - m_arrow2.width - m_thumb.width;
        m_thumb.left = ClampToInt32(std::max(low, std::min(int64_t(x) - m_grabDX, high)));
    }
    return actions;
}

MouseActions ScrollEngine::FaceMove(int32_t x, int32_t y) {
    if (!m_ready)
        return kActionMouseMove;
    m_lastX = x;
    m_lastY = y;
    MouseActions actions = 0;
    bool over = OverBar(x, y);
    // m_hovering turns the position into edges, so enter and leave are each reported once per
    // crossing.
    if (over && !m_hovering) {
        actions |= kActionMouseEnter;
        m_hovering = true;
    } else if (!over && m_hovering) {
        actions |= kActionMouseLeave;
        m_hovering = false;
    }
    if (over || m_pressedAny)
        actions |= kActionMouseMove;
    int32_t zone = HitZone(x, y);
    // A drag takes the move for itself, so held zones are not stepped while the thumb follows the
    // pointer.
    if (m_dragging)
        return DragThumb(x, y, zone, actions);
    // The held zone goes up when the pointer leaves it (an arrow's pressed picture goes) and down,
    // with one more step, when it comes back.
    for (const HeldZone& held : kHeldZones) {
        Hold& hold = m_holds[held.hold];
        if (!hold.pressed)
            continue;
        if (hold.down && zone != held.zone) {
            hold.down = false;
            if (held.overlay)
                actions |= kActionRepaint;
        }
        if (!hold.down && zone == held.zone)
            StepZone(held, false, actions);
        break;
    }
    return actions;
}

MouseActions ScrollEngine::FaceRelease(int32_t x, int32_t y) {
    if (!m_ready)
        return kActionClick | kActionMouseUp;
    MouseActions actions = 0;
    if (m_pressedAny) {
        actions |= kActionMouseUp;
        m_pressedAny = false;
    }
    m_lastX = x;
    m_lastY = y;
    if (m_dragging) {
        m_dragging = false;
        m_overTrack = false;
        actions |= kActionThumbRelease;
        // The thumb stays at the pixel where it was dropped; the next PlaceThumb aligns it with
        // the value.
        return actions;
    }
    for (const HeldZone& held : kHeldZones) {
        Hold& hold = m_holds[held.hold];
        if (!hold.pressed)
            continue;
        // The pressed-arrow picture goes.
        if (hold.down && held.overlay)
            actions |= kActionRepaint;
        // Clears pressed as well as down, so that later moves over the zone no longer step it.
        hold = Hold{};
        break;
    }
    return actions;
}

// ---- Auto-repeat ----

int64_t ScrollEngine::LineStep() const {
    // The step doubles every 16 ticks; the shift wraps after 31 doublings. In 64 bits the
    // largest step, 2^31 << 31, still fits, and SetValue clamps the sum into the range.
    int32_t shift = (m_repeatCount / 16) % 32;
    // With a line increment of 2, tick count 35 gives shift 35 / 16 = 2 and a step of 2 × 4 = 8.
    return int64_t(m_lineInc) * (int64_t(1) << shift);
}

MouseActions ScrollEngine::RepeatStep() {
    // The repeat kind doubles as the action bits returned, so a tick reports its zone even when
    // the value doesn't move.
    MouseActions actions = static_cast<MouseActions>(m_repeatKind);
    for (const HeldZone& held : kHeldZones) {
        if (held.repeatKind != m_repeatKind)
            continue;
        if (held.overlay) {
            // A tick on a released arrow is not counted.
            if (!m_holds[held.hold].down)
                return actions;
            SetValue(int64_t(m_value) + StepOf(held, true), actions);
        } else if (PointerBeyondThumb(held)) {
            SetValue(int64_t(m_value) + StepOf(held, true), actions);
        }
        break;
    }
    // Stops at the largest value instead of overflowing, as signed overflow is undefined. Track
    // ticks are counted even once the thumb has reached the pointer.
    if (m_repeatCount < std::numeric_limits<int32_t>::max())
        ++m_repeatCount;
    return actions;
}

// ---- Drawing ----

void ScrollEngine::PaintPart(int32_t entry, const RectXYWH& part, const RectXYWH& area) {
    if (!EntryHasPicture(entry) || !imaging::XYWHOverlap(part, area))
        return;
    RectXYWH overlap = imaging::XYWHIntersect(part, area);
    if (overlap.width <= 0 || overlap.height <= 0)
        return;
    // A copy that fails leaves this part out of the composite: a paint has no one to tell, and
    // the next repaint tries again.
    (void)CopyIntoComposite(m_set, entry, overlap, part.left, part.top);
}

void ScrollEngine::FacePaint(const RectXYWH& area) {
    if (!m_ready)
        return;
    // Order matters: the ruler goes down first, the thumb over it, and pressed arrows last. An
    // arrow that isn't down is not drawn here, so the ruler picture shows in its place.
    PaintPart(kRulerEntry, m_ruler, area);
    PaintPart(m_thumbEntry, m_thumb, area);
    if (m_holds[kHoldFirstArrow].down)
        PaintPart(kFirstArrowEntry, m_arrow1, area);
    if (m_holds[kHoldSecondArrow].down)
        PaintPart(kSecondArrowEntry, m_arrow2, area);
}

// ---- Fit by stretching ----

base::Result<void> ScrollEngine::ResizeEntry(int32_t entry, int64_t width, int64_t height) {
    if (!m_set.SelectSurface(entry))
        return base::Failure{imaging::ErrIndexOutOfRange};
    return imaging::ResizeSurface(m_set, ClampToInt32(width), ClampToInt32(height));
}

base::Result<void> ScrollEngine::StretchToSize(int32_t width, int32_t height) {
    // The requested size is remembered even when missing pictures or a non-positive size leave
    // nothing to stretch, which counts as success.
    m_width = width;
    m_height = height;
    UpdatePresence();
    if (!m_hasRuler || !m_hasThumb || width <= 0 || height <= 0)
        return {};
    int32_t rw = 0, rh = 0, tw = 0, th = 0;
    PartSize(kRulerEntry, rw, rh);
    // The reference thumb: entry 4, or the first thumb entry that holds a picture.
    for (int32_t entry = kFirstThumbEntry; entry < m_set.Count() && (tw <= 0 || th <= 0); ++entry)
        PartSize(entry, tw, th);
    if (rw <= 0 || rh <= 0 || tw <= 0 || th <= 0)
        return {};
    const int64_t w = width;
    const int64_t h = height;
    int64_t newRulerWidth = 0, newRulerHeight = 0, thumbHeight = 0, thumbWidth = 0;
    // Here the target size picks the direction, while Layout later decides by the resized ruler.
    bool horizontal = w >= h;
    if (horizontal) {
        newRulerWidth = w;
        // The thicker of ruler and thumb fills the full thickness and the other keeps its
        // proportion. Fitting a 200 by 20 ruler and a 10 by 30 thumb into 300 by 30 gives a ruler
        // of 300 by 20 and a thumb of 10 by 30.
        newRulerHeight = rh < th ? h * rh / th : h;
        thumbHeight = rh < th ? h : h * th / rh;
        thumbWidth = w * tw / rw;
    } else {
        newRulerWidth = rw < tw ? w * rw / tw : w;
        newRulerHeight = h;
        thumbWidth = rw < tw ? w : w * tw / rw;
        thumbHeight = h * th / rh;
    }
    // Every part is resampled even after one failed; the first failure is the answer.
    base::Result<void> result;
    auto keepFirstFailure = [&result](base::Result<void> resized) {
        if (result && !resized)
            result = resized;
    };
    // Arrows scale by the same ratios as the ruler so that they still cover its ends: when it goes
    // from 200 to 300 wide, a 30 wide arrow becomes 45.
    if (newRulerWidth != rw || newRulerHeight != rh) {
        for (int32_t entry : {kFirstArrowEntry, kSecondArrowEntry}) {
            int32_t aw = 0, ah = 0;
            PartSize(entry, aw, ah);
            if (aw <= 0 || ah <= 0)
                continue;
            keepFirstFailure(
                ResizeEntry(entry, int64_t(aw) * newRulerWidth / rw, int64_t(ah) * newRulerHeight / rh));
        }
    }
    for (int32_t entry = kFirstThumbEntry; entry < m_set.Count(); ++entry) {
        int32_t ew = 0, eh = 0;
        PartSize(entry, ew, eh);
        // Empty entries have no proportions to keep.
        if (ew <= 0 || eh <= 0)
            continue;
        // Thumb pictures share the new thickness but each keeps its own aspect ratio: at height
        // 30, a 20 by 15 picture becomes 40 by 30.
        int64_t newWidth = horizontal ? thumbHeight * ew / eh : thumbWidth;
        int64_t newHeight = horizontal ? thumbHeight : thumbWidth * eh / ew;
        keepFirstFailure(ResizeEntry(entry, newWidth, newHeight));
    }
    keepFirstFailure(ResizeEntry(kRulerEntry, newRulerWidth, newRulerHeight));
    // Runs even after a failure, since it reads the sizes back from the entries and so matches
    // whatever they now hold.
    Layout();
    return result;
}

} // namespace controls
