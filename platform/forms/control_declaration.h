#pragma once
// A form's controls are declared in a table, in design order: each entry names the kind (the
// class name of a control library's class, such as "KAVRO200LibCtl.KavroImage", or one of the
// host's own kinds "Timer" and "PictureBox"), the control's name, its index when it is an
// element of a control array, its place in twips and its design values in the property-bag
// text form (one "Name = Type value" a line). The host's own properties (Visible, Tag,
// HelpContextID, ToolTipText) may be given among the design values; the rest go to the control.
//
//   constexpr forms::ControlDeclaration kControls[] = {
//       {"KAVRO200LibCtl.KavroBackdrop", "kbaBackdrop", forms::kNotInArray, forms::DesignPixels(0, 0, 640,
//       480)},
//       {"KAVRO200LibCtl.KavroImage", "kimButton", 0, forms::DesignPixels(4, 410, 20, 20),
//        "MaxFrames = I2 3\nToolTipText = String \"Quit\""},
//       {"Timer", "tmrAttractTimer", forms::kNotInArray, {}, "Interval = I4 100\nEnabled = Bool False"},
//   };

#include "platform/forms/twips.h"

#include <cstdint>
#include <string_view>

namespace forms {

inline constexpr int16_t kNotInArray = -1;

inline constexpr std::string_view kTimerKind = "Timer";
inline constexpr std::string_view kPictureBoxKind = "PictureBox";

struct ControlDeclaration {
    std::string_view kind;
    std::string_view name;
    int16_t index = kNotInArray;
    TwipsRect rect;
    std::string_view design;
};

} // namespace forms
