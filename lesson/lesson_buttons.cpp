// The lesson's buttons and keys: the click dispatcher with its busy guard, the action of every
// button, the space bar, and the tips screen opened over the lesson for More and Terms.
#include "lesson/lesson_form.h"

#include "app/button_click.h"
#include "app/screen_procedures.h"
#include "lesson/control_steps.h"

#include <string>

namespace lesson {

namespace {

constexpr int16_t kSpaceKey = 32;

// GetMovieState's answers.
constexpr int32_t kMovieStopped = 0;
constexpr int32_t kMoviePaused = 1;
constexpr int32_t kMovieRunning = 2;

} // namespace

void frmLesson::kimButton_Click(int16_t Index) {
    std::optional<app::ButtonClick> click = app::ButtonClick::Begin(m_state);
    if (!click)
        return;
    app::Procedure procedure(m_state);
    // A hover-help bubble closes on any click.
    HideLessonHelp();
    forms::Control& button = Button(Index);
    procedure.Check(app::PutCurrentFrame(button, app::kFrameDown));
    switch (Index) {
    case kButtonLessonMenu:
        LeaveLesson(procedure);
        break;
    case kButtonPreviousGraphic:
        app::ShowHourglass(*this);
        PreviousGraphic();
        procedure.Check(app::PutCurrentFrame(button, app::kFrameOver));
        break;
    case kButtonNextGraphic:
        app::ShowHourglass(*this);
        NextGraphic();
        procedure.Check(app::PutCurrentFrame(button, app::kFrameOver));
        break;
    case kButtonRepeat:
        RepeatAction();
        procedure.Check(app::PutCurrentFrame(button, app::kFrameOver));
        break;
    case kButtonContinue:
        ContinueAction();
        procedure.Check(app::PutCurrentFrame(button, app::kFrameOver));
        break;
    case kButtonPause:
        PauseButton(procedure);
        break;
    case kButtonRun:
        RunButton(procedure);
        break;
    case kButtonMore:
    case kButtonTerms:
        OpenTips(procedure, Index);
        break;
    default:
        m_state.Messages->Show(kButtonNotHandledMessage);
        break;
    }
}

void frmLesson::LeaveLesson(app::Procedure& procedure) {
    app::ShowHourglass(*this);
    SetVideoTimer(procedure, false);
    m_movie.CloseMovie(false);
    procedure.Check(app::PutCurrentFrame(Button(kButtonLessonMenu), app::kFrameOver));
    // The lesson menu unloads this form when it becomes active, while this handler still runs:
    // the host keeps the form alive until the handler returns, and hiding it loads nothing.
    app::ShowInstead(procedure, *this, "frmLessMenu", app::Hourglass::No);
}

void frmLesson::PauseButton(app::Procedure& procedure) {
    if (m_state.Playing) {
        if (m_movie.GetMovieState() == kMovieRunning) {
            SetVideoTimer(procedure, false);
            m_movie.PauseMovie();
        }
    } else if (!m_state.Paused) {
        procedure.Check(app::PutCurrentFrame(Button(kButtonPause), app::kFrameOver));
    }
}

void frmLesson::RunButton(app::Procedure& procedure) {
    if (m_state.Paused) {
        const int32_t graph = m_movie.GetMovieState();
        if (graph == kMovieStopped || graph == kMoviePaused) {
            m_movie.PlayMovie(-1);
            SetVideoTimer(procedure, true);
        }
    } else if (!m_state.Playing) {
        procedure.Check(app::PutCurrentFrame(Button(kButtonRun), app::kFrameOver));
    }
}

void frmLesson::OpenTips(app::Procedure& procedure, int16_t Index) {
    app::ShowHourglass(*this);
    // The Tag names the event that showed the button; the tips screen reads that event's tip id.
    // A Tag that is no index of the clip's events opens nothing.
    const std::optional<int16_t> index =
        procedure.Check(com::Variant::FromString(Button(Index).Tag()).ToI2());
    if (!index || *index < 1 || *index > m_lesson.VideoEventList.Count()) {
        if (index)
            procedure.Fail();
        m_state.Busy = false;
        app::ShowDefaultPointer(*this);
        return;
    }
    m_state.TipsEventIndex = *index;
    // The tips screen's return resumes play through this dispatcher, past its guard.
    m_state.Busy = false;
    ShowTipsPopup();
}

void frmLesson::Form_KeyUp(int16_t& KeyCode, int16_t& Shift) {
    (void)Shift;
    HandleKey(KeyCode);
    KeyCode = 0;
}

void frmLesson::HandleKey(int16_t KeyCode) {
    app::Procedure procedure(m_state);
    if (m_state.Busy || KeyCode != kSpaceKey || m_state.PopupShowing)
        return;
    // The key is the full click of its button, guard and all.
    if (m_state.RCWaiting)
        kimButton_Click(kButtonContinue);
    else if (m_state.Playing)
        kimButton_Click(kButtonPause);
    else if (m_state.Paused)
        kimButton_Click(kButtonRun);
    else
        m_state.Messages->Show(kSpaceKeyNotHandledMessage);
}

void frmLesson::ShowTipsPopup() {
    app::Procedure procedure(m_state);
    SetVideoTimer(procedure, false);
    // From here on playing leaves the lesson's buttons and flags alone.
    m_state.PopupShowing = true;
    const bool wasStopped = m_movie.GetMovieState() == kMovieStopped;
    if (!wasStopped) {
        m_movie.PauseMovie();
        m_movie.StopMovie();
    }
    // Returns when the tips screen hides itself; it plays its own video in slot 1 and makes slot
    // 0 current again when it closes it.
    procedure.Check(App().Forms("frmTips").Show(forms::ShowMode::Modal, this));
    Present(procedure, "UpdateScreen");
    app::ShowDefaultPointer(*this);
    App().Forms("frmTips").Unload();
    m_state.PopupShowing = false;
    // Paused and stopped now: the Run branch plays on without a seek and restarts the timer.
    if (!wasStopped)
        kimButton_Click(kButtonRun);
}

} // namespace lesson
