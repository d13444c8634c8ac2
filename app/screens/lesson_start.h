#pragma once
// Starting a lesson from a screen (the lesson menu, the glossary's references): the lesson's row
// is read without loading the lesson form, the lesson's first segment becomes the current
// segment, and the lesson form is shown; its load plays that segment. The lesson form is always
// unloaded before (the lesson menu and the main menu unload it when they become active), so the
// show loads it afresh.
//
// Interface thread only.

#include "app/procedure.h"
#include "platform/forms/application.h"

#include <cstdint>

namespace app {

inline constexpr const char* kLessonFormName = "frmLesson";

// Sets CurrentLessonID, reads its Lessons row into rsLessons, takes FirstLessonSegmentID into
// CurrentLessonSegmentID and shows the lesson form. A step of `procedure`: a missing row, a first
// segment that cannot be read or a lesson form that cannot be shown leaves ErrorHappened set and
// answers false; no lesson form is shown then, and the current segment is left as it was.
bool StartLesson(Procedure& procedure, forms::Application& application, int32_t lessonID);

} // namespace app
