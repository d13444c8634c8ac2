/*
 * Tracks the pointer over a label and draws its box, caption and highlight outline. FaceSetSurface
 * must attach a composite before the composed painting and hit testing do anything; until then the
 * mouse methods return fixed answers. FacePress, FaceMove and FaceRelease update the pressed,
 * inside and lit flags and return the actions to report, and Paint later reads the lit flag. Paint
 * and TextRect share one choice of origin: the label's position on the composite, or 0,0 in the
 * control's own window.
 */
#include "controls/label_control/label_face.h"

#include "controls/child_frame/composite_entry.h"
#include "controls/drawing/design_frame.h"
#include "controls/drawing/highlight_outline.h"
#include "controls/label_control/caption_drawing.h"
#include "imaging/blits/rect_xywh.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/text.h"

#include <algorithm>

namespace controls {

LabelFace::LabelFace() {
    // One entry is always had: the count is within the set's bounds.
    (void)m_set.InitSurfaceSet(1);
}

uint32_t LabelFace::FaceState() const {
    return (m_hasComposite ? kFaceCompositeAttached : 0u) | (m_ready ? kFaceReady : 0u);
}

// A surface that cannot be attached takes the face back to not ready, so FacePaint draws nothing
// until one succeeds.
void LabelFace::FaceSetSurface(const SurfaceInfo* surface) {
    if (!AttachComposite(m_set, surface)) {
        m_hasComposite = false;
        m_ready = false;
        return;
    }
    m_hasComposite = true;
    m_ready = true;
}

void LabelFace::FaceClear() {
    // A label has no pictures: only the interaction state goes.
    m_pressed = false;
    m_pointerInside = false;
    m_lit = false;
}

// Moves the label without changing its size; SetRect sets both.
void LabelFace::FaceSetPosition(int32_t x, int32_t y) {
    m_x = x;
    m_y = y;
}

void LabelFace::SetRect(const RectXYWH& rect) {
    m_x = rect.left;
    m_y = rect.top;
    m_width = rect.width;
    m_height = rect.height;
}

void LabelFace::SetText(std::string text) {
    m_text = std::move(text);
    m_hasText = !m_text.empty();
}

// The lit flag must go here, because FaceMove only clears it while the highlight is on. Turning
// the highlight on with the pointer already inside lights nothing until it enters again.
void LabelFace::SetHiLite(bool on) {
    m_hiLite = on;
    if (!on)
        m_lit = false;
}

bool LabelFace::HitTest(int32_t x, int32_t y) const {
    return imaging::XYWHContains(Rect(), x, y);
}

// The event is reported in every case, but the press is remembered only when it lands on a ready
// label.
MouseActions LabelFace::FacePress(int32_t x, int32_t y) {
    if (m_ready && HitTest(x, y))
        m_pressed = true;
    return kActionMouseDown;
}

// Entering a highlighted label gives enter, move and repaint together. Leaving it gives leave and
// repaint, plus move if the button went down on the label. Without a highlight there is no
// repaint.
MouseActions LabelFace::FaceMove(int32_t x, int32_t y) {
    if (!m_ready)
        return kActionMouseMove;
    MouseActions actions = 0;
    bool repaint = false;
    bool hit = HitTest(x, y);
    if (hit && !m_pointerInside) {
        if (m_hiLite) {
            m_lit = true;
            repaint = true;
        }
        actions |= kActionMouseEnter;
        m_pointerInside = true;
    }
    if (!hit && m_pointerInside) {
        if (m_hiLite) {
            m_lit = false;
            repaint = true;
        }
        actions |= kActionMouseLeave;
        m_pointerInside = false;
    }
    // A press that began on the label keeps move events coming while the pointer is outside.
    if (hit || m_pressed)
        actions |= kActionMouseMove;
    if (repaint)
        actions |= kActionRepaint;
    return actions;
}

MouseActions LabelFace::FaceRelease(int32_t x, int32_t y) {
    if (!m_ready || !m_pressed)
        return kActionClick | kActionMouseUp;
    // A press that began on the label is a click only if it also ends there; dragging off first
    // gives just the mouse up. The press is forgotten either way.
    MouseActions actions = kActionMouseUp;
    if (HitTest(x, y))
        actions |= kActionClick;
    m_pressed = false;
    return actions;
}

uint32_t LabelFace::TextFormat() const {
    uint32_t horizontal = gdi::DT_LEFT;
    if (m_hAlign == HAlignRight)
        horizontal = gdi::DT_RIGHT;
    else if (m_hAlign == HAlignCenter)
        horizontal = gdi::DT_CENTER;
    return horizontal | m_formatFlags;
}

// The caller must already have selected the caption's font into the context, since the vertical
// placement depends on the measured height.
gdi::Rect LabelFace::TextRect(gdi::HDC measuringDc, bool withContext) const {
    // In the control's own window the label's rectangle is its client area.
    int32_t left = withContext ? 0 : m_x;
    int32_t top = withContext ? 0 : m_y;
    gdi::Rect rect{left, top, left + m_width, top + m_height};
    // The highlight width replaces the one-pixel box edge and is not added to it. A label at 10,10
    // of 100 by 40 with a highlight of 2 has the inner rectangle 12, 12, 108, 48.
    int32_t inset = (withContext || m_backStyle == 2) ? 1 : 0;
    if (m_hiLite)
        inset = m_hiLiteWidth;
    rect = gdi::Rect{rect.left + inset, rect.top + inset, rect.right - inset, rect.bottom - inset};
    if (!m_hasText)
        return rect;
    // Only the measured bottom is used. The measured width is discarded below, because right and
    // centre alignment need the full width to align in.
    gdi::Rect measured = rect;
    (void)gdi::DrawText(measuringDc, m_text, &measured, TextFormat() | gdi::DT_CALCRECT);
    int32_t textTop = rect.top;
    int32_t measuredBottom = measured.bottom;
    // With no inset, y 10, height 40 and text 16 high, the measured bottom is 26. Bottom alignment
    // then gives 34 to 50, and centre gives 22 to 38.
    if (m_vAlign == VAlignBottom) {
        measured.top = 2 * textTop + m_height - measuredBottom;
        measured.bottom = m_height + 2 * textTop - top;
    } else if (m_vAlign == VAlignCenter) {
        measured.top = textTop + m_height / 2 - (measuredBottom - textTop) / 2;
        measured.bottom = measuredBottom + measured.top - top;
    } else {
        measured.top = textTop;
        measured.bottom = measuredBottom;
    }
    // The right edge keeps the highlight's inset whether the highlight is on or not.
    measured.right = left + m_width - m_hiLiteWidth;
    measured.left = rect.left;
    return measured;
}

void LabelFace::FacePaint(const RectXYWH&) {
    // The composite's context carries the backdrop's clip of the area being composed.
    if (m_ready)
        Paint(gdi::HDC{});
}

// The box comes first, then the caption, then the outline, so that each lies over the one before.
void LabelFace::Paint(gdi::HDC ownDc) {
    bool withContext = static_cast<bool>(ownDc);
    const imaging::Surface* composite = m_set.Entry(0);
    gdi::HDC dc = ownDc;
    gdi::HPALETTE palette;
    if (!withContext) {
        // Without a composite context there is nowhere to draw.
        if (!composite || !composite->dc)
            return;
        dc = composite->dc;
        palette = composite->palette;
    }
    int32_t left = withContext ? 0 : m_x;
    int32_t top = withContext ? 0 : m_y;
    if (withContext || m_backStyle == 2) {
        gdi::Rect box{left, top, left + m_width, top + m_height};
        Draw3DRect(dc, box, FrameStyle::Raised, m_backColor, ShadeColor(m_backColor, 40),
                   ShadeColor(m_backColor, -40));
    }
    if (m_hasText) {
        gdi::HFONT previousFont;
        // The composite's context is shared with the backdrop, so the font, palette and background
        // mode are put back after the caption. The palette stays null in the control's own window,
        // and its steps are skipped there.
        if (m_font)
            previousFont = gdi::SelectObject(dc, m_font);
        gdi::HPALETTE previousPalette;
        if (palette) {
            previousPalette = gdi::SelectPalette(dc, palette, false);
            (void)gdi::RealizePalette(dc);
        }
        // Keeps DrawText from filling behind the letters and covering the backdrop or box.
        int32_t previousMode = gdi::SetBkMode(dc, gdi::TRANSPARENT);
        gdi::Rect rect = TextRect(dc, withContext);
        DrawCaptionText(dc, m_text, rect, TextFormat(), m_textColor, m_shadowText);
        gdi::SetBkMode(dc, previousMode);
        if (palette)
            gdi::SelectPalette(dc, previousPalette, false);
        if (m_font)
            gdi::SelectObject(dc, previousFont);
    }
    if (m_lit && !withContext && composite && composite->header) {
        // A negative biHeight marks a top-down bitmap, so its magnitude is taken.
        int32_t compositeWidth = composite->header->bmiHeader.biWidth;
        int32_t compositeHeight = composite->header->bmiHeader.biHeight < 0
                                      ? -composite->header->bmiHeader.biHeight
                                      : composite->header->bmiHeader.biHeight;
        // Keeps the outline within the composite. At x 150 and width 100 on a composite 200 wide,
        // the right edge becomes 200 and not 250.
        gdi::Rect outline{std::max(m_x, 0), std::max(m_y, 0), std::min(m_x + m_width, compositeWidth),
                          std::min(m_y + m_height, compositeHeight)};
        DrawHighlightOutline(dc, palette, outline, m_hiLiteWidth, m_hiLiteColor);
    }
}

} // namespace controls
