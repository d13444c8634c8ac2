// The step flow: starting a step (its clip read, its video opened, its first events carried
// out, the screen presented, the clip played), the clip's end, and Repeat and Continue.
#include "lesson/lesson_form.h"

#include "app/button_click.h"
#include "app/field_reads.h"
#include "app/screen_procedures.h"
#include "lesson/control_steps.h"
#include "lesson/lesson_readers.h"

#include <string>
#include <utility>

namespace lesson {

namespace {

// The video bar counts hundredths of a second of file time.
constexpr double kBarUnitsPerSecond = 100;

// Times the step start lets pending window messages run once the form is first shown.
constexpr int kMessageRoundsAfterFirstShow = 3;

// A "next" id of the current row, a Null counting as none (-1); empty when it cannot be read.
std::optional<int32_t> NextIdOf(app::Procedure& procedure, const app::RecordsetVariable& row,
                                std::string_view field) {
    std::optional<com::Variant> value = app::FieldValue(procedure, row, field);
    if (!value)
        return std::nullopt;
    if (value->IsNull())
        return NoID;
    return procedure.Check(value->ToI4());
}

bool NamesARow(std::optional<int32_t> id) {
    return id && *id != NoID;
}

} // namespace

void frmLesson::GoToRepeatContinue(int16_t Index) {
    app::Procedure procedure(m_state);
    m_lesson.LoadingRC = true;
    SetBackdropUpdates(procedure, false);
    if (Index < 1 || Index > m_lesson.RCCount) {
        m_lesson.LoadingRC = false;
        return;
    }
    m_lesson.CurrentRC = Index;
    // Through both ends first, so the thumb moves (and is drawn again) even onto the step it
    // already stood at.
    forms::Control& stepBar = Item("kscRCScroll");
    PutStep(procedure, stepBar, "Updates", false);
    if (std::optional<int32_t> minimum = GetI4Step(procedure, stepBar, "MinValue"))
        PutStep(procedure, stepBar, "ThumbPosition", *minimum);
    if (std::optional<int32_t> maximum = GetI4Step(procedure, stepBar, "MaxValue"))
        PutStep(procedure, stepBar, "ThumbPosition", *maximum);
    PutStep(procedure, stepBar, "ThumbPosition", static_cast<int32_t>(m_lesson.CurrentRC));
    PutStep(procedure, stepBar, "Updates", true);
    if (!LoadRepeatContinueClip(m_lesson.CurrentRC)) {
        m_lesson.LoadingRC = false;
        return;
    }
    if (!Visible()) {
        Present(procedure, "UpdateScreen");
        procedure.Check(Show());
        for (int round = 0; round < kMessageRoundsAfterFirstShow; ++round)
            App().DoEvents();
    } else {
        Present(procedure, "UpdateChanges");
    }
    if (std::optional<double> inTime = app::FieldR8(procedure, m_state.rsVideoClips, "InTime"))
        m_movie.PlayMovie(*inTime);
    SetVideoTimer(procedure, true);
    app::ShowDefaultPointer(*this);
    m_lesson.LoadingRC = false;
}

bool frmLesson::LoadRepeatContinueClip(int16_t Index) {
    app::Procedure procedure(m_state);
    SetBackdropUpdates(procedure, false);
    FreeOverlaySlots(procedure);
    ShowControl(procedure, Button(kButtonRepeat), false);
    ShowControl(procedure, Button(kButtonContinue), false);
    ShowControl(procedure, Item("kimSegText"), false);
    ShowControl(procedure, Item("kimLessText"), false);

    // The readers and the event loader decide whether the step can start.
    base::Result<const RepeatContinue*> step = std::as_const(m_lesson.RCChain).Element(Index);
    if (!step) {
        procedure.Fail();
        return false;
    }
    const int32_t clip = (*step)->VideoClipID;
    lesson::ReadVideoClip(m_state, clip);
    if (m_state.ErrorHappened)
        return false;
    std::optional<int32_t> video = app::FieldI4(procedure, m_state.rsVideoClips, "VideoID");
    if (!video)
        return false;
    lesson::ReadVideo(m_state, *video);
    if (m_state.ErrorHappened)
        return false;
    lesson::ReadVideoEventRecords(m_state, clip);
    if (m_state.ErrorHappened)
        return false;
    LoadVideoEvents();
    if (m_state.ErrorHappened)
        return false;
    lesson::ReadGraphicLinks(m_state, clip);
    if (m_state.ErrorHappened)
        return false;

    // From here on every call reports through its own handling: a video that cannot be opened,
    // a missing picture or an unknown event type does not keep the step from starting.
    if (std::optional<std::string> file = app::FieldString(procedure, m_state.rsVideos, "FileName"))
        OpenLessonVideo(*file);
    std::optional<double> inTime = app::FieldR8(procedure, m_state.rsVideoClips, "InTime");
    std::optional<double> outTime = app::FieldR8(procedure, m_state.rsVideoClips, "OutTime");
    if (outTime)
        m_movie.SetMovieStopTime(*outTime);
    forms::Control& videoBar = Item("kscVideoScroll");
    auto barValue = [&](std::optional<double> seconds) -> std::optional<int32_t> {
        if (!seconds) {
            procedure.Fail();
            return std::nullopt;
        }
        return RoundI4Step(procedure, *seconds * kBarUnitsPerSecond);
    };
    // The maximum goes in once more at the end: the bounds may have crossed on the way.
    const std::optional<int32_t> barStart = barValue(inTime);
    const std::optional<int32_t> barEnd = barValue(outTime);
    if (barStart)
        PutStep(procedure, videoBar, "MinValue", *barStart);
    if (barEnd)
        PutStep(procedure, videoBar, "MaxValue", *barEnd);
    if (barStart)
        PutStep(procedure, videoBar, "ThumbPosition", *barStart);
    if (barEnd)
        PutStep(procedure, videoBar, "MaxValue", *barEnd);
    ShowControl(procedure, Button(kButtonMore), false);
    ShowControl(procedure, Button(kButtonTerms), false);
    m_state.RCWaiting = false;
    ShowVideoWindow();
    // The events at the clip's first instant are in place before its first frame is presented.
    if (inTime)
        ProcessVideoEvents(*inTime);
    return true;
}

void frmLesson::OpenLessonVideo(const std::string& FileName) {
    app::Procedure procedure(m_state);
    const std::string path = m_state.MediaRoot + m_state.settings.VideosDir + FileName;
    // Consecutive steps cut from one file keep its graph and its window.
    if (path == m_movie.MovieFileName(m_state.MovieSlot))
        return;
    m_movie.OpenMovie(path, false);
    forms::Control& marker = Item("picVideo");
    const std::optional<int32_t> left = RoundI4Step(procedure, marker.Left());
    const std::optional<int32_t> top = RoundI4Step(procedure, marker.Top());
    const std::optional<int32_t> owner = GetI4Step(procedure, Backdrop(), "hWnd");
    if (left && top && owner)
        m_movie.PlaceVideoWindow(*left, *top, static_cast<user::HWND>(*owner));
}

void frmLesson::ClipEnded() {
    app::Procedure procedure(m_state);
    m_state.RCWaiting = true;
    m_state.Paused = false;
    m_state.Playing = false;
    ShowControl(procedure, Button(kButtonPause), false);
    ShowControl(procedure, Button(kButtonRun), false);
    for (int16_t index : {kButtonPause, kButtonRun, kButtonRepeat})
        procedure.Check(app::PutCurrentFrame(Button(index), app::kFrameUp));
    ShowControl(procedure, Button(kButtonRepeat), true);
    if (m_lesson.CurrentRC == m_lesson.RCCount) {
        ShowControl(procedure, Item("kimLessText"), true);
        const bool nextSegment =
            NamesARow(NextIdOf(procedure, m_state.rsLessonSegments, "NextLessonSegmentID"));
        const bool nextLesson = NamesARow(NextIdOf(procedure, m_state.rsLessons, "NextLessonID"));
        // With nothing after it the lesson series ends here, and Continue stays hidden.
        if (nextSegment || nextLesson) {
            procedure.Check(app::PutCurrentFrame(Button(kButtonContinue), app::kFrameUp));
            ShowControl(procedure, Button(kButtonContinue), true);
        }
        return;
    }
    if (m_state.CurrentLessonID == TutorialLessonID &&
        m_state.CurrentLessonSegmentID == TutorialIntroSegmentID && m_lesson.CurrentRC == 1) {
        // The tutorial's intro step goes on without waiting.
        GoToRepeatContinue(2);
        return;
    }
    ShowControl(procedure, Item("kimSegText"), true);
    procedure.Check(app::PutCurrentFrame(Button(kButtonContinue), app::kFrameUp));
    ShowControl(procedure, Button(kButtonContinue), true);
}

void frmLesson::RepeatAction() {
    app::ShowHourglass(*this);
    if (m_state.RCWaiting && m_lesson.CurrentRC == m_lesson.RCCount) {
        // The whole segment again, art included, from its first step (or a pending request).
        LoadLessonSegment(m_state.CurrentLessonSegmentID);
        return;
    }
    GoToRepeatContinue(m_lesson.CurrentRC);
}

void frmLesson::ContinueAction() {
    app::Procedure procedure(m_state);
    if (m_lesson.CurrentRC < m_lesson.RCCount) {
        app::ShowHourglass(*this);
        m_movie.PauseMovie();
        GoToRepeatContinue(static_cast<int16_t>(m_lesson.CurrentRC + 1));
        return;
    }
    const std::optional<int32_t> nextSegment =
        NextIdOf(procedure, m_state.rsLessonSegments, "NextLessonSegmentID");
    if (NamesARow(nextSegment)) {
        app::ShowHourglass(*this);
        m_movie.PauseMovie();
        m_state.CurrentLessonSegmentID = *nextSegment;
        LoadLessonSegment(m_state.CurrentLessonSegmentID);
        return;
    }
    const std::optional<int32_t> nextLesson = NextIdOf(procedure, m_state.rsLessons, "NextLessonID");
    if (!NamesARow(nextLesson))
        return;
    app::ShowHourglass(*this);
    // Shown over the ended step while the next lesson loads.
    ShowOverlay(NextLessonOverlayID);
    // The current lesson's row stays until the next one is known to be there: after a failed
    // read, Repeat, Continue and the clip's end still find this lesson's row.
    app::RecordsetVariable current = std::move(m_state.rsLessons);
    lesson::ReadLesson(m_state, *nextLesson);
    if (m_state.ErrorHappened) {
        m_state.rsLessons = std::move(current);
        return;
    }
    m_movie.PauseMovie();
    std::optional<int32_t> lessonID = app::FieldI4(procedure, m_state.rsLessons, "LessonID");
    std::optional<int32_t> firstSegment = app::FieldI4(procedure, m_state.rsLessons, "FirstLessonSegmentID");
    if (lessonID)
        m_state.CurrentLessonID = *lessonID;
    if (firstSegment)
        m_state.CurrentLessonSegmentID = *firstSegment;
    // The form is not loaded again, so the tool-tip rule of its load stays as it was.
    LoadLessonSegment(m_state.CurrentLessonSegmentID);
}

} // namespace lesson
