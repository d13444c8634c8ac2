#pragma once
// Vertical positions of the laid-out lines: a top (or bottom) line is chosen and the lines that
// fit between the top and bottom margins get their y (the baseline of a text line, the top of a
// slice), from the top down or from the bottom up. With drawing, the background is redrawn and
// the shown lines are painted; without it only the positions change.
//
// Interface thread only.

#include <cstdint>

namespace hypertext {

class TextEngine;

enum class Draw { No, Yes };

// Makes the line the top line and positions the lines below it that fit. The bottom line
// becomes the last one shown (top - 1 when not even the top line fits).
void ScrollToTop(TextEngine& engine, int32_t line, Draw draw);
// Makes the line (at most the last) the bottom line and positions the lines above it that fit;
// when even line 0 fits, the view is laid out from line 0 down instead.
void ScrollToBottom(TextEngine& engine, int32_t line, Draw draw);
// The same for the line holding a character; nothing when no line holds it.
void ScrollCharToTop(TextEngine& engine, int32_t character, Draw draw);
void ScrollCharToBottom(TextEngine& engine, int32_t character, Draw draw);
// Move the top line down or up by at most count lines; answer the number moved. Scrolling down
// never lowers the top line, even when nothing below it fits.
int32_t ScrollDown(TextEngine& engine, int32_t count, Draw draw);
int32_t ScrollUp(TextEngine& engine, int32_t count, Draw draw);
// Draws the view again from the top line, or only the background when nothing is formatted.
void RefreshText(TextEngine& engine);

} // namespace hypertext
