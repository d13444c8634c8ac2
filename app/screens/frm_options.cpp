#include "app/screens/frm_options.h"

#include "app/button_click.h"
#include "app/fix_device_dependent_stuff.h"
#include "app/navigation_bar.h"
#include "app/picture_button_design.h"
#include "app/screen_procedures.h"
#include "platform/shell/shell_errors.h"
#include "platform/shell/web_address.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace screens {

namespace {

using forms::DesignPixels;
using forms::kNotInArray;

constexpr std::string_view kGroup = "OPT";
constexpr std::string_view kHelpFileName = "TavHelp.Hlp";
// The help topic of the FA button.
constexpr int32_t kQuestionsTopic = 2000;

enum Button : int16_t {
    kGlossary = 101,
    kIndex = 102,
    kQuestions = 103,
    kSources = 104,
    kHelpFinder = 105,
};

struct LargeButton {
    int16_t index;
    std::string_view code;
};
constexpr LargeButton kLargeButtons[] = {
    {kGlossary, "GL"}, {kIndex, "IN"}, {kQuestions, "FA"}, {kSources, "SO"}, {kHelpFinder, "HE"},
};

// None of the large buttons has a tool tip.
constexpr app::DesignText kLargeButtonDesign = app::PictureButtonDesign("", 0);
// One frame, keyed on magenta.
constexpr std::string_view kHeadDesign =
    "MaxFrames = I2 1\nTransparentColor = I4 16711935\nAutoSize = Bool True";

constexpr std::array<forms::ControlDeclaration, 7> kOwnControls = {{
    {app::kBackdropKind, "kbaBackdrop", kNotInArray, DesignPixels(0, 0, 640, 480), ""},
    {app::kImageKind, "kimHead", kNotInArray, DesignPixels(0, 0, 20, 20), kHeadDesign},
    {app::kImageKind, app::kButtonArray, kGlossary, DesignPixels(88, 72, 113, 33), kLargeButtonDesign.View()},
    {app::kImageKind, app::kButtonArray, kIndex, DesignPixels(150, 124, 113, 33), kLargeButtonDesign.View()},
    {app::kImageKind, app::kButtonArray, kQuestions, DesignPixels(212, 176, 113, 33),
     kLargeButtonDesign.View()},
    {app::kImageKind, app::kButtonArray, kSources, DesignPixels(274, 226, 113, 33),
     kLargeButtonDesign.View()},
    {app::kImageKind, app::kButtonArray, kHelpFinder, DesignPixels(338, 277, 113, 33),
     kLargeButtonDesign.View()},
}};
constexpr auto kControls = app::JoinControls(kOwnControls, app::NavigationBarControls());
constexpr forms::FormDesign kDesign{"Options", 9600, 7200, false, 0x8000000F, kControls};

constexpr forms::EventRoute kRoutes[] = {
    forms::On<&frmOptions::kimButton_Click>(app::kButtonArray, "Click"),
    forms::On<&frmOptions::kimButton_MouseDown>(app::kButtonArray, "MouseDown"),
    forms::On<&frmOptions::kimButton_MouseEnter>(app::kButtonArray, "MouseEnter"),
    forms::On<&frmOptions::kimButton_MouseLeave>(app::kButtonArray, "MouseLeave"),
};

} // namespace

frmOptions::frmOptions(forms::Application& application, app::ProgramState& state)
    : Form(application), m_state(state) {}

const forms::FormDesign& frmOptions::Design() const {
    return kDesign;
}

std::span<const forms::EventRoute> frmOptions::EventRoutes() const {
    return kRoutes;
}

void frmOptions::Form_Activate() {
    App().Forms("frmGlossary").Unload();
    // The glossary and other screens choose their own group.
    app::Procedure procedure(m_state);
    if (app::LibrariesBound(procedure) && m_state.LibGeneral->GroupName(procedure) != kGroup)
        m_state.LibGeneral->SetGroupName(procedure, kGroup);
    app::ShowDefaultPointer(*this);
}

void frmOptions::Form_Load() {
    app::FixDeviceDependentStuff(*this, *m_state.Messages);
    app::SizeToBackdrop(*this);
    app::CentreOnScreen(*this);
    (void)Show();
    BuildPage();
}

void frmOptions::BuildPage() {
    app::Procedure procedure(m_state);
    if (!app::LibrariesBound(procedure))
        return;
    forms::Control& backdrop = Item("kbaBackdrop");
    procedure.Check(app::PutUpdates(backdrop, false));
    app::LibraryControl& general = *m_state.LibGeneral;
    general.SetGroupName(procedure, kGroup);
    // The common menu background.
    app::LoadLibraryPicture(procedure, *m_state.LibMCom, "BACK", backdrop);
    if (m_state.ErrorHappened)
        return;
    forms::Control& head = Item("kimHead");
    app::LoadLibraryPicture(procedure, general, "HEAD", head);
    procedure.Check(app::PutCurrentFrame(head, app::kFrameUp));
    if (m_state.ErrorHappened)
        return;
    for (const LargeButton& button : kLargeButtons) {
        const std::string code(button.code);
        app::LoadButtonFrames(m_state, Item(app::kButtonArray, button.index), general, code + "UP",
                              code + "OV", code + "DO");
        if (m_state.ErrorHappened)
            return;
    }
    app::LoadNavigationBar(m_state, *this, {0, 4});
    if (m_state.ErrorHappened)
        return;
    procedure.Check(app::CallMethod(backdrop, "UpdateScreen"));
    app::ShowDefaultPointer(*this);
}

void frmOptions::kimButton_MouseDown(int16_t Index) {
    (void)app::PutCurrentFrame(Item(app::kButtonArray, Index), app::kFrameDown);
}

void frmOptions::kimButton_MouseEnter(int16_t Index) {
    (void)app::PutCurrentFrame(Item(app::kButtonArray, Index), app::kFrameOver);
}

void frmOptions::kimButton_MouseLeave(int16_t Index) {
    (void)app::PutCurrentFrame(Item(app::kButtonArray, Index), app::kFrameUp);
}

void frmOptions::kimButton_Click(int16_t Index) {
    std::optional<app::ButtonClick> click = app::ButtonClick::Begin(m_state);
    if (!click)
        return;
    app::Procedure procedure(m_state);
    forms::Control& button = Item(app::kButtonArray, Index);
    procedure.Check(app::PutCurrentFrame(button, app::kFrameDown));
    const std::string helpFile = m_state.AppDir + std::string(kHelpFileName);
    switch (Index) {
    case 1:
    case 2:
    case 3:
    case 5:
        app::ShowInstead(procedure, *this, app::NavigationTarget(Index));
        break;
    case kGlossary:
        ShowGlossary(procedure, "Glossary");
        break;
    case kIndex:
        ShowGlossary(procedure, "Index");
        break;
    case kQuestions:
        app::OpenHelpFile(App(), helpFile, kQuestionsTopic);
        break;
    case kSources:
        ShowSources(procedure, button);
        // The button stays on frame 0.
        return;
    case kHelpFinder:
        app::OpenHelpFile(App(), helpFile, 0);
        break;
    default:
        m_state.Messages->Show(app::kNotYetAvailableMessage);
        break;
    }
    procedure.Check(app::PutCurrentFrame(button, app::kFrameOver));
}

void frmOptions::ShowGlossary(app::Procedure& procedure, const char* mode) {
    app::ShowHourglass(*this);
    m_state.GlossaryMode = mode;
    app::ShowInstead(procedure, *this, "frmGlossary", app::Hourglass::No);
}

void frmOptions::ShowSources(app::Procedure& procedure, forms::Control& button) {
    procedure.Check(app::PutCurrentFrame(button, app::kFrameUp));
    // The notice hides itself after its time or at a click, which ends the modal show.
    forms::FormSlot& notice = App().Forms("frmWebWarn");
    procedure.Check(notice.Show(forms::ShowMode::Modal, this));
    notice.Unload();
    OpenSourcesPage();
}

void frmOptions::OpenSourcesPage() {
    // The address comes from the database: only an http or https address goes to the browser,
    // as one argument; anything else is refused with a message.
    const std::string& address = m_state.settings.SourcesURL;
    base::Result<void> result = shell::CheckWebAddress(address);
    if (result) {
        const forms::ShellRequest request{hWnd(), "open", address, "", m_state.AppDir, 1};
        result = App().Shell().Execute(request);
    }
    if (!result)
        m_state.Messages->Show(shell::WebAddressMessage(result.Error(), address));
}

} // namespace screens
