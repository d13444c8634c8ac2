/*
 * Builds the options screen and turns a click on one of its picture buttons into a change of
 * screen, a help file or a web page. Constant tables declare the controls and bind the button
 * array's events to handlers. Loading sizes and shows the form, then fills it with pictures from
 * two libraries, while activation puts the general library back on this screen's group. The
 * loading steps report trouble through a flag in the shared program state, which is tested between
 * them.
 */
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

namespace app {

namespace {

using forms::DesignPixels;
using forms::kNotInArray;

constexpr std::string_view kGroup = "OPT";
constexpr std::string_view kHelpFileName = "TavHelp.Hlp";
// The help topic of the FA button.
constexpr int32_t kQuestionsTopic = 2000;

// These indexes share one control array with the navigation buttons, so they start at 101, clear
// of the low numbers that kimButton_Click treats as navigation.
enum Button : int16_t {
    kGlossary = 101,
    kIndex = 102,
    kQuestions = 103,
    kSources = 104,
    kHelpFinder = 105,
};

constexpr CodedButton kLargeButtons[] = {
    {kGlossary, "GL"}, {kIndex, "IN"}, {kQuestions, "FA"}, {kSources, "SO"}, {kHelpFinder, "HE"},
};

// None of the large buttons has a tool tip.
constexpr DesignText kLargeButtonDesign = PictureButtonDesign("", 0);
// One frame, keyed on magenta.
constexpr std::string_view kHeadDesign =
    "MaxFrames = I2 1\nTransparentColor = I4 16711935\nAutoSize = Bool True";

constexpr std::array<forms::ControlDeclaration, 7> kOwnControls = {{
    {kBackdropKind, "kbaBackdrop", kNotInArray, DesignPixels(0, 0, 640, 480), ""},
    {kImageKind, "kimHead", kNotInArray, DesignPixels(0, 0, 20, 20), kHeadDesign},
    {kImageKind, kButtonArray, kGlossary, DesignPixels(88, 72, 113, 33), kLargeButtonDesign.View()},
    {kImageKind, kButtonArray, kIndex, DesignPixels(150, 124, 113, 33), kLargeButtonDesign.View()},
    {kImageKind, kButtonArray, kQuestions, DesignPixels(212, 176, 113, 33), kLargeButtonDesign.View()},
    {kImageKind, kButtonArray, kSources, DesignPixels(274, 226, 113, 33), kLargeButtonDesign.View()},
    {kImageKind, kButtonArray, kHelpFinder, DesignPixels(338, 277, 113, 33), kLargeButtonDesign.View()},
}};
constexpr auto kControls = JoinTables(kOwnControls, NavigationBarControls());
// The form size is in twips, 15 to a pixel at 96 dpi: 640 x 15 = 9600 and 480 x 15 = 7200, the
// size of the backdrop.
constexpr forms::FormDesign kDesign{"Options", 9600, 7200, false, 0x8000000F, kControls};

constexpr forms::EventRoute kRoutes[] = {
    forms::On<&frmOptions::kimButton_Click>(kButtonArray, "Click"),
    forms::On<&frmOptions::kimButton_MouseDown>(kButtonArray, "MouseDown"),
    forms::On<&frmOptions::kimButton_MouseEnter>(kButtonArray, "MouseEnter"),
    forms::On<&frmOptions::kimButton_MouseLeave>(kButtonArray, "MouseLeave"),
};

} // namespace

frmOptions::frmOptions(forms::Application& application, ProgramState& state)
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
    Procedure procedure(m_state);
    // The bound test stands first because the right-hand side dereferences LibGeneral. BuildPage
    // sets the group only once per load, so a return to the loaded form depends on this line.
    if (LibrariesBound(procedure) && m_state.LibGeneral->GroupName(procedure) != kGroup)
        m_state.LibGeneral->SetGroupName(procedure, kGroup);
    ShowDefaultPointer(*this);
}

void frmOptions::Form_Load() {
    FixDeviceDependentStuff(*this, *m_state.Messages);
    SizeToBackdrop(*this);
    CentreOnScreen(*this);
    (void)Show();
    BuildPage();
}

void frmOptions::BuildPage() {
    Procedure procedure(m_state);
    if (!LibrariesBound(procedure))
        return;
    forms::Control& backdrop = Item("kbaBackdrop");
    // Updates stay off while the pictures go in, and UpdateScreen at the end of the method shows
    // the finished page.
    procedure.Check(PutUpdates(backdrop, false));
    LibraryControl& general = *m_state.LibGeneral;
    // The group has to be chosen before HEAD and the button pictures are loaded, since other
    // screens use the same code HEAD under their own groups.
    general.SetGroupName(procedure, kGroup);
    // The common menu background.
    LoadLibraryPicture(procedure, *m_state.LibMCom, "BACK", backdrop);
    if (m_state.ErrorHappened)
        return;
    forms::Control& head = Item("kimHead");
    LoadLibraryPicture(procedure, general, "HEAD", head);
    procedure.Check(PutCurrentFrame(head, kFrameUp));
    if (m_state.ErrorHappened)
        return;
    LoadCodedButtons(m_state, *this, general, kLargeButtons);
    if (m_state.ErrorHappened)
        return;
    // 0 is Quit and 4 is this screen's own button, the two that are inactive here.
    LoadNavigationBar(m_state, *this, {0, 4});
    if (m_state.ErrorHappened)
        return;
    procedure.Check(CallMethod(backdrop, "UpdateScreen"));
    ShowDefaultPointer(*this);
}

void frmOptions::kimButton_MouseDown(int16_t Index) {
    (void)PutCurrentFrame(Item(kButtonArray, Index), kFrameDown);
}

void frmOptions::kimButton_MouseEnter(int16_t Index) {
    (void)PutCurrentFrame(Item(kButtonArray, Index), kFrameOver);
}

void frmOptions::kimButton_MouseLeave(int16_t Index) {
    (void)PutCurrentFrame(Item(kButtonArray, Index), kFrameUp);
}

void frmOptions::kimButton_Click(int16_t Index) {
    // An empty result ends the handler before any frame changes. The object lives until the method
    // returns, so it also spans the modal notice in ShowSources.
    std::optional<ButtonClick> click = ButtonClick::Begin(m_state);
    if (!click)
        return;
    Procedure procedure(m_state);
    forms::Control& button = Item(kButtonArray, Index);
    procedure.Check(PutCurrentFrame(button, kFrameDown));
    // No separator is added between the two parts, so AppDir must already end in one.
    const std::string helpFile = m_state.AppDir + std::string(kHelpFileName);
    // Navigation indexes and the large buttons meet in this one switch. Index 4 has no case, being
    // this screen itself, and would fall to the default message.
    switch (Index) {
    case 1:
    case 2:
    case 3:
    case 5:
        ShowInstead(procedure, *this, NavigationTarget(Index));
        break;
    case kGlossary:
        ShowGlossary(procedure, "Glossary");
        break;
    case kIndex:
        ShowGlossary(procedure, "Index");
        break;
    case kQuestions:
        OpenHelpFile(App(), helpFile, kQuestionsTopic);
        break;
    case kSources:
        ShowSources(procedure, button);
        // The button stays on frame 0.
        return;
    case kHelpFinder:
        OpenHelpFile(App(), helpFile, 0);
        break;
    default:
        m_state.Messages->Show(kNotYetAvailableMessage);
        break;
    }
    procedure.Check(PutCurrentFrame(button, kFrameOver));
}

void frmOptions::ShowGlossary(Procedure& procedure, const char* mode) {
    ShowHourglass(*this);
    // The mode is stored before the glossary is shown, so that it is already in place when that
    // screen loads.
    m_state.GlossaryMode = mode;
    ShowInstead(procedure, *this, "frmGlossary", Hourglass::No);
}

void frmOptions::ShowSources(Procedure& procedure, forms::Control& button) {
    procedure.Check(PutCurrentFrame(button, kFrameUp));
    // The notice hides itself after its time or at a click, which ends the modal show.
    forms::FormSlot& notice = App().Forms("frmWebWarn");
    // A modal show returns only once the notice is hidden, so the unload and the web page wait for
    // it. The outcome of the show does not decide whether the page opens.
    procedure.Check(notice.Show(forms::ShowMode::Modal, this));
    notice.Unload();
    OpenSourcesPage();
}

void frmOptions::OpenSourcesPage() {
    // The address comes from the database: only an http or https address goes on to the shell,
    // which hands it to the browser as one argument; anything else is refused here with a
    // message. What the shell makes of the request is its own to report.
    const std::string& address = m_state.settings.SourcesURL;
    if (base::Result<void> checked = shell::CheckWebAddress(address); !checked) {
        m_state.Messages->Show(shell::WebAddressMessage(checked.Error(), address));
        return;
    }
    const forms::ShellRequest request{hWnd(), "open", address, "", m_state.AppDir, 1};
    (void)App().Shell().Execute(request);
}

} // namespace app
