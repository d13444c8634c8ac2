// Seeking within a step and the rebuild of the visuals: the screen as it would stand at a new
// time is rebuilt by replaying the clip's events into a summary and procedure only its result.
// The video bar's drag, the previous and next graphic walk and the step bar's click lead here.
#include "lesson/lesson_form.h"

#include "app/button_click.h"
#include "app/field_reads.h"
#include "app/screen_procedures.h"
#include "lesson/control_steps.h"
#include "lesson/step_bar_index.h"

#include <algorithm>
#include <array>
#include <string>

namespace lesson {

namespace {

constexpr int32_t kFreeEntry = -1;

// What the events up to a time leave on the screen.
struct VisualSummary {
    int32_t graphic = NoID;
    int32_t text = NoID;
    // One entry a slot: the overlay shown there, or kFreeEntry.
    std::array<int32_t, kOverlaySlots> overlays;
    bool moreShown = false;
    std::string moreTag = "0";
    bool termsShown = false;
    std::string termsTag = "0";
    bool videoHidden = false;

    VisualSummary() { overlays.fill(kFreeEntry); }
};

// A drag of the video bar seeks by whole tenths of a second: the value's hundredths are cut to
// tenths, then made seconds in single precision. The tenths are held in 32 bits, so seeks past
// 3276.7 s work like any other.
double SeekSeconds(int32_t Value) {
    const int32_t tenths = Value / 10;
    return static_cast<double>(static_cast<float>(tenths) / 10.0F);
}

// Whether a graphic-link row may be walked to: graphics 1 and 10 (and a row without a graphic)
// are passed over.
bool WalkTarget(app::Procedure& procedure, const app::RecordsetVariable& links) {
    std::optional<com::Variant> graphic = app::FieldValue(procedure, links, "GraphicID");
    if (!graphic || graphic->IsNull())
        return false;
    base::Result<int32_t> id = graphic->ToI4();
    return id &&
           std::find(SkippedGraphicIDs.begin(), SkippedGraphicIDs.end(), *id) == SkippedGraphicIDs.end();
}

} // namespace

void frmLesson::ResetVisualsPosition(double t) {
    app::Procedure procedure(m_state);
    VideoEventArray& events = m_lesson.VideoEventList;
    for (int i = 1; i <= events.Count(); ++i) {
        if (base::Result<VideoEvent*> event = events.Element(i))
            (*event)->Fired = false;
    }
    SetBackdropUpdates(procedure, false);
    FreeOverlaySlots(procedure);

    VisualSummary summary;
    for (int i = 1; i <= events.Count(); ++i) {
        base::Result<VideoEvent*> element = events.Element(i);
        if (!element || (*element)->EventTime > t)
            break;
        VideoEvent& event = **element;
        event.Fired = true;
        switch (event.EventType) {
        case EventShowGraphic:
            summary.graphic = event.EventID;
            break;
        case EventShowText:
            summary.text = event.EventID;
            break;
        case EventShowOverlay: {
            // With every entry taken the overlay is dropped.
            auto free = std::find(summary.overlays.begin(), summary.overlays.end(), kFreeEntry);
            if (free != summary.overlays.end())
                *free = event.EventID;
            break;
        }
        case EventHideOverlay: {
            // A hide without its show is passed over silently here.
            auto shown = std::find(summary.overlays.begin(), summary.overlays.end(), event.EventID);
            if (shown != summary.overlays.end())
                *shown = kFreeEntry;
            break;
        }
        case EventShowMore:
            summary.moreShown = true;
            summary.moreTag = std::to_string(i);
            break;
        case EventHideMore:
            summary.moreShown = false;
            summary.moreTag = "0";
            break;
        case EventShowTerms:
            summary.termsShown = true;
            summary.termsTag = std::to_string(i);
            break;
        case EventHideTerms:
            summary.termsShown = false;
            summary.termsTag = "0";
            break;
        case EventShowVideo:
            summary.videoHidden = false;
            break;
        case EventHideVideo:
            summary.videoHidden = true;
            break;
        default:
            m_state.ErrorHappened = true;
            m_state.Messages->Show(kRebuildEventNotHandledMessage + std::to_string(event.EventType));
            break;
        }
    }

    // A graphic or text with no event up to t stays as it is on the screen.
    if (summary.graphic != NoID)
        ShowGraphic(summary.graphic);
    if (summary.text != NoID)
        ShowTextRTF(summary.text);
    // The overlays come back in entry order, each above those already back. One shown later in
    // play than another can so come back beneath it; that order is meant.
    for (int32_t overlay : summary.overlays) {
        if (overlay != kFreeEntry)
            ShowOverlay(overlay);
    }
    SetTipsButton(procedure, kButtonMore, summary.moreShown, summary.moreTag);
    SetTipsButton(procedure, kButtonTerms, summary.termsShown, summary.termsTag);
    if (summary.videoHidden)
        HideVideoWindow();
    else
        ShowVideoWindow();
    Present(procedure, "UpdateChanges");
}

void frmLesson::SeekTo(double t) {
    app::Procedure procedure(m_state);
    ResetVisualsPosition(t);
    m_movie.PlayMovie(t);
    SetVideoTimer(procedure, true);
    // RCWaiting stays as it is: after a seek from a finished step the lesson still waits for
    // Repeat or Continue, though the prompts go and the clip plays.
    ShowControl(procedure, Button(kButtonRepeat), false);
    ShowControl(procedure, Button(kButtonContinue), false);
    ShowControl(procedure, Item("kimLessText"), false);
    ShowControl(procedure, Item("kimSegText"), false);
    app::ShowDefaultPointer(*this);
}

void frmLesson::SeekToGraphicLink(int32_t GraphicLinkID) {
    app::Procedure procedure(m_state);
    const VideoEventArray& events = m_lesson.VideoEventList;
    for (int i = 1; i <= events.Count(); ++i) {
        base::Result<const VideoEvent*> event = events.Element(i);
        if (event && (*event)->EventID == GraphicLinkID && (*event)->EventType == EventShowGraphic) {
            SeekTo((*event)->EventTime);
            return;
        }
    }
}

void frmLesson::NextGraphic() {
    WalkGraphics(Walk::Next);
}

void frmLesson::PreviousGraphic() {
    WalkGraphics(Walk::Previous);
}

void frmLesson::WalkGraphics(Walk direction) {
    app::Procedure procedure(m_state);
    app::RecordsetVariable& links = m_state.rsGraphicLinks;
    if (!links) {
        procedure.Fail();
        return;
    }
    auto step = [&] { return direction == Walk::Next ? links->MoveNext() : links->MovePrevious(); };
    auto pastTheEnd = [&] { return direction == Walk::Next ? links->Eof() : links->Bof(); };
    auto seekToCurrentRow = [&] {
        if (std::optional<int32_t> link = app::FieldI4(procedure, links, "GraphicLinkID"))
            SeekToGraphicLink(*link);
    };
    // The walk starts at the link of the graphic shown last, or at the first row. The rows are
    // followed in GraphicLinkID order, not by the times of their events.
    std::optional<db::Bookmark> current = procedure.Check(links->GetBookmark());
    if (procedure.Check(step())) {
        while (!pastTheEnd()) {
            if (WalkTarget(procedure, links)) {
                seekToCurrentRow();
                return;
            }
            if (!procedure.Check(step()))
                break;
        }
    }
    if (current)
        procedure.Check(links->SetBookmark(*current));
    // At the first graphic, Previous restarts the current one.
    if (direction == Walk::Previous && current && WalkTarget(procedure, links))
        seekToCurrentRow();
    app::ShowDefaultPointer(*this);
}

void frmLesson::RCBarClick(float x) {
    app::Procedure procedure(m_state);
    std::optional<app::ButtonClick> click = app::ButtonClick::Begin(m_state);
    if (!click)
        return;
    forms::Control& stepBar = Item("kscRCScroll");
    const int32_t maxValue = GetI4Step(procedure, stepBar, "MaxValue").value_or(0);
    const int16_t index = StepIndexOnBar(procedure, x, static_cast<float>(stepBar.Width()), maxValue);
    HideLessonHelp();
    app::ShowHourglass(*this);
    SetVideoTimer(procedure, false);
    m_movie.PauseMovie();
    // An index outside 1..RCCount starts nothing.
    GoToRepeatContinue(index);
}

void frmLesson::kscRCScroll_MouseUp(int16_t Button, int16_t Shift, float x, float y) {
    (void)Button;
    (void)Shift;
    (void)y;
    m_state.ErrorHappened = false;
    // The bar reports pixels of its own window; the step is chosen in twips, like its Width.
    RCBarClick(x * static_cast<float>(TwipsPerPixelX()));
}

void frmLesson::kscRCScroll_ThumbRelease(int32_t Value) {
    (void)Value;
    // The bar's own thumb never chooses a step: it goes back to the step on screen.
    app::Procedure procedure(m_state);
    PutStep(procedure, Item("kscRCScroll"), "ThumbPosition", static_cast<int32_t>(m_lesson.CurrentRC));
}

void frmLesson::kscRCScroll_ThumbTrack(int32_t Value) {
    (void)Value;
}

void frmLesson::kscVideoScroll_ThumbTrack(int32_t Value) {
    app::Procedure procedure(m_state);
    m_state.VideoDragging = true;
    // The video follows the thumb as a still picture; the events wait for the release.
    m_movie.PauseMovie();
    SetVideoTimer(procedure, false);
    m_movie.SetMoviePosition(SeekSeconds(Value));
}

void frmLesson::kscVideoScroll_ThumbRelease(int32_t Value) {
    app::Procedure procedure(m_state);
    m_state.VideoDragging = false;
    // A drag always paused the clip; a release while playing, with no drag before it, seeks
    // nowhere.
    if (!m_state.Paused)
        return;
    app::ShowHourglass(*this);
    SeekTo(SeekSeconds(Value));
}

} // namespace lesson
