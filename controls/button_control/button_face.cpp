#include "controls/button_control/button_face.h"

#include "controls/child_frame/composite_entry.h"
#include "controls/label_control/caption_drawing.h"
#include "imaging/blits/rect_xywh.h"
#include "imaging/blits/surface_ops.h"
#include "imaging/frames/global_ptr.h"
#include "imaging/kavro_error.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/text.h"

namespace controls {
namespace {

constexpr uint32_t kCaptionFormat = gdi::DT_WORDBREAK | gdi::DT_CENTER;

} // namespace

ButtonFace::ButtonFace() {
    (void)m_set.InitSurfaceSet(3);
    for (int32_t index = 1; index < 3; ++index) {
        if (m_set.SelectSurface(index) == 0)
            m_set.SetSurfaceStyle(imaging::kStyleKeyed);
    }
}

uint32_t ButtonFace::FaceState() const {
    return (m_hasComposite ? kFaceCompositeAttached : 0u) | (m_hasUp ? kFaceHasFrame : 0u) |
           (m_ready ? kFaceReady : 0u);
}

bool ButtonFace::EntryHasPicture(int32_t entry) const {
    const imaging::Surface* surface = m_set.Entry(entry);
    return surface && surface->header;
}

void ButtonFace::EntrySize(int32_t entry, int32_t& width, int32_t& height) const {
    width = height = 0;
    const imaging::Surface* surface = m_set.Entry(entry);
    if (!surface || !surface->header)
        return;
    width = surface->header->bmiHeader.biWidth;
    height = surface->header->bmiHeader.biHeight < 0 ? -surface->header->bmiHeader.biHeight
                                                     : surface->header->bmiHeader.biHeight;
}

void ButtonFace::UpdateReadiness() {
    if (m_hasUp && m_hasComposite) {
        (void)m_set.SelectSurface(m_upEntry);
        EntrySize(m_upEntry, m_width, m_height);
        m_ready = 1;
        return;
    }
    m_ready = 0;
    if (!m_hasUp)
        m_width = m_height = 0;
}

void ButtonFace::FaceSetSurface(const SurfaceInfo* surface) {
    if (!AttachComposite(m_set, surface)) {
        m_hasComposite = 0;
        m_ready = 0;
        return;
    }
    m_hasComposite = 1;
    UpdateReadiness();
}

void ButtonFace::ReleaseFrames() {
    FreeFrameEntries(m_set);
    m_hasUp = 0;
    m_hasDown = 0;
    m_ready = 0;
    m_shownDown = 0;
    m_pressed = 0;
    m_upEntry = 1;
    m_downEntry = 2;
    m_width = m_height = 0;
}

void ButtonFace::FaceClear() {
    ReleaseFrames();
    m_pointerInside = 0;
    m_lit = 0;
}

int ButtonFace::StoreFrame(imaging::PackedDib* frame, int32_t frameIndex, bool& visibleChanged) {
    visibleChanged = false;
    int32_t index = frameIndex + 1;
    if (index < 1 || !m_set.Entry(index)) {
        if (frame)
            (void)imaging::FreeGlobalPtr(frame);
        return imaging::ErrIndexOutOfRange;
    }
    (void)m_set.SelectSurface(index);
    if (frame) {
        int code = m_set.AttachFrameDib(frame, gdi::HPALETTE{}, imaging::kOwnedFrame);
        if (code != 0)
            return code;
        m_set.SetSurfaceStyle(m_backStyle);
        m_set.SetSurfaceKeyColor(m_keyColor);
        if (index == m_upEntry)
            m_hasUp = 1;
        if (index == m_downEntry)
            m_hasDown = 1;
        visibleChanged = (index == m_upEntry && !m_shownDown) || (index == m_downEntry && m_shownDown);
    } else {
        (void)m_set.FreeSurface();
        if (index == m_upEntry) {
            m_hasUp = 0;
            m_ready = 0;
            m_shownDown = 0;
            m_pressed = 0;
            visibleChanged = true;
        }
        if (index == m_downEntry) {
            m_hasDown = 0;
            if (m_shownDown)
                visibleChanged = true;
        }
    }
    UpdateReadiness();
    return 0;
}

int ButtonFace::SetFrameCount(int32_t count) {
    int32_t entries = (count < 2 || count > 0x7FFFFFFE) ? 3 : count + 1;
    int32_t before = m_set.Count();
    int code = m_set.SetSurfaceCount(entries);
    if (code != 0)
        return code;
    for (int32_t index = std::max(before, 1); index < m_set.Count(); ++index) {
        (void)m_set.SelectSurface(index);
        m_set.SetSurfaceStyle(m_backStyle);
        m_set.SetSurfaceKeyColor(m_keyColor);
    }
    // Entries that went take their pictures with them.
    m_hasUp = EntryHasPicture(m_upEntry) ? 1 : 0;
    m_hasDown = EntryHasPicture(m_downEntry) ? 1 : 0;
    UpdateReadiness();
    return 0;
}

void ButtonFace::SetUpEntry(int32_t entry) {
    m_upEntry = entry;
    // The new up entry may be empty or hold a picture of another size: what it holds decides
    // the readiness and the size, so an empty one never keeps the old picture's hit area.
    m_hasUp = EntryHasPicture(entry) ? 1 : 0;
    if (!m_hasUp) {
        m_shownDown = 0;
        m_pressed = 0;
    }
    UpdateReadiness();
}

void ButtonFace::SetDownEntry(int32_t entry) {
    m_downEntry = entry;
    m_hasDown = EntryHasPicture(entry) ? 1 : 0;
}

bool ButtonFace::Unlatch() {
    if (!m_ready || !m_pressed)
        return false;
    m_pressed = 0;
    if (!m_shownDown)
        return false;
    m_shownDown = 0;
    return true;
}

void ButtonFace::SetClickStyle(int32_t style) {
    if (style == 1 || style == 2)
        m_clickStyle = style;
}

void ButtonFace::SetBackStyle(int32_t style) {
    if (style != imaging::kStyleKeyed && style != imaging::kStyleOpaque)
        return;
    m_backStyle = style;
    for (int32_t index = 1; index < m_set.Count(); ++index) {
        (void)m_set.SelectSurface(index);
        m_set.SetSurfaceStyle(style);
    }
}

void ButtonFace::SetKeyColor(base::ColorRef colour) {
    m_keyColor = colour;
    for (int32_t index = 1; index < m_set.Count(); ++index) {
        (void)m_set.SelectSurface(index);
        m_set.SetSurfaceKeyColor(colour);
    }
}

void ButtonFace::SetHiLite(bool on) {
    m_hiLite = on ? 1 : 0;
    if (!on)
        m_lit = 0;
}

void ButtonFace::FaceSetPosition(int32_t x, int32_t y) {
    m_x = x;
    m_y = y;
}

bool ButtonFace::HitTest(int32_t x, int32_t y) {
    if (!imaging::XYWHContains(ButtonRect(), x, y))
        return false;
    if (m_clickStyle == 1 && m_ready) {
        int32_t entry = (m_hasDown && m_shownDown) ? m_downEntry : m_upEntry;
        (void)m_set.SelectSurface(entry);
        return imaging::HitTestSurface(m_set, x - m_x, y - m_y) != 0;
    }
    return true;
}

MouseActions ButtonFace::FacePress(int32_t x, int32_t y) {
    MouseActions actions = kActionMouseDown;
    if (m_ready && HitTest(x, y)) {
        actions |= kActionRepaint;
        m_pressed = 1;
        m_shownDown = 1;
    }
    return actions;
}

MouseActions ButtonFace::FaceMove(int32_t x, int32_t y) {
    if (!m_ready)
        return kActionMouseMove;
    MouseActions actions = 0;
    bool repaint = false;
    bool hit = HitTest(x, y);
    if (hit && !m_pointerInside) {
        if (m_hiLite) {
            m_lit = 1;
            repaint = true;
        }
        actions |= kActionMouseEnter;
        m_pointerInside = 1;
    }
    if (!hit && m_pointerInside) {
        if (m_lit) {
            m_lit = 0;
            repaint = true;
        }
        actions |= kActionMouseLeave;
        m_pointerInside = 0;
    }
    // Off the button a move counts only while a press lasts (as the other faces do).
    if (!hit && !m_pressed)
        return actions | (repaint ? kActionRepaint : 0u);
    actions |= kActionMouseMove;
    if (m_pressed && !m_latch) {
        if (!hit && m_shownDown) {
            m_shownDown = 0;
            repaint = true;
        } else if (hit && !m_shownDown) {
            m_shownDown = 1;
            repaint = true;
        }
    }
    if (repaint)
        actions |= kActionRepaint;
    return actions;
}

MouseActions ButtonFace::FaceRelease(int32_t x, int32_t y) {
    if (m_latch)
        return 0;
    if (!m_ready)
        return kActionClick | kActionMouseUp;
    MouseActions actions = 0;
    if (m_lit && !HitTest(x, y)) {
        m_lit = 0;
        actions |= kActionRepaint;
    }
    if (m_pressed)
        actions |= kActionMouseUp;
    if (m_shownDown)
        actions |= kActionRepaint | kActionClick;
    m_pressed = 0;
    m_shownDown = 0;
    return actions;
}

gdi::Rect ButtonFace::CaptionRect(gdi::HDC dc) const {
    gdi::Rect rect{m_x + m_hiLiteWidth, m_hiLiteWidth, m_x + m_width - m_hiLiteWidth, -m_hiLiteWidth};
    gdi::Rect measured = rect;
    (void)gdi::DrawText(dc, m_caption, &measured, gdi::DT_CALCRECT | kCaptionFormat);
    int32_t textBottom = measured.bottom;
    if (textBottom < m_height) {
        rect.top = m_y + m_height / 2 - textBottom / 2;
        rect.bottom = rect.top + textBottom;
    } else {
        rect.top = m_y;
        rect.bottom = m_y + m_height;
    }
    rect.right = m_x + m_width;
    if (m_shownDown)
        rect = gdi::Rect{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
    return rect;
}

void ButtonFace::DrawCaption(gdi::HDC dc, gdi::HPALETTE palette) {
    gdi::HFONT previousFont;
    if (m_font)
        previousFont = gdi::SelectObject(dc, m_font);
    gdi::HPALETTE previousPalette;
    if (palette) {
        previousPalette = gdi::SelectPalette(dc, palette, false);
        (void)gdi::RealizePalette(dc);
    }
    int32_t previousMode = gdi::SetBkMode(dc, gdi::TRANSPARENT);
    DrawCaptionText(dc, m_caption, CaptionRect(dc), kCaptionFormat, m_textColor, m_shadowText != 0);
    gdi::SetBkMode(dc, previousMode);
    if (palette)
        gdi::SelectPalette(dc, previousPalette, false);
    if (m_font)
        gdi::SelectObject(dc, previousFont);
}

void ButtonFace::FacePaint(const RectXYWH& area) {
    if (!m_ready)
        return;
    (void)m_set.SelectSurface(0);
    m_set.SetSurfaceOrigin(area.left, area.top);
    int32_t shown = ShownEntry();
    (void)m_set.SelectSurface(shown);
    m_set.SetSurfaceOrigin(area.left - m_x, area.top - m_y);
    (void)imaging::CopySurface(m_set, 0, area.width, area.height, imaging::kStyleOfEntry);
    const imaging::Surface* composite = m_set.Entry(0);
    if (!composite || !composite->dc)
        return;
    if (!m_caption.empty())
        DrawCaption(composite->dc, composite->palette);
    if (m_lit || m_forceHiLite) {
        gdi::Rect outline{m_x, m_y, m_x + m_width, m_y + m_height};
        DrawHighlightOutline(composite->dc, composite->palette, outline, m_hiLiteWidth, m_hiLiteColor);
    }
}

void ButtonFace::PaintDesignCaption(gdi::HDC dc, const gdi::Rect& bounds) {
    if (m_caption.empty() || !dc)
        return;
    gdi::HFONT previousFont;
    if (m_font)
        previousFont = gdi::SelectObject(dc, m_font);
    int32_t previousMode = gdi::SetBkMode(dc, gdi::TRANSPARENT);
    gdi::Rect measured = bounds;
    (void)gdi::DrawText(dc, m_caption, &measured, gdi::DT_CALCRECT | kCaptionFormat);
    int32_t textHeight = measured.bottom - measured.top;
    int32_t boundsHeight = bounds.bottom - bounds.top;
    gdi::Rect rect = bounds;
    if (textHeight < boundsHeight) {
        rect.top = bounds.top + (boundsHeight - textHeight) / 2;
        rect.bottom = rect.top + textHeight;
    }
    DrawCaptionText(dc, m_caption, rect, kCaptionFormat, m_textColor, false);
    gdi::SetBkMode(dc, previousMode);
    if (m_font)
        gdi::SelectObject(dc, previousFont);
}

} // namespace controls
