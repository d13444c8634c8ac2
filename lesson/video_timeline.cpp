// The video timeline: the 100 ms tick that follows the playing clip, and the dispatcher that
// carries out every video event whose time has come, batching the screen's changes.
#include "lesson/lesson_form.h"

#include "app/field_reads.h"
#include "lesson/control_steps.h"

#include <string>

namespace lesson {

namespace {

constexpr double kBarUnitsPerSecond = 100;

constexpr int32_t kMovieStopped = 0;
constexpr int32_t kMovieRunning = 2;

} // namespace

void frmLesson::tmrVideoTimer_Timer() {
    app::Procedure procedure(m_state);
    // Off first, so that no second tick starts while this one shows a message or waits.
    SetVideoTimer(procedure, false);
    const double t = m_movie.GetMoviePosition();
    // A position outside the bar's range (-1 when it cannot be read) is refused by the bar.
    if (std::optional<int32_t> thumb = RoundI4Step(procedure, t * kBarUnitsPerSecond))
        PutStep(procedure, Item("kscVideoScroll"), "ThumbPosition", *thumb);
    ProcessVideoEvents(t);
    switch (m_movie.GetMovieState()) {
    case kMovieStopped:
        ClipEnded();
        break;
    case kMovieRunning:
        SetVideoTimer(procedure, true);
        break;
    default:
        // Paused, or the state cannot be read: the timer stays off until something starts it.
        break;
    }
}

void frmLesson::ProcessVideoEvents(double t) {
    app::Procedure procedure(m_state);
    bool changed = false;
    bool showVideo = false;
    VideoEventArray& events = m_lesson.VideoEventList;
    const int count = events.Count();
    // The list is in time order: the walk ends at the first event not yet due.
    for (int i = 1; i <= count; ++i) {
        base::Result<VideoEvent*> element = events.Element(i);
        if (!element)
            break;
        VideoEvent& event = **element;
        if (event.EventTime > t)
            break;
        if (event.Fired)
            continue;
        event.Fired = true;
        const int32_t type = event.EventType;
        const int32_t id = event.EventID;
        SetBackdropUpdates(procedure, false);
        switch (type) {
        case EventShowGraphic:
            ShowGraphic(id);
            break;
        case EventShowOverlay:
            ShowOverlay(id);
            break;
        case EventHideOverlay:
            HideOverlay(id);
            break;
        case EventShowText:
            ShowTextRTF(id);
            break;
        case EventShowMore:
        case EventShowTerms:
            // The tips screen takes this event's tip id when the button is pressed.
            SetTipsButton(procedure, type == EventShowMore ? kButtonMore : kButtonTerms, true,
                          std::to_string(i));
            break;
        case EventHideMore:
        case EventHideTerms:
            SetTipsButton(procedure, type == EventHideMore ? kButtonMore : kButtonTerms, false, "0");
            break;
        case EventShowVideo:
            // Shown after the batch is presented.
            showVideo = true;
            break;
        case EventHideVideo:
            showVideo = false;
            HideVideoWindow();
            break;
        default:
            // Fired stays set, so the event is reported once.
            m_state.ErrorHappened = true;
            m_state.Messages->Show(kEventNotHandledMessage + std::to_string(type));
            continue;
        }
        if (type != EventShowVideo)
            changed = true;
    }
    // While a step starts, its start presents the screen.
    if (!m_lesson.LoadingRC) {
        if (changed)
            Present(procedure, "UpdateChanges");
        else
            SetBackdropUpdates(procedure, true);
    }
    if (showVideo)
        ShowVideoWindow();
    std::optional<double> outTime = app::FieldR8(procedure, m_state.rsVideoClips, "OutTime");
    if (outTime && t >= *outTime) {
        m_movie.StopMovie();
        SetVideoTimer(procedure, false);
    }
}

} // namespace lesson
