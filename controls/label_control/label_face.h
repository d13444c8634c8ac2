#pragma once
// LabelFace: the label control's face engine. Its one-entry surface set borrows the backdrop's
// composite; the face writes the caption aligned in the label's rectangle (one line or word
// wrapped), over its shadow copies, on a transparent background or a raised box, and outlines
// the rectangle while the pointer is over a highlighted label. It needs no picture: it is ready
// as soon as it has the composite, and hit-tests the whole rectangle.
//
// Interface thread only.

#include "controls/child_frame/child_face.h"
#include "imaging/surfaces/surface_set.h"
#include "platform/gdi/gdi_types.h"

#include <string>

namespace controls {

enum tagHALIGN : int32_t { HAlignLeft = 0, HAlignRight = 1, HAlignCenter = 2 };
enum tagVALIGN : int32_t { VAlignTop = 0, VAlignBottom = 1, VAlignCenter = 2 };

class LabelFace final : public ChildFace {
public:
    LabelFace();

    // ChildFace
    void FaceSetSurface(const SurfaceInfo* surface) override;
    void FaceClear() override;
    void FacePaint(const RectXYWH& area) override;
    MouseActions FacePress(int32_t x, int32_t y) override;
    MouseActions FaceMove(int32_t x, int32_t y) override;
    MouseActions FaceRelease(int32_t x, int32_t y) override;
    void FaceSetPosition(int32_t x, int32_t y) override;
    void FaceSetVisible(bool visible) override { m_visible = visible; }
    uint32_t FaceState() const override;

    // The whole rectangle (the set-object-rectangles step gives the size too).
    void SetRect(const RectXYWH& rect);
    // Draws on `dc` (the control's own window in its design look) or, when it is null, on the
    // composite. With a context the box is always drawn.
    void Paint(gdi::HDC dc);

    // The caption as Windows-1252 bytes; a non-empty one sets hasText.
    void SetText(std::string text);
    const std::string& Text() const { return m_text; }
    bool HasText() const { return m_hasText; }
    // The font is not owned: the control keeps it alive while it is set.
    void SetFont(gdi::HFONT font) { m_font = font; }
    void SetWordWrap(bool on) { m_formatFlags = on ? gdi::DT_WORDBREAK : gdi::DT_SINGLELINE; }
    void SetHiLite(bool on);
    void SetHiLiteWidth(int32_t width) { m_hiLiteWidth = width; }
    void SetHAlign(int32_t align) { m_hAlign = align; }
    void SetVAlign(int32_t align) { m_vAlign = align; }
    void SetBackStyle(int32_t style) { m_backStyle = style; }
    void SetShadowText(bool on) { m_shadowText = on; }
    void SetTextColor(base::ColorRef colour) { m_textColor = colour; }
    void SetHiLiteColor(base::ColorRef colour) { m_hiLiteColor = colour; }
    void SetBackColor(base::ColorRef colour) { m_backColor = colour; }

    // The text rectangle the caption is drawn in (what Paint computes), for the design look
    // and tests; left, top, right, bottom.
    gdi::Rect TextRect(gdi::HDC measuringDc, bool withContext) const;
    uint32_t TextFormat() const;
    RectXYWH Rect() const { return RectXYWH{m_x, m_y, m_width, m_height}; }
    bool Lit() const { return m_lit; }
    bool Pressed() const { return m_pressed; }
    imaging::SurfaceSet& Surfaces() { return m_set; }

private:
    bool HitTest(int32_t x, int32_t y) const;

    imaging::SurfaceSet m_set;
    bool m_hasComposite = false;
    bool m_hasText = false;
    bool m_ready = false;
    bool m_pressed = false;
    bool m_pointerInside = false;
    bool m_visible = true;
    bool m_hiLite = false;
    bool m_lit = false;
    bool m_shadowText = true;
    gdi::HFONT m_font;
    std::string m_text;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint32_t m_formatFlags = 0;
    int32_t m_hiLiteWidth = 2;
    int32_t m_hAlign = HAlignLeft;
    int32_t m_vAlign = VAlignTop;
    int32_t m_backStyle = 1;
    base::ColorRef m_textColor = 0;
    base::ColorRef m_hiLiteColor = 0;
    base::ColorRef m_backColor = 0;
};

} // namespace controls
