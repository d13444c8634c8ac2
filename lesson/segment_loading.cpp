// Lesson start and segment loading: the form's load and activation, the segment load, the walk
// that builds the step chain and the loader of a clip's event list.
#include "lesson/lesson_form.h"

#include "app/button_click.h"
#include "app/field_reads.h"
#include "app/fix_device_dependent_stuff.h"
#include "app/reader_family.h"
#include "app/screen_procedures.h"
#include "lesson/control_steps.h"
#include "lesson/lesson_readers.h"
#include "lesson/record_rows.h"

#include <string>
#include <utility>

namespace lesson {

namespace {

constexpr const char* kLessonCommonGroup = "LCOM";

constexpr const char* kFirstIdIsNoneMessage = "First RepeatContinueID is -1";
constexpr const char* kTooManyStepsMessage = "There are more than 100 RepeatContinues in this lesson segment";
constexpr const char* kStepNotFoundMessage = "Can't find RepeatContinue with ID = ";
constexpr const char* kFirstStepPreviousMessage =
    "First RepeatContinue Segment Previous ID shoud be -1 but it's ";
constexpr const char* kTooManyEventsMessage = "There are more than 1000 Video Events in this Video Clip";

bool KeepsToolTips(int32_t lessonID) {
    return lessonID < ToolTipsDroppedFromLessonID || lessonID == TutorialLessonID;
}

} // namespace

void frmLesson::ReadLesson(int32_t LessonID) {
    lesson::ReadLesson(m_state, LessonID);
}

void frmLesson::Form_Load() {
    m_state.ErrorHappened = false;
    m_playButtons = m_movie.AttachLesson(*this);
    app::FixDeviceDependentStuff(*this, *m_state.Messages);
    app::SizeToBackdrop(*this);
    app::CentreOnScreen(*this);
    // A tips screen left from an earlier lesson is discarded.
    App().Forms("frmTips").Unload();
    KeepLessonCommonGroup();
    // The rule goes by the lesson the form is loaded with, once per load.
    if (!KeepsToolTips(m_state.CurrentLessonID))
        ClearToolTips();
    LoadLessonSegment(m_state.CurrentLessonSegmentID);
    // The first step start shows the form; a load that stopped before it never presented.
    if (IsLoaded() && !Visible())
        FirstLoadFailed();
    if (!IsLoaded())
        return;
    app::ShowDefaultPointer(*this);
    (void)Backdrop().Call("SetFocus");
}

void frmLesson::FirstLoadFailed() {
    app::Procedure procedure(m_state);
    // What was built is presented, so the form the starting screen shows is not left blank.
    Present(procedure, "UpdateScreen");
    // Without the lesson-menu button's picture the user would have no way out.
    forms::Control& menuButton = Button(kButtonLessonMenu);
    const std::optional<bool> shown = GetBoolStep(procedure, menuButton, "Visible");
    const std::optional<int32_t> pictureWidth = GetI4Step(procedure, menuButton, "FrameWidth");
    if (shown.value_or(false) && pictureWidth.value_or(0) > 0)
        return;
    LeaveLesson(procedure);
    // The starting screen is still the active one while this form loads, so showing it changes
    // nothing and its Show of this form would bring it back: the form goes as the lesson menu
    // would take it.
    Unload();
}

void frmLesson::Form_Activate() {
    // An activation reports nothing through the error flag: it may run inside a step start.
    const bool kept = m_state.ErrorHappened;
    KeepLessonCommonGroup();
    app::ShowDefaultPointer(*this);
    m_state.ErrorHappened = kept;
}

void frmLesson::KeepLessonCommonGroup() {
    app::Procedure procedure(m_state);
    if (!m_state.LibLCom) {
        procedure.Fail();
        return;
    }
    // Another screen (the tips screen) may have chosen another group.
    if (m_state.LibLCom->GroupName(procedure) != kLessonCommonGroup)
        m_state.LibLCom->SetGroupName(procedure, kLessonCommonGroup);
}

void frmLesson::LoadLessonSegment(int32_t LessonSegmentID) {
    app::Procedure procedure(m_state);
    // Everything that follows is composed without being presented, until the step start.
    SetBackdropUpdates(procedure, false);
    lesson::ReadLessonSegment(m_state, LessonSegmentID);
    if (m_state.ErrorHappened)
        return;
    if (!m_state.LibGeneral) {
        procedure.Fail();
        return;
    }
    // From here on the general library serves the segment's own group.
    if (std::optional<std::string> group =
            app::FieldString(procedure, m_state.rsLessonSegments, "KavroLibGroupName"))
        m_state.LibGeneral->SetGroupName(procedure, *group);
    LoadSegmentArt(LessonSegmentID);
    if (m_state.ErrorHappened)
        return;
    lesson::ReadRepeatContinueRecords(m_state, m_state.CurrentLessonSegmentID);
    if (m_state.ErrorHappened)
        return;
    LoadRepeatContinueChain();
    if (m_state.ErrorHappened)
        return;
    forms::Control& stepBar = Item("kscRCScroll");
    PutStep(procedure, stepBar, "MaxValue", static_cast<int32_t>(m_lesson.RCCount));
    PutStep(procedure, stepBar, "MinValue", int32_t{1});
    PutStep(procedure, stepBar, "ThumbPosition", int32_t{1});
    // A glossary link's step request is honoured once; one this segment lacks stays pending.
    if (m_state.StartRCRequest >= 1 && m_state.StartRCRequest <= m_lesson.RCCount) {
        GoToRepeatContinue(m_state.StartRCRequest);
        m_state.StartLessonRequest = 0;
        m_state.StartRCRequest = 0;
    } else {
        GoToRepeatContinue(1);
    }
}

void frmLesson::LoadRepeatContinueChain() {
    app::Procedure procedure(m_state);
    m_lesson.RCCount = 0;
    RepeatContinueChain& chain = m_lesson.RCChain;
    int32_t id = 0;
    if (std::optional<int32_t> first =
            app::FieldI4(procedure, m_state.rsLessonSegments, "FirstRepeatContinueID"))
        id = *first;
    if (id == NoID) {
        m_state.ErrorHappened = true;
        app::ShowDebugMessage(m_state, kFirstIdIsNoneMessage);
    }
    // The chain is followed, not the row order; a chain that loops runs into the step limit.
    while (id != NoID) {
        ++m_lesson.RCCount;
        procedure.Check(chain.Resize(m_lesson.RCCount));
        if (m_lesson.RCCount > MaxRepeatContinues) {
            m_state.ErrorHappened = true;
            app::ShowDebugMessage(m_state, kTooManyStepsMessage);
            break;
        }
        app::RecordsetVariable& rows = m_state.rsRepeatContinues;
        bool found = false;
        if (!rows) {
            procedure.Fail();
        } else if (rows->MoveFirst().Ok() &&
                   procedure.Check(rows->FindFirst("RepeatContinueID = " + std::to_string(id)))) {
            found = !rows->NoMatch();
        }
        if (!found) {
            m_state.ErrorHappened = true;
            app::ShowDebugMessage(m_state, kStepNotFoundMessage + std::to_string(id));
            break;
        }
        const RepeatContinue step = RepeatContinueFromRow(procedure, rows);
        if (base::Result<RepeatContinue*> element = chain.Element(m_lesson.RCCount))
            **element = step;
        id = step.NextRepeatContinueID;
    }
    if (m_lesson.RCCount >= 1) {
        base::Result<const RepeatContinue*> first = std::as_const(chain).Element(1);
        if (first && (*first)->PreviousRepeatContinueID != NoID) {
            m_state.ErrorHappened = true;
            app::ShowDebugMessage(m_state, kFirstStepPreviousMessage +
                                               std::to_string((*first)->PreviousRepeatContinueID));
        }
    }
}

void frmLesson::LoadVideoEvents() {
    app::Procedure procedure(m_state);
    int32_t count = 0;
    double inTime = 0;
    if (std::optional<double> clipStart = app::FieldR8(procedure, m_state.rsVideoClips, "InTime"))
        inTime = *clipStart;
    app::RecordsetVariable& rows = m_state.rsVideoEvents;
    if (!rows) {
        procedure.Fail();
        return;
    }
    procedure.Check(rows->MoveFirst());
    VideoEventArray& events = m_lesson.VideoEventList;
    while (!rows->Eof()) {
        ++count;
        procedure.Check(events.Resize(count));
        if (count > MaxVideoEvents) {
            m_state.ErrorHappened = true;
            app::ShowDebugMessage(m_state, kTooManyEventsMessage);
            return;
        }
        const VideoEvent event = VideoEventFromRow(procedure, rows, inTime);
        if (base::Result<VideoEvent*> element = events.Element(count))
            **element = event;
        if (!procedure.Check(rows->MoveNext()))
            break;
    }
}

} // namespace lesson
