// Which step a click on the step bar chooses.
#include "lesson/step_bar_index.h"

#include "support/db/recording_message_box.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    float x;
    float width;
    int32_t maxValue;
    int16_t index;
    bool fails;
};

TEST(StepIndexOnBar, MapsThePointerLinearlyWithTheRunTimesRounding) {
    const Case cases[] = {
        // The worked example: a bar of 3000 twips and five steps, 750 apart.
        {"middle", 1500, 3000, 5, 3, false},
        {"half a spacing in: a half rounds to even", 375, 3000, 5, 2, false},
        {"just short of half a spacing", 374, 3000, 5, 1, false},
        {"left edge", 0, 3000, 5, 1, false},
        {"right edge", 3000, 3000, 5, 5, false},
        {"two steps", 2600, 5010, 2, 2, false},
        // One step: no spacing to divide by; a click restarts the only step.
        {"one step", 2000, 5010, 1, 1, false},
        {"no steps", 2000, 5010, 0, 1, false},
        {"spacing beyond 16 bits", 10, 70000, 2, 0, true},
        {"bar without width", 0, 0, 3, 0, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        dbfixture::RecordingMessageBox messages;
        app::ProgramState state(messages);
        app::Procedure procedure(state);
        EXPECT_EQ(lesson::StepIndexOnBar(procedure, row.x, row.width, row.maxValue), row.index);
        EXPECT_EQ(state.ErrorHappened, row.fails);
    }
}

} // namespace
