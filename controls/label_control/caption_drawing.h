#pragma once
// Drawing helpers of the captioned faces (button and label): colour shades, the raised or
// sunken 3-D box, the highlight outline, and a caption written over its shadow copies.
//
// Interface thread only.

#include "platform/gdi/gdi_types.h"

#include <string_view>

namespace controls {

// Percent is clamped to -100..100; a negative one darkens each channel to channel * p / -100,
// a positive one lightens it to channel + (255 - channel) * p / 100 (integer, toward zero).
base::ColorRef ShadeColor(base::ColorRef colour, int32_t percent);
// The shade a caption's shadow takes: bright colours are darkened by |percent| (capped at 100),
// dark ones lightened by it.
base::ColorRef ShadeShadowColor(base::ColorRef colour, int32_t percent);
// Fills the rectangle, then one-pixel bands: top row and left column light, bottom row and
// right column dark when raised; swapped when sunken.
void Draw3DRect(gdi::HDC dc, const gdi::Rect& rect, bool sunken, base::ColorRef fill, base::ColorRef light,
                base::ColorRef dark);
// The outline of (left, top, right, bottom) with an inside-frame pen of `width` and the null
// brush, in `palette` when it is set.
void DrawHighlightOutline(gdi::HDC dc, gdi::HPALETTE palette, const gdi::Rect& rect, int32_t width,
                          base::ColorRef colour);
// The number of shadow copies of a caption whose one line is `lineHeight` pixels high: the
// integer square root minus one (never negative).
int32_t ShadowCopies(int32_t lineHeight);
// Draws `text` in `format`: with `shadow`, first ShadowCopies(line height) copies in
// ShadeShadowColor(textColor, 50) at offsets (1, 1) to (n, n), then the text in textColor.
// The caller has selected the font and set the background mode.
void DrawCaptionText(gdi::HDC dc, std::string_view text, const gdi::Rect& rect, uint32_t format,
                     base::ColorRef textColor, bool shadow);

} // namespace controls
