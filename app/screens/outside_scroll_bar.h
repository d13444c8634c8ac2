#pragma once
// The outside scroll bar of the reference screens: a picture scroll control (KavroScroll) beside
// a text control whose own scroll bar is off, driving the text's top line. Its range is the
// text's line numbers, 0 to NumLines - 1, one step a line; a page is the lines visible from the
// top line less one; each ThumbChange makes its value the text's top line.
//
// Interface thread only.

#include "app/library_control.h"
#include "app/procedure.h"
#include "platform/forms/control.h"

#include <cstdint>
#include <optional>

namespace app {

// The bar built for the text as it now stands: cleared, its page step, its four pictures ("SCUP",
// "SCDO", "SCBA", "SCTH": the arrows, the ruler, the thumb) from `art`'s current group, the thumb
// at 0 on the last frame, its range, shown. Steps of `procedure`; a picture that cannot be had
// stops the build there, with ErrorHappened set.
void BuildOutsideScrollBar(Procedure& procedure, LibraryControl& art, forms::Control& scroller,
                           forms::Control& text);

// The bar's thumb moved to `value`: that line becomes the text's top line, and the page step the
// lines now visible less one, never below 10 (fewer lines show near the end of the text).
void FollowThumb(forms::Control& scroller, forms::Control& text, int32_t value);

// The text's bottom line less its top line (the lines visible less one); nothing when either
// cannot be read.
std::optional<int32_t> VisibleLineSpan(Procedure& procedure, forms::Control& text);

} // namespace app
