#pragma once
// The control's background on the drawing surface: BackColor, except that with BackStyle 1
// (transparent) the backdrop picture is copied when there is one, and on a borrowed surface
// without a picture nothing is drawn, so the composite shows through. BackStyle 2 always fills
// with BackColor.
//
// Interface thread only.

namespace hypertext {

class TextEngine;

// Draws the background inside a paint session the caller holds.
void DrawBackground(TextEngine& engine);
// Draws the background in a session of its own.
void RedrawBackground(TextEngine& engine);

} // namespace hypertext
