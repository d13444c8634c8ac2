#pragma once
// What the video module may do to the lesson screen while it is loaded: switch its Pause and Run
// picture buttons and give its backdrop the input focus. The lesson form implements it and
// attaches itself to the video module for as long as it is loaded (ActMovie::AttachLesson);
// while no lesson is attached, playing and pausing leave the screens alone.
//
// Interface thread only.

#include "platform/base/result.h"

#include <cstdint>

namespace app {

// The lesson's picture buttons that playing and pausing switch, by their index in kimButton.
enum class LessonButton : int16_t { Pause = 5, Run = 6 };

class LessonPlayButtons {
public:
    virtual ~LessonPlayButtons() = default;
    // The button's CurrentFrame (0 up, 1 pointer over, 2 down).
    [[nodiscard]] virtual base::Result<void> SetButtonFrame(LessonButton button, int16_t frame) = 0;
    [[nodiscard]] virtual base::Result<void> SetButtonVisible(LessonButton button, bool visible) = 0;
    // Whether the lesson form is visible.
    virtual bool FormVisible() const = 0;
    // The input focus goes to the lesson's backdrop kbaBackdrop.
    [[nodiscard]] virtual base::Result<void> FocusBackdrop() = 0;
};

} // namespace app
