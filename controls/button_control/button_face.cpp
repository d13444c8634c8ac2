/*
 * Keeps a button's pictures in a surface set, follows the pointer over them and draws the result
 * into a backdrop's composite. Picture entries start at 1, so frame n lives in entry n + 1, apart
 * from the composite's own entry. The button becomes ready once it has both a composite and an up
 * picture, in whichever order they arrive. Mouse methods change the pressed, shown and lit state
 * and return action bits; they draw nothing, and the caller is left to raise events and have
 * FacePaint run. Many methods move the set's current selection, so code that works on an entry
 * selects it first.
 */
#include "controls/button_control/button_face.h"

#include "controls/child_frame/composite_entry.h"
#include "controls/drawing/highlight_outline.h"
#include "controls/label_control/caption_drawing.h"
#include "imaging/blits/rect_xywh.h"
#include "imaging/blits/surface_ops.h"
#include "imaging/kavro_error.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/palette.h"
#include "platform/gdi/text.h"

namespace controls {
namespace {

// Measuring and drawing must use the same format, or the lines would break differently from what
// was measured. Vertical centring is worked out by hand, since DrawText centres vertically for
// single-line text only.
constexpr uint32_t kCaptionFormat = gdi::DT_WORDBREAK | gdi::DT_CENTER;

} // namespace

ButtonFace::ButtonFace() {
    // Three entries are always had: the count is within the set's bounds and the table is small.
    (void)m_set.InitSurfaceSet(3);
    for (int32_t index = 1; index < 3; ++index) {
        if (m_set.SelectSurface(index))
            m_set.SetSurfaceStyle(imaging::kStyleKeyed);
    }
}

// The frame bit speaks for the up picture alone; a missing down picture is not reported.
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
    // A negative height marks a top-down bitmap, so -32 is reported as 32.
    height = surface->header->bmiHeader.biHeight < 0 ? -surface->header->bmiHeader.biHeight
                                                     : surface->header->bmiHeader.biHeight;
}

// The size comes from the up picture, even while the down one is shown. Without an up picture it
// falls to zero; with one but no composite it stays as it was, and the button is merely not ready.
void ButtonFace::UpdateReadiness() {
    if (m_hasUp && m_hasComposite) {
        EntrySize(m_upEntry, m_width, m_height);
        m_ready = m_set.SelectSurface(m_upEntry).Ok();
        return;
    }
    m_ready = false;
    if (!m_hasUp)
        m_width = m_height = 0;
}

// A failed attach leaves the pictures loaded, so a later successful one makes the button ready
// again without a reload.
void ButtonFace::FaceSetSurface(const SurfaceInfo* surface) {
    if (!AttachComposite(m_set, surface)) {
        m_hasComposite = false;
        m_ready = false;
        return;
    }
    m_hasComposite = true;
    UpdateReadiness();
}

// The composite stays attached, so the next up picture makes the button ready at once. The pointer
// state is also kept, and FaceClear is the call that resets it as well.
void ButtonFace::ReleaseFrames() {
    FreeFrameEntries(m_set);
    m_hasUp = false;
    m_hasDown = false;
    m_ready = false;
    m_shownDown = false;
    m_pressed = false;
    m_upEntry = 1;
    m_downEntry = 2;
    m_width = m_height = 0;
}

void ButtonFace::FaceClear() {
    ReleaseFrames();
    m_pointerInside = false;
    m_lit = false;
}

// A null frame empties the entry. A refused frame travels back inside the result, so the caller
// does not lose it. Frame -1 would map to entry 0 and is refused, which keeps pictures out of the
// entries below 1.
imaging::FrameHandover ButtonFace::StoreFrame(imaging::GlobalPtr<imaging::PackedDib> frame,
                                              int32_t frameIndex, bool& visibleChanged) {
    visibleChanged = false;
    int32_t index = frameIndex + 1;
    if (index < 1 || !m_set.Entry(index) || !m_set.SelectSurface(index))
        return imaging::FrameHandover::Refused(base::Failure{imaging::ErrIndexOutOfRange}, std::move(frame));
    if (frame) {
        imaging::FrameHandover stored = m_set.AttachFrameDib(std::move(frame), gdi::HPALETTE{});
        if (!stored)
            return stored;
        m_set.SetSurfaceStyle(m_backStyle);
        m_set.SetSurfaceKeyColor(m_keyColor);
        // Two separate tests, because the up and down entries may be the same one.
        if (index == m_upEntry)
            m_hasUp = true;
        if (index == m_downEntry)
            m_hasDown = true;
        // Loading the down picture while the button is up changes nothing on screen, so no repaint
        // is reported.
        visibleChanged = (index == m_upEntry && !m_shownDown) || (index == m_downEntry && m_shownDown);
    } else {
        m_set.FreeSurface();
        if (index == m_upEntry) {
            m_hasUp = false;
            m_ready = false;
            m_shownDown = false;
            m_pressed = false;
            visibleChanged = true;
        }
        if (index == m_downEntry) {
            m_hasDown = false;
            if (m_shownDown)
                visibleChanged = true;
        }
    }
    UpdateReadiness();
    return {};
}

base::Result<void> ButtonFace::SetFrameCount(int32_t count) {
    // One entry is added for the composite, so 5 frames need 6 entries. Counts below 2 fall back
    // to 3 entries, as does 0x7FFFFFFF, where adding one would overflow.
    int32_t entries = (count < 2 || count > 0x7FFFFFFE) ? 3 : count + 1;
    int32_t before = m_set.Count();
    if (base::Result<void> resized = m_set.SetSurfaceCount(entries); !resized)
        return resized;
    // Growing from 3 to 6 entries styles 3, 4 and 5; after shrinking the loop does not run.
    for (int32_t index = std::max(before, 1); index < m_set.Count(); ++index)
        StyleEntry(index);
    // Entries that went take their pictures with them.
    m_hasUp = EntryHasPicture(m_upEntry);
    m_hasDown = EntryHasPicture(m_downEntry);
    UpdateReadiness();
    return {};
}

// Leaves the entry selected, so callers cannot count on their earlier selection.
void ButtonFace::StyleEntry(int32_t index) {
    if (!m_set.SelectSurface(index))
        return;
    m_set.SetSurfaceStyle(m_backStyle);
    m_set.SetSurfaceKeyColor(m_keyColor);
}

void ButtonFace::SetUpEntry(int32_t entry) {
    m_upEntry = entry;
    // The new up entry may be empty or hold a picture of another size: what it holds decides
    // the readiness and the size, so an empty one never keeps the old picture's hit area.
    m_hasUp = EntryHasPicture(entry);
    if (!m_hasUp) {
        m_shownDown = false;
        m_pressed = false;
    }
    UpdateReadiness();
}

// Readiness and size do not depend on the down picture, so an empty entry leaves the button
// usable.
void ButtonFace::SetDownEntry(int32_t entry) {
    m_downEntry = entry;
    m_hasDown = EntryHasPicture(entry);
}

// True means the shown picture changed and a repaint is due. The press is dropped even when the up
// picture was already showing.
bool ButtonFace::Unlatch() {
    if (!m_ready || !m_pressed)
        return false;
    m_pressed = false;
    if (!m_shownDown)
        return false;
    m_shownDown = false;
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
    for (int32_t index = 1; index < m_set.Count(); ++index)
        StyleEntry(index);
}

// The colour is remembered as well as applied, so pictures stored later receive it too.
void ButtonFace::SetKeyColor(base::ColorRef colour) {
    m_keyColor = colour;
    for (int32_t index = 1; index < m_set.Count(); ++index)
        StyleEntry(index);
}

void ButtonFace::SetHiLite(bool on) {
    m_hiLite = on;
    if (!on)
        m_lit = false;
}

void ButtonFace::FaceSetPosition(int32_t x, int32_t y) {
    m_x = x;
    m_y = y;
}

// Style 1 also tests the shown picture at that point: with the button at (100, 50), a pointer at
// (105, 52) tests pixel (5, 2). Style 2, or a button that is not ready, settles for the rectangle.
bool ButtonFace::HitTest(int32_t x, int32_t y) {
    if (!imaging::XYWHContains(ButtonRect(), x, y))
        return false;
    if (m_clickStyle == 1 && m_ready)
        return m_set.SelectSurface(ShownEntry()) && imaging::HitTestSurface(m_set, x - m_x, y - m_y);
    return true;
}

// MouseDown is reported even for a miss; the picture goes down only on a hit.
MouseActions ButtonFace::FacePress(int32_t x, int32_t y) {
    MouseActions actions = kActionMouseDown;
    if (m_ready && HitTest(x, y)) {
        actions |= kActionRepaint;
        m_pressed = true;
        m_shownDown = true;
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
            m_lit = true;
            repaint = true;
        }
        actions |= kActionMouseEnter;
        m_pointerInside = true;
    }
    if (!hit && m_pointerInside) {
        if (m_lit) {
            m_lit = false;
            repaint = true;
        }
        actions |= kActionMouseLeave;
        m_pointerInside = false;
    }
    // Off the button a move counts only while a press lasts (as the other faces do).
    if (!hit && !m_pressed)
        return actions | (repaint ? kActionRepaint : 0u);
    actions |= kActionMouseMove;
    // Dragging off raises the picture but keeps the press, so dragging back lowers it again. A
    // latched button stays down throughout.
    if (m_pressed && !m_latch) {
        if (!hit && m_shownDown) {
            m_shownDown = false;
            repaint = true;
        } else if (hit && !m_shownDown) {
            m_shownDown = true;
            repaint = true;
        }
    }
    if (repaint)
        actions |= kActionRepaint;
    return actions;
}

// A latched button ignores the release and reports nothing; it stays down until Unlatch.
MouseActions ButtonFace::FaceRelease(int32_t x, int32_t y) {
    if (m_latch)
        return 0;
    if (!m_ready)
        return kActionClick | kActionMouseUp;
    MouseActions actions = 0;
    // The outline goes out here, but the pointer flag is left alone so that the next FaceMove
    // still reports MouseLeave.
    if (m_lit && !HitTest(x, y)) {
        m_lit = false;
        actions |= kActionRepaint;
    }
    if (m_pressed)
        actions |= kActionMouseUp;
    // Click depends on the down picture still showing, so releasing after a drag off gives MouseUp
    // without Click. Both flags must be read before they are cleared below.
    if (m_shownDown)
        actions |= kActionRepaint | kActionClick;
    m_pressed = false;
    m_shownDown = false;
    return actions;
}

// The caption font must already be selected into the device context, since the text is measured
// with it.
gdi::Rect ButtonFace::CaptionRect(gdi::HDC dc) const {
    // Measuring replaces the bottom, so its value here does not matter. The top is the outline
    // width, so the measured bottom is that width plus the text height: 2 + 16 gives 18. In a
    // button 40 high at y 20, the caption then runs from 31 to 49.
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
    // The caption moves one pixel right and down with the pressed picture.
    if (m_shownDown)
        rect = gdi::Rect{rect.left + 1, rect.top + 1, rect.right + 1, rect.bottom + 1};
    return rect;
}

// The composite's device context outlives this call, so font, palette and background mode are put
// back afterwards. The font goes in first because CaptionRect measures with it.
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
    DrawCaptionText(dc, m_caption, CaptionRect(dc), kCaptionFormat, m_textColor, m_shadowText);
    gdi::SetBkMode(dc, previousMode);
    if (palette)
        gdi::SelectPalette(dc, previousPalette, false);
    if (m_font)
        gdi::SelectObject(dc, previousFont);
}

// The order sets what lies on top: picture, caption, then outline. The copy is given the area,
// while the caption and outline are drawn at their full extent.
void ButtonFace::FacePaint(const RectXYWH& area) {
    if (!m_ready)
        return;
    // A copy that fails leaves the picture out of this area of the composite: a paint has no one
    // to tell, and the caption and outline still show where the button is.
    (void)CopyIntoComposite(m_set, ShownEntry(), area, m_x, m_y);
    const imaging::Surface* composite = m_set.Entry(kCompositeEntry);
    if (!composite || !composite->dc)
        return;
    if (!m_caption.empty())
        DrawCaption(composite->dc, composite->palette);
    if (m_lit || m_forceHiLite) {
        gdi::Rect outline{m_x, m_y, m_x + m_width, m_y + m_height};
        DrawHighlightOutline(composite->dc, composite->palette, outline, m_hiLiteWidth, m_hiLiteColor);
    }
}

// Draws straight into the given device context, so it works without a composite or pictures, and
// it leaves out the shadow.
void ButtonFace::PaintDesignCaption(gdi::HDC dc, const gdi::Rect& bounds) {
    if (m_caption.empty() || !dc)
        return;
    gdi::HFONT previousFont;
    if (m_font)
        previousFont = gdi::SelectObject(dc, m_font);
    int32_t previousMode = gdi::SetBkMode(dc, gdi::TRANSPARENT);
    gdi::Rect measured = bounds;
    (void)gdi::DrawText(dc, m_caption, &measured, gdi::DT_CALCRECT | kCaptionFormat);
    // The bounds need not start at zero, so the height is a difference. Text 16 high in bounds 40
    // high starts 12 below their top; text that does not fit gets the whole bounds.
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
