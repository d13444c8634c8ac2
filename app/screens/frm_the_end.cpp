/*
 * Form_Load sizes and centres the form, then hands over to BuildPage, which runs the whole screen
 * in one pass: the background is loaded and shown, the closing picture is revealed over it by a
 * second UpdateScreen with a wipe set, and the timer is started. ErrorHappened in the shared
 * program state is tested after each picture load and decides whether to go on. The click handlers
 * and the timer handler all end in EndProgram.
 */
#include "app/screens/frm_the_end.h"

#include "app/fix_device_dependent_stuff.h"
#include "app/picture_button_design.h"
#include "app/screen_procedures.h"

#include <array>
#include <string_view>

namespace app {

namespace {

using forms::DesignPixels;
using forms::kNotInArray;

constexpr std::string_view kBackgroundGroup = "MM";
constexpr std::string_view kClosingGroup = "END";
constexpr int32_t kWaitMilliseconds = 5000;
// The closing picture comes in with an iris out (tagWIPETYPE WipeIOut) at speed 80.
constexpr int16_t kIrisOut = 9;
constexpr int16_t kIrisSpeed = 80;

constexpr DesignText kImageDesign = PictureButtonDesign("", 0);

// The timer is declared disabled, so it cannot fire while the pictures load; BuildPage enables it
// as its last step.
constexpr std::array<forms::ControlDeclaration, 3> kControls = {{
    {kBackdropKind, "kbaBackdrop", kNotInArray, DesignPixels(0, 0, 640, 480), ""},
    {kImageKind, "kimImage", kNotInArray, DesignPixels(0, 0, 20, 20), kImageDesign.View()},
    {forms::kTimerKind, "tmrTheEnd", kNotInArray, {}, "Interval = I4 5000\nEnabled = Bool False"},
}};
constexpr forms::FormDesign kDesign{"The End", 9600, 7200, false, 0x8000000F, kControls};

// A click on the form itself has no entry here: Form_Click overrides a method of the base class,
// while the controls' events are matched by name.
constexpr forms::EventRoute kRoutes[] = {
    forms::On<&frmTheEnd::kbaBackdrop_Click>("kbaBackdrop", "Click"),
    forms::On<&frmTheEnd::kimImage_Click>("kimImage", "Click"),
    forms::On<&frmTheEnd::tmrTheEnd_Timer>("tmrTheEnd", "Timer"),
};

} // namespace

frmTheEnd::frmTheEnd(forms::Application& application, ProgramState& state)
    : Form(application), m_state(state) {}

const forms::FormDesign& frmTheEnd::Design() const {
    return kDesign;
}

std::span<const forms::EventRoute> frmTheEnd::EventRoutes() const {
    return kRoutes;
}

void frmTheEnd::Form_Load() {
    FixDeviceDependentStuff(*this, *m_state.Messages);
    SizeToBackdrop(*this);
    CentreOnScreen(*this);
    BuildPage();
}

void frmTheEnd::BuildPage() {
    Procedure procedure(m_state);
    forms::Control& image = Item("kimImage");
    forms::Control& backdrop = Item("kbaBackdrop");
    procedure.Check(image.SetVisible(false));
    procedure.Check(image.Move(0, 0));
    procedure.Check(PutUpdates(backdrop, false));
    if (LibrariesBound(procedure)) {
        LibraryControl& general = *m_state.LibGeneral;
        if (general.GroupName(procedure) != kBackgroundGroup)
            general.SetGroupName(procedure, kBackgroundGroup);
        LoadLibraryPicture(procedure, general, "BACK", backdrop);
    }
    if (m_state.ErrorHappened) {
        // The window has not been shown and the main menu has hidden itself: without its
        // background the screen can never appear, so the program ends here.
        EndProgram();
        return;
    }
    // Still the backdrop's default transition, a plain copy.
    procedure.Check(CallMethod(backdrop, "UpdateScreen"));
    procedure.Check(Show());
    // The background is on the screen before the iris opens over it.
    Refresh();
    LibraryControl& general = *m_state.LibGeneral;
    general.SetGroupName(procedure, kClosingGroup);
    LoadLibraryPicture(procedure, general, "END", image);
    // Without the closing picture the background stays up and the timer stays off; a click still
    // ends the program.
    if (m_state.ErrorHappened)
        return;
    // The wipe is set only now, after the first UpdateScreen, so that the background is copied
    // plainly and just the closing picture comes in with the iris.
    procedure.Check(backdrop.Put("WipeType", com::Variant::FromI2(kIrisOut)));
    procedure.Check(backdrop.Put("WipeSpeed", com::Variant::FromI2(kIrisSpeed)));
    procedure.Check(image.SetVisible(true));
    procedure.Check(CallMethod(backdrop, "UpdateScreen"));
    // Enabled after the second UpdateScreen call, so the 5000 milliseconds do not include the
    // loading of the pictures.
    forms::Control& timer = Item("tmrTheEnd");
    procedure.Check(timer.Put("Interval", com::Variant::FromI4(kWaitMilliseconds)));
    procedure.Check(timer.SetEnabled(true));
}

void frmTheEnd::EndProgram() {
    App().End();
}

void frmTheEnd::Form_Click() {
    EndProgram();
}

void frmTheEnd::kbaBackdrop_Click() {
    EndProgram();
}

void frmTheEnd::kimImage_Click() {
    EndProgram();
}

void frmTheEnd::tmrTheEnd_Timer() {
    EndProgram();
}

} // namespace app
