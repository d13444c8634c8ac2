// The lesson buttons' pointer frames, the tutorial's hover help (a text bubble over the control
// the pointer rests on) and the rule that takes the tool tips away in later lessons.
#include "lesson/lesson_form.h"

#include "app/field_reads.h"
#include "app/screen_procedures.h"
#include "lesson/control_steps.h"
#include "lesson/lesson_readers.h"

#include <array>
#include <string>

namespace lesson {

namespace {

// Hover help exists in the tutorial lesson at this step of a segment only.
constexpr int16_t kHoverHelpStep = 2;

// The Pause button keeps its frame while the lesson is paused and the Run button while it
// plays: the video module set those frames.
bool KeepsItsFrame(int16_t Index, const app::ProgramState& state) {
    return (Index == kButtonPause && state.Paused) || (Index == kButtonRun && state.Playing);
}

} // namespace

void frmLesson::kimButton_MouseDown(int16_t Index) {
    (void)app::PutCurrentFrame(Button(Index), app::kFrameDown);
}

void frmLesson::kimButton_MouseEnter(int16_t Index) {
    forms::Control& button = Button(Index);
    ShowHoverHelp(button);
    if (!KeepsItsFrame(Index, m_state))
        (void)app::PutCurrentFrame(button, app::kFrameOver);
}

void frmLesson::kimButton_MouseLeave(int16_t Index) {
    HideLessonHelp();
    if (!KeepsItsFrame(Index, m_state))
        (void)app::PutCurrentFrame(Button(Index), app::kFrameUp);
}

void frmLesson::kimGraphic_MouseEnter() {
    ShowHoverHelp(Item("kimGraphic"));
}

void frmLesson::kimGraphic_MouseLeave() {
    HideLessonHelp();
}

void frmLesson::kimOverlay_MouseEnter(int16_t Index) {
    ShowHoverHelp(Overlay(Index));
}

void frmLesson::kimOverlay_MouseLeave(int16_t Index) {
    (void)Index;
    HideLessonHelp();
}

void frmLesson::kscRCScroll_MouseEnter() {
    ShowHoverHelp(Item("kscRCScroll"));
}

void frmLesson::kscRCScroll_MouseLeave() {
    HideLessonHelp();
}

void frmLesson::kscVideoScroll_MouseEnter() {
    ShowHoverHelp(Item("kscVideoScroll"));
}

void frmLesson::kscVideoScroll_MouseLeave() {
    HideLessonHelp();
}

void frmLesson::ktxRTFText_MouseEnter() {
    ShowHoverHelp(Item("ktxRTFText"));
}

void frmLesson::ktxRTFText_MouseLeave() {
    HideLessonHelp();
}

void frmLesson::ShowHoverHelp(forms::Control& Control) {
    app::Procedure procedure(m_state);
    if (m_state.CurrentLessonID != TutorialLessonID || m_lesson.CurrentRC != kHoverHelpStep)
        return;
    const std::optional<int32_t> help = GetI4Step(procedure, Control, "HelpContextID");
    if (!help || *help < 1)
        return;
    ShowLessonHelp(*help + HoverHelpBase);
}

void frmLesson::ShowLessonHelp(int32_t HelpID) {
    app::Procedure procedure(m_state);
    lesson::ReadHelp(m_state, HelpID);
    if (m_state.ErrorHappened)
        return;
    forms::Control& bubble = Item("ktxHelp");
    // The row places the bubble in pixels of the lesson screen; the form moves it in twips, each
    // value a 16-bit number. One that does not fit leaves the bubble where it was.
    struct Placement {
        const char* field;
        double twipsPerPixel;
    };
    const std::array<Placement, 4> placements = {{{"Left", TwipsPerPixelX()},
                                                  {"Top", TwipsPerPixelY()},
                                                  {"Width", TwipsPerPixelX()},
                                                  {"Height", TwipsPerPixelY()}}};
    std::array<com::Variant, 4> place;
    bool placed = true;
    for (size_t i = 0; i < placements.size(); ++i) {
        std::optional<int16_t> twips;
        if (std::optional<double> pixels = app::FieldR8(procedure, m_state.rsHelps, placements[i].field))
            twips = RoundI2Step(procedure, *pixels * placements[i].twipsPerPixel);
        placed = placed && twips.has_value();
        if (twips)
            place[i] = com::Variant::FromI2(*twips);
    }
    if (placed)
        CallStep(procedure, bubble, "Move", place);
    // The bubble keeps its own designed look, whatever options the bundle carries.
    PutStep(procedure, bubble, "UseBundleOptions", false);
    // Help texts always lie in the segment's group of the general library.
    if (m_state.LibGeneral) {
        if (std::optional<std::string> object =
                app::FieldString(procedure, m_state.rsHelpText, "KavroLibObjectName"))
            m_state.LibGeneral->SetObjectName(procedure, *object);
        LoadBundleInto(procedure, *m_state.LibGeneral, bubble);
    } else {
        procedure.Fail();
    }
    ShowControl(procedure, bubble, true);
}

void frmLesson::HideLessonHelp() {
    app::Procedure procedure(m_state);
    ShowControl(procedure, Item("ktxHelp"), false);
    Present(procedure, "UpdateChanges");
}

void frmLesson::ClearToolTips() {
    // Every control in the form's order; one without tool tips (a timer) is passed over, and
    // nothing here is an error of the procedure.
    for (const std::unique_ptr<forms::Control>& control : Controls())
        (void)control->Put("ToolTipText", com::Variant::FromString(""));
}

} // namespace lesson
