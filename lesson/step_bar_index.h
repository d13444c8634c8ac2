#pragma once
// Which step a click on the step bar chooses: the bar shows steps 1 to Max spread evenly over
// its width, x = 0 being step 1 and x = the width step Max, linearly in between
// (index = 1 + x (Max - 1) / W, up to the roundings of the run time, halves to even).
//
// Interface thread only.

#include "app/procedure.h"

#include <cstdint>

namespace lesson {

// x and barWidth in twips, maxValue the bar's MaxValue. A step of `procedure`: a value that
// does not fit a 16-bit number, or a bar without width, fails and answers 0, which names no
// step. A bar of one step (or none) answers 1 without dividing by its spacing.
int16_t StepIndexOnBar(app::Procedure& procedure, float x, float barWidth, int32_t maxValue);

} // namespace lesson
