#pragma once
// Design values that the reference screens share, as control-table text: the heading picture of
// a screen and the outside scroll bar that drives a text control's top line.

#include <string_view>

namespace app {

inline constexpr std::string_view kTextKind = "KAVROTEXTLibCtl.KavroText";
inline constexpr std::string_view kScrollKind = "KAVRO200LibCtl.KavroScroll";

// One frame, keyed on magenta, sized to its picture.
inline constexpr std::string_view kHeadingDesign =
    "MaxFrames = I2 1\nTransparentColor = I4 16711935\nAutoSize = Bool True";

// The outside scroll bar: one step a line from 0, pictures for the ruler and the thumb, keyed on
// the button art's colour and sized to its pictures. Its range, page step, frames and thumb
// frame are set when the page is built.
inline constexpr std::string_view kOutsideScrollDesign =
    "MinValue = I4 0\nLineInc = I4 1\nRulerStyle = I4 1\nThumbStyle = I4 1\nRulerClickStyle = I4 1"
    "\nThumbClickStyle = I4 1\nTransparentColor = I4 13921734\nStretchMode = I2 1\nAutoSize = Bool True";

} // namespace app
