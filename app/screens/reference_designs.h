#pragma once
// Design values that the reference screens share, as control-table text: single pictures (a
// heading, the pictures of the tips popup), the outside scroll bar that drives a text control's
// top line, and text controls.

#include "app/picture_button_design.h"

#include <cstdint>
#include <string_view>

namespace app {

inline constexpr std::string_view kTextKind = "KAVROTEXTLibCtl.KavroText";
inline constexpr std::string_view kScrollKind = "KAVRO200LibCtl.KavroScroll";

// One picture, keyed on the colour key of all the screens' art (the panels and frames around
// what they hold are drawn on it), sized to its picture, at its place in the stacking order.
constexpr DesignText PictureDesign(int32_t zLevel) {
    DesignText design;
    design.Append("MaxFrames = I2 1\nTransparentColor = I4 ").AppendNumber(kButtonKeyColour);
    design.Append("\nAutoSize = Bool True\nZLevel = I4 ").AppendNumber(zLevel);
    return design;
}

inline constexpr DesignText kHeadingDesign = PictureDesign(0);

// The outside scroll bar: one step a line from 0, pictures for the ruler and the thumb, keyed on
// the button art's colour and sized to its pictures. Its range, page step, frames and thumb
// frame are set when the page is built.
inline constexpr std::string_view kOutsideScrollDesign =
    "MinValue = I4 0\nLineInc = I4 1\nRulerStyle = I4 1\nThumbStyle = I4 1\nRulerClickStyle = I4 1"
    "\nThumbClickStyle = I4 1\nTransparentColor = I4 13921734\nStretchMode = I2 1\nAutoSize = Bool True";

} // namespace app
