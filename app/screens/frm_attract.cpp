#include "app/screens/frm_attract.h"

#include "app/button_click.h"
#include "app/field_reads.h"
#include "app/fix_device_dependent_stuff.h"
#include "app/picture_button_design.h"
#include "app/procedure.h"
#include "app/readers.h"
#include "app/screen_procedures.h"
#include "app/screens/attract_design_picture.h"
#include "platform/forms/twips.h"

#include <array>
#include <optional>
#include <string_view>

namespace app {

namespace {

using forms::DesignPixels;
using forms::kNotInArray;

constexpr std::string_view kGroup = "ATTR";
constexpr int32_t kStepMilliseconds = 100;

// The movie states GetMovieState answers.
constexpr int32_t kMovieStopped = 0;
constexpr int32_t kMovieRunning = 2;

// The backdrop sits one pixel above the window's top edge.
constexpr std::array<forms::ControlDeclaration, 3> kControls = {{
    {kBackdropKind, "kbaBackdrop", kNotInArray, DesignPixels(0, -1, 640, 480), ""},
    {kImageKind, "kimImage", kNotInArray, DesignPixels(0, 0, 640, 480),
     "MaxFrames = I2 1\nClickStyle = I4 2\nBackStyle = I4 2\nAutoSize = Bool False\nZLevel = I4 100"},
    {forms::kTimerKind, "tmrAttractTimer", kNotInArray, {}, "Interval = I4 100\nEnabled = Bool False"},
}};
constexpr forms::FormDesign kDesign{"Tavelin", 9600, 7185, true, 0x8000000F, kControls};

constexpr forms::EventRoute kRoutes[] = {
    forms::On<&frmAttract::kbaBackdrop_Click>("kbaBackdrop", "Click"),
    forms::On<&frmAttract::kimImage_Click>("kimImage", "Click"),
    forms::On<&frmAttract::tmrAttractTimer_Timer>("tmrAttractTimer", "Timer"),
};

void MoveFirst(Procedure& procedure, RecordsetVariable& recordset) {
    if (!recordset) {
        procedure.Fail();
        return;
    }
    procedure.Check(recordset->MoveFirst());
}

bool HasCurrentRow(const RecordsetVariable& recordset) {
    return recordset && !recordset->Eof() && !recordset->Bof();
}

} // namespace

frmAttract::frmAttract(forms::Application& application, ProgramState& state, ActMovie& movie)
    : Form(application), m_state(state), m_movie(movie) {}

const forms::FormDesign& frmAttract::Design() const {
    return kDesign;
}

std::span<const forms::EventRoute> frmAttract::EventRoutes() const {
    return kRoutes;
}

base::GlobalBlock frmAttract::DesignPicture() const {
    return AttractDesignPicture();
}

void frmAttract::Form_Load() {
    forms::Control& backdrop = Item("kbaBackdrop");
    forms::Control& image = Item("kimImage");
    SetTimer(false);
    (void)backdrop.SetVisible(false);
    (void)PutUpdates(backdrop, false);
    FixDeviceDependentStuff(*this, *m_state.Messages);
    // The window hides the backdrop's top row.
    Move(Left(), Top(), backdrop.Width(), backdrop.Height() - App().Screen().TwipsPerPixelY());
    CentreOnScreen(*this);
    (void)backdrop.SetVisible(false);
    (void)image.SetVisible(false);
    // The window's own picture is on the screen while the rest is prepared.
    (void)Show();
    ZOrder(0);
    App().DoEvents();
    {
        Procedure procedure(m_state);
        if (m_state.LibMCom)
            m_state.LibMCom->SetGroupName(procedure, "MCOM");
    }
    (void)image.Move(0, 0, backdrop.Width(), backdrop.Height());
    // No click or key leaves the screen while it starts.
    EnableInput(false);
    StartAttract();
}

void frmAttract::Form_Activate() {
    ShowDefaultPointer(*this);
}

void frmAttract::StartAttract() {
    Procedure procedure(m_state);
    const bool librariesBound = LibrariesBound(procedure);
    if (librariesBound)
        m_state.LibGeneral->SetGroupName(procedure, kGroup);
    attract::ReadAudioWAVClips(m_state);
    MoveFirst(procedure, m_state.rsAudioWAVClips);
    if (std::optional<int32_t> clip = FieldI4(procedure, m_state.rsAudioWAVClips, "AudioWAVID"))
        attract::ReadAudioWAV(m_state, *clip);
    attract::ReadAttract(m_state);
    if (std::optional<std::string> file = FieldString(procedure, m_state.rsAudioWAVs, "FileName"))
        OpenAttractAudio(*file);
    if (std::optional<double> outTime = FieldR8(procedure, m_state.rsAudioWAVClips, "OutTime"))
        m_movie.SetMovieStopTime(*outTime);
    if (m_state.ErrorHappened || !librariesBound) {
        // Without the music nothing would ever end this screen: go on to the main menu now. (A
        // missing decoder has been reported by the video module.)
        EnableInput(true);
        LeaveAttract();
        return;
    }
    forms::Control& backdrop = Item("kbaBackdrop");
    // The backdrop stays hidden until the first picture is presented.
    LoadLibraryPicture(procedure, *m_state.LibGeneral, "ATBL", backdrop);
    MoveFirst(procedure, m_state.rsAttract);
    // Every row due at the start is shown before the music runs.
    StepAttract(0);
    if (std::optional<double> inTime = FieldR8(procedure, m_state.rsAudioWAVClips, "InTime"))
        m_movie.RunMovie(*inTime);
    procedure.Check(Item("tmrAttractTimer").Put("Interval", com::Variant::FromI4(kStepMilliseconds)));
    SetTimer(true);
    EnableInput(true);
}

void frmAttract::OpenAttractAudio(const std::string& FileName) {
    // The clip has no picture, so no video window is touched.
    m_movie.OpenMovie(m_state.MediaRoot + m_state.settings.AudiosDir + FileName, true);
}

void frmAttract::StepAttract(double Position) {
    Procedure procedure(m_state);
    forms::Control& backdrop = Item("kbaBackdrop");
    RecordsetVariable& rows = m_state.rsAttract;
    // Each pass moves on by a row, so the loop ends with the rows.
    while (HasCurrentRow(rows)) {
        // A row due later stays current for the next step.
        std::optional<double> showTime = FieldR8(procedure, rows, "ShowTime");
        if (showTime && *showTime > Position)
            break;
        procedure.Check(PutUpdates(backdrop, false));
        ShowAttractGraphic();
        if (!procedure.Check(rows->MoveNext()))
            break;
    }
    std::optional<double> outTime = FieldR8(procedure, m_state.rsAudioWAVClips, "OutTime");
    if (outTime && Position >= *outTime) {
        m_movie.StopMovie();
        SetTimer(false);
    }
}

void frmAttract::ShowAttractGraphic() {
    Procedure procedure(m_state);
    forms::Control& backdrop = Item("kbaBackdrop");
    forms::Control& image = Item("kimImage");
    const RecordsetVariable& row = m_state.rsAttract;
    if (std::optional<int32_t> wipeType = FieldI4(procedure, row, "WipeInType"))
        procedure.Check(backdrop.Put("WipeType", com::Variant::FromI4(*wipeType)));
    if (std::optional<int16_t> wipeSpeed = FieldI2(procedure, row, "WipeInSpeed"))
        procedure.Check(backdrop.Put("WipeSpeed", com::Variant::FromI2(*wipeSpeed)));
    if (std::optional<int32_t> graphic = FieldI4(procedure, row, "GraphicID"))
        ReadGraphic(m_state, *graphic);
    // A picture that cannot be read leaves the image as it was.
    if (m_state.ErrorHappened || !m_state.LibGeneral)
        return;
    procedure.Check(PutCurrentFrame(image, 0));
    // The object is looked up in the attract group, whatever the row's own group says.
    if (std::optional<std::string> object = FieldString(procedure, m_state.rsGraphics, "KavroLibObjectName"))
        LoadLibraryPicture(procedure, *m_state.LibGeneral, *object, image);
    procedure.Check(image.SetVisible(true));
    procedure.Check(backdrop.SetVisible(true));
    // Presented with the transition just set.
    procedure.Check(CallMethod(backdrop, "UpdateScreen"));
}

void frmAttract::tmrAttractTimer_Timer() {
    Procedure procedure(m_state);
    // Off while the step runs, so a long transition never lets ticks overlap.
    SetTimer(false);
    StepAttract(m_movie.GetMoviePosition());
    switch (m_movie.GetMovieState()) {
    case kMovieStopped:
        LeaveAttract();
        break;
    case kMovieRunning:
        SetTimer(true);
        break;
    default:
        // Neither stopped nor running: the screen waits for a click or a key.
        break;
    }
}

void frmAttract::LeaveAttract() {
    SetTimer(false);
    m_movie.CloseMovie(true);
    // A reader whose query failed left its variable unset; there is nothing to close then.
    for (RecordsetVariable* rows : {&m_state.rsAttract, &m_state.rsAudioWAVs, &m_state.rsAudioWAVClips}) {
        if (*rows)
            (*rows)->Close();
    }
    ShowHourglass(*this);
    // The main menu's activation unloads this form while this handler still runs; the host
    // destroys it once the handler has returned, and the Unload below then does nothing.
    (void)App().Forms("frmMainMenu").Show();
    Unload();
}

void frmAttract::Form_Click() {
    LeaveAttract();
}

void frmAttract::Form_KeyPress(int16_t& KeyAscii) {
    (void)KeyAscii;
    LeaveAttract();
}

void frmAttract::kbaBackdrop_Click() {
    Form_Click();
}

void frmAttract::kimImage_Click() {
    Form_Click();
}

void frmAttract::EnableInput(bool enabled) {
    (void)Item("kimImage").SetEnabled(enabled);
    (void)Item("kbaBackdrop").SetEnabled(enabled);
    SetEnabled(enabled);
}

void frmAttract::SetTimer(bool enabled) {
    (void)Item("tmrAttractTimer").SetEnabled(enabled);
}

} // namespace app
