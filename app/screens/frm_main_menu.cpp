/*
 * Lays out the main menu, loads its pictures from the library and turns clicks into a change of
 * screen. Four destinations can be reached both from a large button and from the navigation bar,
 * so pointer and click events go through one routine that changes the frames of both buttons
 * together. Loading builds the page under the FormLoading flag, during which clicks are refused.
 * Each activation then unloads the content screens and restores the default pointer.
 */
#include "app/screens/frm_main_menu.h"

#include "app/button_click.h"
#include "app/fix_device_dependent_stuff.h"
#include "app/navigation_bar.h"
#include "app/picture_button_design.h"
#include "app/screen_procedures.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace app {

namespace {

using forms::DesignPixels;
using forms::kNotInArray;

constexpr std::string_view kGroup = "MM";

// A large button and the navigation button to the same screen are partners: index i of the
// bar with i + 100, for i from 1 to 5.
constexpr int16_t kPartnerOffset = 100;

// Works both ways: 3 gives 103 and 103 gives 3. Index 0 and values outside the two ranges have no
// partner, so such a button changes frame alone.
std::optional<int16_t> PartnerOf(int16_t index) {
    if (index >= 1 && index <= 5)
        return static_cast<int16_t>(index + kPartnerOffset);
    if (index >= 101 && index <= 105)
        return static_cast<int16_t>(index - kPartnerOffset);
    return std::nullopt;
}

// The large buttons in the order the page loads them, with the code of their pictures.
constexpr CodedButton kLargeButtons[] = {{102, "PA"}, {103, "SU"}, {104, "OP"}, {105, "LE"}};

// The content screens, unloaded in this order whenever the main menu becomes active. The web
// notice, the end screen and the start-up form are not among them.
constexpr std::string_view kUnloadOnActivate[] = {"frmAttract", "frmGlossary", "frmLessMenu",
                                                  "frmLesson",  "frmOptions",  "frmPatMenu",
                                                  "frmPattern", "frmSupplies", "frmTips"};

constexpr DesignText kPatternsDesign = PictureButtonDesign("Patterns", 130);
constexpr DesignText kSuppliesDesign = PictureButtonDesign("Supplies", 120);
constexpr DesignText kOptionsDesign = PictureButtonDesign("Options", 110);
constexpr DesignText kLessonMenuDesign = PictureButtonDesign("Lesson Menu", 100);
// Never given a picture.
constexpr DesignText kUnusedButtonDesign = PictureButtonDesign("", 0);
// The overlay stays above the large buttons.
constexpr std::string_view kOverlayDesign =
    "MaxFrames = I2 1\nTransparentColor = I4 13921734\nAutoSize = Bool True\nZLevel = I4 500";

// Button 101 has no picture but is declared because it is the partner of bar button 1:
// SetPairFrame looks it up whenever that button changes frame.
constexpr std::array<forms::ControlDeclaration, 7> kOwnControls = {{
    {kBackdropKind, "kbaBackdrop", kNotInArray, DesignPixels(0, 0, 640, 480), ""},
    {kImageKind, "kimLessonBasketOverlay", kNotInArray, DesignPixels(222, 193, 20, 20), kOverlayDesign},
    {kImageKind, kButtonArray, 102, DesignPixels(429, 192, 20, 20), kPatternsDesign.View()},
    {kImageKind, kButtonArray, 103, DesignPixels(283, 192, 20, 20), kSuppliesDesign.View()},
    {kImageKind, kButtonArray, 104, DesignPixels(115, 193, 20, 20), kOptionsDesign.View()},
    {kImageKind, kButtonArray, 105, DesignPixels(145, 94, 20, 20), kLessonMenuDesign.View()},
    {kImageKind, kButtonArray, 101, DesignPixels(296, 80, 20, 20), kUnusedButtonDesign.View()},
}};
constexpr auto kControls = JoinTables(kOwnControls, NavigationBarControls());
constexpr forms::FormDesign kDesign{"Main Menu", 9600, 7200, false, 0x8000000F, kControls};

// Enter and leave have handlers of their own here because a pointer over one button must change
// two.
constexpr forms::EventRoute kRoutes[] = {
    forms::On<&frmMainMenu::kimButton_Click>(kButtonArray, "Click"),
    forms::On<&frmMainMenu::kimButton_MouseEnter>(kButtonArray, "MouseEnter"),
    forms::On<&frmMainMenu::kimButton_MouseLeave>(kButtonArray, "MouseLeave"),
};

} // namespace

frmMainMenu::frmMainMenu(forms::Application& application, ProgramState& state)
    : Form(application), m_state(state) {}

const forms::FormDesign& frmMainMenu::Design() const {
    return kDesign;
}

std::span<const forms::EventRoute> frmMainMenu::EventRoutes() const {
    return kRoutes;
}

// BuildPage may return early on a failure, but control still comes back here, so FormLoading is
// cleared either way and clicks are not refused for good.
void frmMainMenu::Form_Load() {
    m_state.FormLoading = true;
    FixDeviceDependentStuff(*this, *m_state.Messages);
    SizeToBackdrop(*this);
    CentreOnScreen(*this);
    BuildPage();
    // Shown by the caller's Show once the load returns.
    m_state.FormLoading = false;
}

void frmMainMenu::BuildPage() {
    Procedure procedure(m_state);
    if (!LibrariesBound(procedure))
        return;
    forms::Control& backdrop = Item("kbaBackdrop");
    // Updates are held back while the pictures load, and UpdateScreen at the end presents the
    // finished page. A failed load returns before that call.
    procedure.Check(PutUpdates(backdrop, false));
    LibraryControl& general = *m_state.LibGeneral;
    // LibGeneral is shared with the other screens, which select their own groups, so the group has
    // to be set before the first picture is loaded from it.
    general.SetGroupName(procedure, kGroup);
    LoadLibraryPicture(procedure, general, "BACK", backdrop);
    if (m_state.ErrorHappened)
        return;
    LoadLibraryPicture(procedure, general, "OVER", Item("kimLessonBasketOverlay"));
    if (m_state.ErrorHappened)
        return;
    LoadCodedButtons(m_state, *this, general, kLargeButtons);
    if (m_state.ErrorHappened)
        return;
    // Button 1 leads to this very screen and is shown inactive; Quit is not listed, as its click
    // is handled below.
    LoadNavigationBar(m_state, *this, {1});
    if (m_state.ErrorHappened)
        return;
    procedure.Check(CallMethod(backdrop, "UpdateScreen"));
}

void frmMainMenu::Form_Activate() {
    for (std::string_view form : kUnloadOnActivate)
        App().Forms(form).Unload();
    ShowDefaultPointer(*this);
}

// A null procedure means the results are dropped, so a failed frame change during pointer movement
// is not reported. A click passes its procedure and has both changes checked.
void frmMainMenu::SetPairFrame(int16_t Index, int16_t frame, Procedure* procedure) {
    auto put = [&](int16_t index) {
        base::Result<void> result = PutCurrentFrame(Item(kButtonArray, index), frame);
        if (procedure)
            procedure->Check(result);
    };
    put(Index);
    if (std::optional<int16_t> partner = PartnerOf(Index))
        put(*partner);
}

void frmMainMenu::kimButton_MouseEnter(int16_t Index) {
    SetPairFrame(Index, kFrameOver, nullptr);
}

void frmMainMenu::kimButton_MouseLeave(int16_t Index) {
    SetPairFrame(Index, kFrameUp, nullptr);
}

void frmMainMenu::kimButton_Click(int16_t Index) {
    std::optional<ButtonClick> click = ButtonClick::Begin(m_state, DuringFormLoading::Refuse);
    if (!click)
        return;
    Procedure procedure(m_state);
    SetPairFrame(Index, kFrameDown, &procedure);
    // Folds both buttons of a pair onto one screen number: 104 becomes 4, and 4 stays 4. Numbers 2
    // to 5 open a screen, while 1 and 101 end at the message.
    const int16_t screen = Index > kPartnerOffset ? static_cast<int16_t>(Index - kPartnerOffset) : Index;
    if (Index == 0)
        ShowInstead(procedure, *this, NavigationTarget(0), Hourglass::No);
    else if (screen >= 2 && screen <= 5)
        ShowInstead(procedure, *this, NavigationTarget(screen));
    else
        m_state.Messages->Show(kNotYetAvailableMessage);
    // The pair goes from the down frame to the pointer-over frame, not to up, as the pointer is
    // normally still on the button after a click.
    SetPairFrame(Index, kFrameOver, &procedure);
}

} // namespace app
