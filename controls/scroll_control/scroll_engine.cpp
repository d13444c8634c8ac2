#include "controls/scroll_control/scroll_engine.h"

#include "controls/child_frame/composite_entry.h"
#include "imaging/blits/surface_ops.h"
#include "imaging/frames/global_ptr.h"
#include "imaging/kavro_error.h"

#include <algorithm>
#include <limits>

namespace controls {
namespace {

constexpr int32_t kCompositeEntry = 0;
constexpr int32_t kFirstArrowEntry = 1;
constexpr int32_t kSecondArrowEntry = 2;
constexpr int32_t kRulerEntry = 3;
constexpr int32_t kFirstThumbEntry = 4;
constexpr int32_t kStartEntries = 5;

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

ScrollEngine::ScrollEngine() {
    (void)m_set.InitSurfaceSet(kStartEntries);
    for (int32_t entry = 1; entry < kStartEntries; ++entry) {
        (void)m_set.SelectSurface(entry);
        m_set.SetSurfaceStyle(imaging::kStyleKeyed);
        m_set.SetSurfaceKeyColor(m_keyColor);
    }
}

uint32_t ScrollEngine::FaceState() const {
    return (m_hasComposite ? kFaceCompositeAttached : 0u) |
           ((m_hasRuler && m_hasThumb) ? kFaceHasFrame : 0u) | (m_ready ? kFaceReady : 0u);
}

bool ScrollEngine::EntryHasPicture(int32_t entry) const {
    const imaging::Surface* surface = m_set.Entry(entry);
    return surface && surface->header && surface->header->bmiHeader.biWidth != 0 &&
           surface->header->bmiHeader.biHeight != 0;
}

void ScrollEngine::PartSize(int32_t entry, int32_t& width, int32_t& height) const {
    width = height = 0;
    const imaging::Surface* surface = m_set.Entry(entry);
    if (!surface || !surface->header)
        return;
    width = surface->header->bmiHeader.biWidth;
    int32_t rows = surface->header->bmiHeader.biHeight;
    height = rows < 0 ? -rows : rows;
}

void ScrollEngine::FrameSize(int32_t frameIndex, int32_t& width, int32_t& height) const {
    PartSize(frameIndex + 1, width, height);
}

bool ScrollEngine::FrameHasPicture(int32_t frameIndex) const {
    return EntryHasPicture(frameIndex + 1);
}

void ScrollEngine::UpdatePresence() {
    m_hasRuler = EntryHasPicture(kRulerEntry) ? 1 : 0;
    m_hasArrow1 = EntryHasPicture(kFirstArrowEntry) ? 1 : 0;
    m_hasArrow2 = EntryHasPicture(kSecondArrowEntry) ? 1 : 0;
    m_hasThumb = 0;
    for (int32_t entry = kFirstThumbEntry; entry < m_set.Count(); ++entry) {
        if (EntryHasPicture(entry)) {
            m_hasThumb = 1;
            break;
        }
    }
}

int32_t ScrollEngine::ThumbOffset(int64_t v) const {
    int64_t range = int64_t(m_maxValue) - int64_t(m_minValue);
    if (range == 0 || m_track <= 0)
        return 0;
    return MulDiv64(v - int64_t(m_minValue), m_track, range);
}

void ScrollEngine::PlaceThumb() {
    int32_t offset = ThumbOffset(m_value);
    if (m_vertical)
        m_thumb.top = ClampToInt32(int64_t(offset) + m_arrow1.height + m_ruler.top);
    else
        m_thumb.left = ClampToInt32(int64_t(offset) + m_arrow1.width + m_ruler.left);
}

void ScrollEngine::Layout() {
    UpdatePresence();
    if (!m_hasRuler || !m_hasThumb || !m_hasComposite) {
        m_ready = 0;
        return;
    }
    int32_t rw = 0, rh = 0, tw = 0, th = 0;
    PartSize(kRulerEntry, rw, rh);
    PartSize(m_thumbEntry, tw, th);
    m_ruler.width = rw;
    m_ruler.height = rh;
    m_thumb.width = tw;
    m_thumb.height = th;
    m_arrow1 = RectXYWH{};
    m_arrow2 = RectXYWH{};
    if (m_hasArrow1)
        PartSize(kFirstArrowEntry, m_arrow1.width, m_arrow1.height);
    if (m_hasArrow2)
        PartSize(kSecondArrowEntry, m_arrow2.width, m_arrow2.height);
    m_vertical = rw < rh ? 1 : 0;
    if (m_vertical) {
        m_ruler.top = m_y;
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
    m_ready = 1;
}

RectXYWH ScrollEngine::BarExtent() const {
    return imaging::XYWHUnion(m_ruler, m_thumb);
}

void ScrollEngine::FaceSetSurface(const SurfaceInfo* surface) {
    if (!AttachComposite(m_set, surface)) {
        m_hasComposite = 0;
        m_ready = 0;
        return;
    }
    m_hasComposite = 1;
    Layout();
}

void ScrollEngine::FaceClear() {
    FreeFrameEntries(m_set);
    m_hasRuler = m_hasThumb = m_hasArrow1 = m_hasArrow2 = 0;
    m_ready = 0;
    m_arrow1Pressed = m_arrow1Down = m_arrow2Pressed = m_arrow2Down = 0;
    m_pageBeforePressed = m_pageBeforeDown = m_pageAfterPressed = m_pageAfterDown = 0;
    m_dragging = m_overTrack = m_hovering = m_pressedAny = 0;
    m_repeatKind = 0;
    m_repeatCount = 0;
    m_ruler = m_thumb = m_arrow1 = m_arrow2 = m_spare = RectXYWH{};
    m_track = 0;
    m_thumbEntry = kFirstThumbEntry;
}

int ScrollEngine::StoreFrame(imaging::PackedDib* frame, int32_t frameIndex) {
    int32_t entry = frameIndex + 1;
    if (frameIndex < 0 || !m_set.Entry(entry)) {
        (void)imaging::FreeGlobalPtr(frame);
        return imaging::ErrIndexOutOfRange;
    }
    int32_t oldWidth = 0, oldHeight = 0;
    PartSize(entry, oldWidth, oldHeight);
    (void)m_set.SelectSurface(entry);
    int code = m_set.AttachFrameDib(frame, gdi::HPALETTE{}, imaging::kOwnedFrame);
    if (code != 0)
        return code;
    int32_t style = entry == kRulerEntry        ? m_rulerStyle
                    : entry >= kFirstThumbEntry ? m_thumbStyle
                                                : imaging::kStyleKeyed;
    m_set.SetSurfaceStyle(style);
    m_set.SetSurfaceKeyColor(m_keyColor);
    if (entry == kFirstArrowEntry || entry == kSecondArrowEntry) {
        int32_t width = 0, height = 0;
        PartSize(entry, width, height);
        UpdatePresence();
        if (width != oldWidth || height != oldHeight)
            Layout();
        return 0;
    }
    Layout();
    return 0;
}

int ScrollEngine::SetFrameCount(int32_t count) {
    int32_t entries = (count < 4 || count > 0x7FFFFFFE) ? kStartEntries : count + 1;
    int32_t before = m_set.Count();
    int code = m_set.SetSurfaceCount(entries);
    if (code != 0)
        return code;
    for (int32_t entry = std::max(before, 1); entry < m_set.Count(); ++entry) {
        (void)m_set.SelectSurface(entry);
        m_set.SetSurfaceStyle(entry >= kFirstThumbEntry ? m_thumbStyle : imaging::kStyleKeyed);
        m_set.SetSurfaceKeyColor(m_keyColor);
    }
    if (m_thumbEntry >= m_set.Count())
        m_thumbEntry = m_set.Count() - 1;
    Layout();
    return 0;
}

void ScrollEngine::SetRange(int32_t minValue, int32_t maxValue) {
    m_minValue = minValue;
    m_maxValue = maxValue;
    m_sign = maxValue >= minValue ? 1 : -1;
}

void ScrollEngine::SetThumbFrame(int32_t frameIndex) {
    if (!m_set.Entry(frameIndex + 1) || frameIndex < kFirstThumbFrame)
        return;
    m_thumbEntry = frameIndex + 1;
    Layout();
}

void ScrollEngine::SetRulerStyle(int32_t style) {
    bool changed = style != m_rulerStyle;
    m_rulerStyle = style;
    if (m_set.SelectSurface(kRulerEntry) == 0)
        m_set.SetSurfaceStyle(style);
    if (changed)
        Layout();
}

void ScrollEngine::SetThumbStyle(int32_t style) {
    if (style != imaging::kStyleKeyed && style != imaging::kStyleOpaque)
        return;
    m_thumbStyle = style;
    for (int32_t entry = kFirstThumbEntry; entry < m_set.Count(); ++entry) {
        (void)m_set.SelectSurface(entry);
        m_set.SetSurfaceStyle(style);
    }
}

void ScrollEngine::SetKeyColor(base::ColorRef colour) {
    m_keyColor = colour;
    for (int32_t entry = 1; entry < m_set.Count(); ++entry) {
        (void)m_set.SelectSurface(entry);
        m_set.SetSurfaceKeyColor(colour);
    }
}

void ScrollEngine::FaceSetPosition(int32_t x, int32_t y) {
    m_x = x;
    m_y = y;
    Layout();
}

void ScrollEngine::SetValue(int64_t v, MouseActions& actions) {
    int64_t low = std::min(m_minValue, m_maxValue);
    int64_t high = std::max(m_minValue, m_maxValue);
    int32_t clamped = static_cast<int32_t>(std::clamp(v, low, high));
    int32_t previous = m_value;
    m_value = clamped;
    if (!m_ready)
        return;
    PlaceThumb();
    if (clamped != previous)
        actions |= kActionThumbChange | kActionRepaint;
}

// ---- Hit testing ----

bool ScrollEngine::OnThumb(int32_t x, int32_t y) {
    if (!imaging::XYWHContains(m_thumb, x, y))
        return false;
    if (m_thumbClickStyle == 1 && m_ready) {
        if (m_set.SelectSurface(m_thumbEntry) != 0)
            return false;
        return imaging::HitTestSurface(m_set, x - m_thumb.left, y - m_thumb.top) != 0;
    }
    return true;
}

bool ScrollEngine::RulerPixelCounts(int32_t x, int32_t y) {
    if (m_rulerClickStyle != 1 || !m_ready)
        return true;
    if (m_set.SelectSurface(kRulerEntry) != 0)
        return false;
    return imaging::HitTestSurface(m_set, x - m_ruler.left, y - m_ruler.top) != 0;
}

int32_t ScrollEngine::HitZone(int32_t x, int32_t y) {
    if (OnThumb(x, y))
        return kZoneThumb;
    if (!imaging::XYWHContains(m_ruler, x, y))
        return kZoneNone;
    if (m_hasArrow1 && imaging::XYWHContains(m_arrow1, x, y) && RulerPixelCounts(x, y))
        return kZoneFirstArrow;
    if (m_hasArrow2 && imaging::XYWHContains(m_arrow2, x, y) && RulerPixelCounts(x, y))
        return kZoneSecondArrow;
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
    if (before.width >= 0 && before.height >= 0 && imaging::XYWHContains(before, x, y) &&
        RulerPixelCounts(x, y))
        return kZoneTrackBefore;
    if (after.width >= 0 && after.height >= 0 && imaging::XYWHContains(after, x, y) && RulerPixelCounts(x, y))
        return kZoneTrackAfter;
    return kZoneNone;
}

bool ScrollEngine::OverBar(int32_t x, int32_t y) {
    if (OnThumb(x, y))
        return true;
    return imaging::XYWHContains(m_ruler, x, y) && RulerPixelCounts(x, y);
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
    m_pressedAny = 1;
    const int64_t sign = m_sign;
    switch (zone) {
    case kZoneThumb:
        if (!m_dragging) {
            m_dragging = 1;
            m_grabDX = x - m_thumb.left;
            m_grabDY = y - m_thumb.top;
            actions |= kActionThumbGrab;
        }
        break;
    case kZoneFirstArrow:
        actions |= kActionLineUp;
        SetValue(int64_t(m_value) - int64_t(m_lineInc) * sign, actions);
        m_repeatKind = kRepeatFirstArrow;
        m_arrow1Pressed = m_arrow1Down = 1;
        // The pressed-arrow overlay appears.
        if (m_hasArrow1)
            actions |= kActionRepaint;
        break;
    case kZoneSecondArrow:
        actions |= kActionLineDown;
        SetValue(int64_t(m_value) + int64_t(m_lineInc) * sign, actions);
        m_repeatKind = kRepeatSecondArrow;
        m_arrow2Pressed = m_arrow2Down = 1;
        if (m_hasArrow2)
            actions |= kActionRepaint;
        break;
    case kZoneTrackBefore:
        SetValue(int64_t(m_value) - int64_t(m_pageInc) * sign, actions);
        actions |= kActionPageUp;
        m_repeatKind = kRepeatTrackBefore;
        m_pageBeforePressed = m_pageBeforeDown = 1;
        break;
    case kZoneTrackAfter:
        SetValue(int64_t(m_value) + int64_t(m_pageInc) * sign, actions);
        actions |= kActionPageDown;
        m_repeatKind = kRepeatTrackAfter;
        m_pageAfterPressed = m_pageAfterDown = 1;
        break;
    default:
        break;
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
    if (over && !m_hovering) {
        actions |= kActionMouseEnter;
        m_hovering = 1;
    } else if (!over && m_hovering) {
        actions |= kActionMouseLeave;
        m_hovering = 0;
    }
    if (over || m_pressedAny)
        actions |= kActionMouseMove;
    int32_t zone = HitZone(x, y);
    const int64_t sign = m_sign;

    if (m_dragging) {
        m_overTrack = (zone == kZoneThumb || imaging::XYWHContains(m_ruler, x, y)) ? 1 : 0;
        if (!m_overTrack)
            return actions;
        int64_t p = m_vertical ? int64_t(y) - m_grabDY - m_ruler.top - m_arrow1.height
                               : int64_t(x) - m_grabDX - m_ruler.left - m_arrow1.width;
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
        int32_t next = m_track > 0
                           ? ClampToInt32((int64_t(m_maxValue) - m_minValue) * p / m_track + m_minValue)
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
            m_thumb.top = ClampToInt32(std::max(low, std::min(int64_t(y) - m_grabDY, high)));
        } else {
            int64_t low = int64_t(m_ruler.left) + m_arrow1.width;
            int64_t high = int64_t(m_ruler.left) + m_ruler.width - m_arrow2.width - m_thumb.width;
            m_thumb.left = ClampToInt32(std::max(low, std::min(int64_t(x) - m_grabDX, high)));
        }
        return actions;
    }
    if (m_arrow2Pressed) {
        if (m_arrow2Down && zone != kZoneSecondArrow) {
            m_arrow2Down = 0;
            actions |= kActionRepaint;
        }
        if (m_arrow2Down)
            return actions;
        if (zone == kZoneSecondArrow) {
            m_arrow2Down = 1;
            actions |= kActionLineDown | (m_hasArrow2 ? kActionRepaint : 0);
            SetValue(int64_t(m_value) + int64_t(m_lineInc) * sign, actions);
            m_repeatKind = kRepeatSecondArrow;
        }
        return actions;
    }
    if (m_arrow1Pressed) {
        if (m_arrow1Down && zone != kZoneFirstArrow) {
            m_arrow1Down = 0;
            actions |= kActionRepaint;
        }
        if (m_arrow1Down)
            return actions;
        if (zone == kZoneFirstArrow) {
            m_arrow1Down = 1;
            actions |= kActionLineUp | (m_hasArrow1 ? kActionRepaint : 0);
            SetValue(int64_t(m_value) - int64_t(m_lineInc) * sign, actions);
            m_repeatKind = kRepeatFirstArrow;
        }
        return actions;
    }
    if (m_pageAfterPressed) {
        if (m_pageAfterDown && zone != kZoneTrackAfter)
            m_pageAfterDown = 0;
        if (m_pageAfterDown)
            return actions;
        if (zone == kZoneTrackAfter) {
            m_pageAfterDown = 1;
            actions |= kActionPageDown;
            SetValue(int64_t(m_value) + int64_t(m_pageInc) * sign, actions);
            m_repeatKind = kRepeatTrackAfter;
        }
        return actions;
    }
    if (m_pageBeforePressed) {
        if (m_pageBeforeDown && zone != kZoneTrackBefore)
            m_pageBeforeDown = 0;
        if (m_pageBeforeDown)
            return actions;
        if (zone == kZoneTrackBefore) {
            m_pageBeforeDown = 1;
            actions |= kActionPageUp;
            SetValue(int64_t(m_value) - int64_t(m_pageInc) * sign, actions);
            m_repeatKind = kRepeatTrackBefore;
        }
    }
    return actions;
}

MouseActions ScrollEngine::FaceRelease(int32_t x, int32_t y) {
    if (!m_ready)
        return kActionClick | kActionMouseUp;
    MouseActions actions = 0;
    if (m_pressedAny) {
        actions |= kActionMouseUp;
        m_pressedAny = 0;
    }
    m_lastX = x;
    m_lastY = y;
    if (m_dragging) {
        m_dragging = 0;
        m_overTrack = 0;
        actions |= kActionThumbRelease;
        return actions;
    }
    if (m_arrow2Pressed) {
        if (m_arrow2Down)
            actions |= kActionRepaint;
        m_arrow2Pressed = m_arrow2Down = 0;
    } else if (m_arrow1Pressed) {
        if (m_arrow1Down)
            actions |= kActionRepaint;
        m_arrow1Pressed = m_arrow1Down = 0;
    } else if (m_pageBeforePressed) {
        m_pageBeforePressed = m_pageBeforeDown = 0;
    } else if (m_pageAfterPressed) {
        m_pageAfterPressed = m_pageAfterDown = 0;
    }
    return actions;
}

// ---- Auto-repeat ----

int64_t ScrollEngine::LineStep() const {
    // The step doubles every 16 ticks; the shift wraps after 31 doublings. In 64 bits the
    // largest step, 2^31 << 31, still fits, and SetValue clamps the sum into the range.
    int32_t shift = (m_repeatCount / 16) % 32;
    return int64_t(m_lineInc) * (int64_t(1) << shift);
}

MouseActions ScrollEngine::RepeatStep() {
    MouseActions actions = static_cast<MouseActions>(m_repeatKind);
    const int64_t sign = m_sign;
    switch (m_repeatKind) {
    case kRepeatFirstArrow:
        if (!m_arrow1Down)
            return actions;
        SetValue(int64_t(m_value) - LineStep() * sign, actions);
        break;
    case kRepeatSecondArrow:
        if (!m_arrow2Down)
            return actions;
        SetValue(int64_t(m_value) + LineStep() * sign, actions);
        break;
    case kRepeatTrackBefore:
        if ((m_vertical ? m_lastY : m_lastX) < (m_vertical ? m_thumb.top : m_thumb.left))
            SetValue(int64_t(m_value) - int64_t(m_pageInc) * sign, actions);
        break;
    case kRepeatTrackAfter:
        if ((m_vertical ? m_thumb.top + m_thumb.height : m_thumb.left + m_thumb.width) <
            (m_vertical ? m_lastY : m_lastX))
            SetValue(int64_t(m_value) + int64_t(m_pageInc) * sign, actions);
        break;
    default:
        break;
    }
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
    (void)m_set.SelectSurface(kCompositeEntry);
    m_set.SetSurfaceOrigin(overlap.left, overlap.top);
    (void)m_set.SelectSurface(entry);
    m_set.SetSurfaceOrigin(overlap.left - part.left, overlap.top - part.top);
    (void)imaging::CopySurface(m_set, kCompositeEntry, overlap.width, overlap.height, imaging::kStyleOfEntry);
}

void ScrollEngine::FacePaint(const RectXYWH& area) {
    if (!m_ready)
        return;
    PaintPart(kRulerEntry, m_ruler, area);
    PaintPart(m_thumbEntry, m_thumb, area);
    if (m_arrow1Down)
        PaintPart(kFirstArrowEntry, m_arrow1, area);
    if (m_arrow2Down)
        PaintPart(kSecondArrowEntry, m_arrow2, area);
}

// ---- Fit by stretching ----

int ScrollEngine::StretchToSize(int32_t width, int32_t height) {
    m_width = width;
    m_height = height;
    UpdatePresence();
    if (!m_hasRuler || !m_hasThumb || width <= 0 || height <= 0)
        return 0;
    int32_t rw = 0, rh = 0, tw = 0, th = 0;
    PartSize(kRulerEntry, rw, rh);
    // The reference thumb: entry 4, or the first thumb entry that holds a picture.
    for (int32_t entry = kFirstThumbEntry; entry < m_set.Count() && (tw <= 0 || th <= 0); ++entry)
        PartSize(entry, tw, th);
    if (rw <= 0 || rh <= 0 || tw <= 0 || th <= 0)
        return 0;
    const int64_t w = width;
    const int64_t h = height;
    int64_t newRulerWidth = 0, newRulerHeight = 0, thumbHeight = 0, thumbWidth = 0;
    bool horizontal = w >= h;
    if (horizontal) {
        newRulerWidth = w;
        newRulerHeight = rh < th ? h * rh / th : h;
        thumbHeight = rh < th ? h : h * th / rh;
        thumbWidth = w * tw / rw;
    } else {
        newRulerWidth = rw < tw ? w * rw / tw : w;
        newRulerHeight = h;
        thumbWidth = rw < tw ? w : w * tw / rw;
        thumbHeight = h * th / rh;
    }
    int result = 0;
    if (newRulerWidth != rw || newRulerHeight != rh) {
        for (int32_t entry : {kFirstArrowEntry, kSecondArrowEntry}) {
            int32_t aw = 0, ah = 0;
            PartSize(entry, aw, ah);
            if (aw <= 0 || ah <= 0)
                continue;
            (void)m_set.SelectSurface(entry);
            int code = imaging::ResizeSurface(m_set, ClampToInt32(int64_t(aw) * newRulerWidth / rw),
                                              ClampToInt32(int64_t(ah) * newRulerHeight / rh));
            if (code != 0 && result == 0)
                result = code;
        }
    }
    for (int32_t entry = kFirstThumbEntry; entry < m_set.Count(); ++entry) {
        int32_t ew = 0, eh = 0;
        PartSize(entry, ew, eh);
        // Empty entries have no proportions to keep.
        if (ew <= 0 || eh <= 0)
            continue;
        int64_t newWidth = horizontal ? thumbHeight * ew / eh : thumbWidth;
        int64_t newHeight = horizontal ? thumbHeight : thumbWidth * eh / ew;
        (void)m_set.SelectSurface(entry);
        int code = imaging::ResizeSurface(m_set, ClampToInt32(newWidth), ClampToInt32(newHeight));
        if (code != 0 && result == 0)
            result = code;
    }
    (void)m_set.SelectSurface(kRulerEntry);
    int code = imaging::ResizeSurface(m_set, ClampToInt32(newRulerWidth), ClampToInt32(newRulerHeight));
    if (code != 0 && result == 0)
        result = code;
    Layout();
    return result;
}

} // namespace controls
