/*
 * Fetches the lesson's database rows. Most readers run one fixed query with the given id and put
 * the result into that table's recordset in ProgramState, where later code reads it, so a second
 * read of the same table replaces the first. ReadHelp chains two queries, and FindGraphicLink runs
 * none: it searches the links that ReadGraphicLinks has already fetched. Failures show in the
 * state's ErrorHappened flag, as nothing is returned.
 */
#include "lesson/lesson_readers.h"

#include "app/field_reads.h"
#include "app/procedure.h"
#include "app/readers.h"

#include <string>

namespace lesson {

using app::ReaderQuery;

// The pieces are the select, the condition that the id completes, the sort order, and the message
// for no rows, which also ends with the id. The sort order follows a number, so it must begin with
// a space.
const ReaderQuery kReadLesson{"SELECT * FROM Lessons ", " WHERE LessonID = ", "",
                              "There is no Lesson record for LessonID: "};
const ReaderQuery kReadLessonSegment{"SELECT * FROM LessonSegments ", " WHERE LessonSegmentID = ", "",
                                     "There is no LessonSegment record for LessonSegmentID: "};
const ReaderQuery kReadRepeatContinueRecords{"SELECT * FROM RepeatContinues ",
                                             " WHERE LessonSegmentID = ", "",
                                             "There are no RepeatContinue records for LessonSegmentID: "};
const ReaderQuery kReadVideoClip{"SELECT * FROM VideoClips ", " WHERE VideoClipID = ", "",
                                 "There is no VideoClips record for VideoClipID: "};
const ReaderQuery kReadVideo{"SELECT * FROM Videos ", " WHERE VideoID = ", "",
                             "There is no Videos record for VideoID: "};
// Events come in the order they fall due. The id settles ties, so two events at 4.0 seconds keep
// the same order on every read.
const ReaderQuery kReadVideoEventRecords{"SELECT * FROM VideoEvents ",
                                         " WHERE VideoClipID = ", " ORDER BY EventTime, VideoEventID",
                                         "There is no VideoEvents record for VideoClipID: "};
// Sorted by id, not by time, which gives the previous and next graphic walk a fixed order.
const ReaderQuery kReadGraphicLinks{"SELECT * FROM GraphicLinks ",
                                    " WHERE VideoClipID = ", " ORDER BY GraphicLinkID",
                                    "There is no GraphicLinks record for Video Clip: "};
const ReaderQuery kReadGraphicOverlay{"SELECT * FROM GraphicOverlays ", " WHERE GraphicOverlayID = ", "",
                                      "There is no GraphicOverlay record for GraphicOverlayID: "};
const ReaderQuery kReadHelp{"SELECT * FROM Helps ", " WHERE HelpID = ", "",
                            "There is no Help record for HelpID: "};

// frmLesson has a member with this name, so code inside that class must write lesson::ReadLesson
// to reach this function.
void ReadLesson(app::ProgramState& state, int32_t LessonID) {
    app::RunReader(state, kReadLesson, LessonID, state.rsLessons);
}

void ReadLessonSegment(app::ProgramState& state, int32_t LessonSegmentID) {
    app::RunReader(state, kReadLessonSegment, LessonSegmentID, state.rsLessonSegments);
}

void ReadRepeatContinueRecords(app::ProgramState& state, int32_t LessonSegmentID) {
    app::RunReader(state, kReadRepeatContinueRecords, LessonSegmentID, state.rsRepeatContinues);
}

void ReadVideoClip(app::ProgramState& state, int32_t VideoClipID) {
    app::RunReader(state, kReadVideoClip, VideoClipID, state.rsVideoClips);
}

void ReadVideo(app::ProgramState& state, int32_t VideoID) {
    app::RunReader(state, kReadVideo, VideoID, state.rsVideos);
}

void ReadVideoEventRecords(app::ProgramState& state, int32_t VideoClipID) {
    app::RunReader(state, kReadVideoEventRecords, VideoClipID, state.rsVideoEvents);
}

// The app:: is needed here, since this function has the same name and parameters as the one it
// forwards to.
void ReadGraphic(app::ProgramState& state, int32_t GraphicID) {
    app::ReadGraphic(state, GraphicID);
}

void ReadTextRTF(app::ProgramState& state, int32_t TextRTFID) {
    app::ReadTextRTF(state, TextRTFID);
}

void ReadGraphicLinks(app::ProgramState& state, int32_t VideoClipID) {
    app::RunReader(state, kReadGraphicLinks, VideoClipID, state.rsGraphicLinks);
}

void ReadGraphicOverlay(app::ProgramState& state, int32_t GraphicOverlayID) {
    app::RunReader(state, kReadGraphicOverlay, GraphicOverlayID, state.rsGraphicOverlays);
}

void ReadHelp(app::ProgramState& state, int32_t HelpID) {
    app::RunReader(state, kReadHelp, HelpID, state.rsHelps);
    // Without a help row there is no TextRTFID to follow, so the text query is not run.
    if (state.ErrorHappened)
        return;
    app::Procedure procedure(state);
    // For a help row whose TextRTFID is 41, text 41 is read into rsHelpText.
    std::optional<int32_t> textId = app::FieldI4(procedure, state.rsHelps, "TextRTFID");
    if (!textId)
        return;
    // The help text's own query, with the message naming the help row's TextRTFID.
    app::RunReader(state, app::kReadTextRTF, *textId, state.rsHelpText);
}

// On success the wanted link is the current row of rsGraphicLinks, ready for the caller to read.
// ReadGraphicLinks must have run first; with no recordset the step fails.
void FindGraphicLink(app::ProgramState& state, int32_t GraphicLinkID) {
    app::Procedure procedure(state);
    if (!state.rsGraphicLinks) {
        procedure.Fail();
        return;
    }
    db::Recordset& links = *state.rsGraphicLinks;
    procedure.Check(links.MoveFirst());
    // A search that itself failed returns here, because NoMatch would then say nothing about this
    // id.
    if (!procedure.Check(links.FindFirst("GraphicLinkID = " + std::to_string(GraphicLinkID))))
        return;
    // Finding no row is not an error of the call, so the flag is set by hand. With links 4 and 9
    // loaded, asking for 7 ends here.
    if (links.NoMatch()) {
        state.ErrorHappened = true;
        app::ShowDebugMessage(state, kNoGraphicLinkMessage + std::to_string(GraphicLinkID));
    }
}

} // namespace lesson
