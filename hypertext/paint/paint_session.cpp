/*
 * Prepares the engine's drawing context for painting and puts it back when the session goes out of
 * scope. The constructor saves each old setting as it replaces it; the destructor restores pen,
 * brush, font and palette, and the remaining settings only on a surface the engine does not own.
 * Without a context both do nothing.
 */
#include "hypertext/paint/paint_session.h"

#include "hypertext/engine/text_engine.h"
#include "platform/base/display.h"
#include "platform/gdi/gdi.h"

namespace hypertext {

PaintSession::PaintSession(TextEngine& engine) : m_dc(engine.DrawingDc()) {
    if (!m_dc)
        return;
    m_restoreAll = !engine.DrawingSurfaceIsOwn();
    m_oldMapMode = gdi::SetMapMode(m_dc, gdi::MM_TEXT);
    m_oldTextAlign = gdi::SetTextAlign(m_dc, gdi::TA_BASELINE);
    m_oldBackgroundMode = gdi::SetBkMode(m_dc, gdi::TRANSPARENT);
    m_oldBackColour = gdi::SetBkColor(m_dc, engine.BackColor());
    m_oldTextColour = gdi::SetTextColor(m_dc, engine.Settings().textColor);
    gdi::HPALETTE palette = engine.Surfaces().DrawingPalette();
    // Only displays of 8 bits per pixel or fewer show colours through a palette.
    if (palette && base::CurrentDisplay()->bitsPerPixel <= 8) {
        m_oldPalette = gdi::SelectPalette(m_dc, palette, false);
        m_paletteSelected = true;
    }
    m_oldPen = gdi::SelectObject(m_dc, gdi::GetStockObject(gdi::NULL_PEN));
    m_brush.Reset(gdi::CreateSolidBrush(engine.BackColor()));
    m_oldBrush = gdi::SelectObject(m_dc, gdi::HGDIOBJ(m_brush.Get()));
    // Saved though not replaced here, since drawing text selects fonts and leaves them selected.
    m_oldFont = gdi::GetCurrentObject(m_dc, gdi::OBJ_FONT);
    engine.Surfaces().SetDrawingStyle(engine.Settings().backStyle, engine.BackColor());
}

PaintSession::~PaintSession() {
    if (!m_dc)
        return;
    gdi::SelectObject(m_dc, m_oldPen);
    // The session's brush must leave the context before m_brush is destroyed, which follows this
    // body.
    gdi::SelectObject(m_dc, m_oldBrush);
    if (m_oldFont)
        gdi::SelectObject(m_dc, m_oldFont);
    if (m_paletteSelected && m_oldPalette)
        gdi::SelectPalette(m_dc, m_oldPalette, false);
    if (!m_restoreAll)
        return;
    gdi::SetMapMode(m_dc, m_oldMapMode);
    gdi::SetTextAlign(m_dc, m_oldTextAlign);
    gdi::SetBkMode(m_dc, m_oldBackgroundMode);
    gdi::SetBkColor(m_dc, m_oldBackColour);
    gdi::SetTextColor(m_dc, m_oldTextColour);
}

} // namespace hypertext
