#pragma once
// PaintSession: the drawing context of an engine set up for painting, for the session's
// lifetime: transparent background mode, MM_TEXT and baseline-aligned text, BackColor as the
// background and TextColor as the text colour, the surface's palette on a palette display, a
// null pen and a solid BackColor brush; the drawing surface takes BackStyle and the BackColor
// key. On a borrowed surface everything changed is put back afterwards, so the backdrop's
// composite context is as it was; on the own surface only the objects are deselected.
//
// Interface thread only.

#include "hypertext/engine/owned_gdi.h"
#include "platform/gdi/gdi_types.h"

#include <cstdint>

namespace hypertext {

class TextEngine;

class PaintSession {
public:
    explicit PaintSession(TextEngine& engine);
    ~PaintSession();
    PaintSession(const PaintSession&) = delete;
    PaintSession& operator=(const PaintSession&) = delete;

    // False when the engine has nothing to draw on; nothing may be drawn then.
    bool Active() const { return static_cast<bool>(m_dc); }

private:
    gdi::HDC m_dc;
    bool m_restoreAll = false;
    OwnedBrush m_brush;
    gdi::HGDIOBJ m_oldPen;
    gdi::HGDIOBJ m_oldBrush;
    gdi::HGDIOBJ m_oldFont;
    gdi::HPALETTE m_oldPalette;
    bool m_paletteSelected = false;
    int32_t m_oldMapMode = 0;
    uint32_t m_oldTextAlign = 0;
    int32_t m_oldBackgroundMode = 0;
    uint32_t m_oldBackColour = 0;
    uint32_t m_oldTextColour = 0;
};

} // namespace hypertext
