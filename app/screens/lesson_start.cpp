#include "app/screens/lesson_start.h"

#include "app/field_reads.h"
#include "lesson/lesson_readers.h"

#include <optional>

namespace app {

bool StartLesson(Procedure& procedure, forms::Application& application, int32_t lessonID) {
    ProgramState& state = procedure.State();
    state.CurrentLessonID = lessonID;
    lesson::ReadLesson(state, state.CurrentLessonID);
    if (state.ErrorHappened)
        return false;
    // A row whose first segment cannot be read would start whatever segment played last.
    const std::optional<int32_t> segment = FieldI4(procedure, state.rsLessons, "FirstLessonSegmentID");
    if (!segment)
        return false;
    state.CurrentLessonSegmentID = *segment;
    return procedure.Check(application.Forms(kLessonFormName).Show());
}

} // namespace app
