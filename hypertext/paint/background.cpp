/*
 * Paints the control's area at the drawing offset, choosing between copying the backdrop picture,
 * leaving the surface alone and filling with BackColor. RedrawBackground wraps this in a paint
 * session and skips it when the session has no context.
 */
#include "hypertext/paint/background.h"

#include "hypertext/engine/text_engine.h"
#include "hypertext/paint/paint_session.h"

namespace hypertext {

void DrawBackground(TextEngine& engine) {
    gdi::Point at = engine.DrawingOffset();
    RectXYWH area{at.x, at.y, engine.Width(), engine.Height()};
    EngineSurfaces& surfaces = engine.Surfaces();
    if (engine.Settings().backStyle == kBackTransparent) {
        if (surfaces.HasBackdropPicture()) {
            (void)surfaces.CopyBackdropPicture(area);
            return;
        }
        // On the engine's own surface a transparent control without a picture still gets the
        // BackColor fill.
        if (!surfaces.DrawingIsOwn())
            return;
    }
    (void)surfaces.FillDrawingRect(area, engine.BackColor());
}

void RedrawBackground(TextEngine& engine) {
    PaintSession session(engine);
    if (session.Active())
        DrawBackground(engine);
}

} // namespace hypertext
