/*
 * Copies a recordset's current row into a plain record that stays valid after the row moves on.
 * Both builders start from a default record and overwrite a field only when its read returned a
 * value; neither moves the row, so the caller positions it first.
 */
#include "lesson/record_rows.h"

#include "app/field_reads.h"

namespace lesson {
namespace {

void Take(std::optional<int32_t> value, int32_t& into) {
    if (value)
        into = *value;
}

void Take(std::optional<std::string> value, std::string& into) {
    if (value)
        into = std::move(*value);
}

} // namespace

RepeatContinue RepeatContinueFromRow(app::Procedure& procedure, const app::RecordsetVariable& row) {
    RepeatContinue step;
    Take(app::FieldI4(procedure, row, "RepeatContinueID"), step.RepeatContinueID);
    Take(app::FieldString(procedure, row, "Name"), step.Name);
    Take(app::FieldString(procedure, row, "Title"), step.Title);
    Take(app::FieldI4(procedure, row, "LessonID"), step.LessonID);
    Take(app::FieldI4(procedure, row, "LessonSegmentID"), step.LessonSegmentID);
    Take(app::FieldI4(procedure, row, "PreviousRepeatContinueID"), step.PreviousRepeatContinueID);
    // Unread, this stays 0, not NoID (-1), so LoadRepeatContinueChain would look for step 0
    // instead of ending.
    Take(app::FieldI4(procedure, row, "NextRepeatContinueID"), step.NextRepeatContinueID);
    Take(app::FieldI4(procedure, row, "VideoClipID"), step.VideoClipID);
    return step;
}

VideoEvent VideoEventFromRow(app::Procedure& procedure, const app::RecordsetVariable& row, double inTime) {
    VideoEvent event;
    Take(app::FieldI4(procedure, row, "VideoEventID"), event.VideoEventID);
    Take(app::FieldString(procedure, row, "Name"), event.Name);
    Take(app::FieldI4(procedure, row, "VideoClipID"), event.VideoClipID);
    // A row time of 2.5 with inTime 10 gives 12.5; an unread time stays 0, without inTime added.
    if (std::optional<double> time = app::FieldR8(procedure, row, "EventTime"))
        event.EventTime = *time + inTime;
    Take(app::FieldI4(procedure, row, "EventType"), event.EventType);
    Take(app::FieldI4(procedure, row, "EventID"), event.EventID);
    event.Fired = false;
    return event;
}

} // namespace lesson
