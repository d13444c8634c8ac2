/*
 * Loads, shows and closes a timed notice. Form_Load places the form and then calls BuildPage,
 * which fills the picture while it is hidden, shows it and starts the timer last. The clicks on
 * the form, the backdrop and the picture and the timer's tick all end in CloseNotice, so whichever
 * comes first hides the form.
 */
#include "app/screens/frm_web_warn.h"

#include "app/fix_device_dependent_stuff.h"
#include "app/picture_button_design.h"
#include "app/screen_procedures.h"

#include <array>

namespace app {

namespace {

using forms::DesignPixels;
using forms::kNotInArray;

// The timer's design text repeats this number, but BuildPage puts this one before it enables the
// timer, so this one decides how long the notice stays.
constexpr int32_t kNoticeMilliseconds = 3000;

constexpr DesignText kImageDesign = PictureButtonDesign("", 0);

constexpr std::array<forms::ControlDeclaration, 3> kControls = {{
    {kBackdropKind, "kbaBackdrop", kNotInArray, DesignPixels(0, 0, 320, 240), ""},
    {kImageKind, "kimImage", kNotInArray, DesignPixels(0, 0, 20, 20), kImageDesign.View()},
    {forms::kTimerKind, "tmrWebWarn", kNotInArray, {}, "Interval = I4 3000\nEnabled = Bool False"},
}};
// The form's 4800 by 3600 units are the backdrop's 320 by 240 pixels at 15 units to the pixel;
// change both together.
constexpr forms::FormDesign kDesign{"Tavelin", 4800, 3600, false, 0x8000000F, kControls};

constexpr forms::EventRoute kRoutes[] = {
    forms::On<&frmWebWarn::kbaBackdrop_Click>("kbaBackdrop", "Click"),
    forms::On<&frmWebWarn::kimImage_Click>("kimImage", "Click"),
    forms::On<&frmWebWarn::tmrWebWarn_Timer>("tmrWebWarn", "Timer"),
};

} // namespace

frmWebWarn::frmWebWarn(forms::Application& application, ProgramState& state)
    : Form(application), m_state(state) {}

const forms::FormDesign& frmWebWarn::Design() const {
    return kDesign;
}

std::span<const forms::EventRoute> frmWebWarn::EventRoutes() const {
    return kRoutes;
}

void frmWebWarn::Form_Load() {
    FixDeviceDependentStuff(*this, *m_state.Messages);
    SizeToBackdrop(*this);
    CentreOnScreen(*this);
    // Shown by the caller's modal show.
    BuildPage();
}

void frmWebWarn::BuildPage() {
    Procedure procedure(m_state);
    if (!LibrariesBound(procedure))
        return;
    forms::Control& image = Item("kimImage");
    forms::Control& backdrop = Item("kbaBackdrop");
    // Hidden until its picture is in, so that an empty or half-loaded image is not seen at the
    // corner.
    procedure.Check(image.SetVisible(false));
    procedure.Check(image.Move(0, 0));
    procedure.Check(PutUpdates(backdrop, false));
    LoadLibraryPicture(procedure, *m_state.LibGeneral, "WEBW", image);
    // Returning here leaves the image hidden and the timer disabled, as its design has it, so no
    // tick will close the notice.
    if (m_state.ErrorHappened)
        return;
    procedure.Check(image.SetVisible(true));
    procedure.Check(CallMethod(backdrop, "UpdateScreen"));
    forms::Control& timer = Item("tmrWebWarn");
    // The interval is set before the timer is enabled, so the first tick already waits the full
    // time.
    procedure.Check(timer.Put("Interval", com::Variant::FromI4(kNoticeMilliseconds)));
    procedure.Check(timer.SetEnabled(true));
}

void frmWebWarn::CloseNotice() {
    // The timer keeps running; the unload that follows ends it.
    Hide();
}

void frmWebWarn::Form_Click() {
    CloseNotice();
}

void frmWebWarn::kbaBackdrop_Click() {
    CloseNotice();
}

void frmWebWarn::kimImage_Click() {
    CloseNotice();
}

void frmWebWarn::tmrWebWarn_Timer() {
    CloseNotice();
}

} // namespace app
