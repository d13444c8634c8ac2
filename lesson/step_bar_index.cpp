#include "lesson/step_bar_index.h"

#include "lesson/control_steps.h"

#include <optional>

namespace lesson {

int16_t StepIndexOnBar(app::Procedure& procedure, float x, float barWidth, int32_t maxValue) {
    // The spacing of one step would divide by zero: a click anywhere restarts the only step, as a
    // click on the current step does on any bar.
    if (maxValue <= 1)
        return 1;
    const std::optional<int16_t> spacing =
        RoundI2Step(procedure, barWidth / static_cast<double>(maxValue - 1));
    if (!spacing)
        return 0;
    // Half a spacing either side of a step's place chooses that step.
    const std::optional<int16_t> along = RoundI2Step(procedure, x + static_cast<float>(*spacing));
    const std::optional<int16_t> span = RoundI2Step(procedure, barWidth + static_cast<float>(*spacing));
    if (!along || !span)
        return 0;
    if (*span == 0) {
        procedure.Fail();
        return 0;
    }
    const std::optional<int16_t> index =
        RoundI2Step(procedure, static_cast<double>(*along) / static_cast<double>(*span) * maxValue);
    return index.value_or(0);
}

} // namespace lesson
