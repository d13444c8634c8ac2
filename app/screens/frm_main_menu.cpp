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

namespace screens {

namespace {

using forms::DesignPixels;
using forms::kNotInArray;

constexpr std::string_view kGroup = "MM";

// A large button and the navigation button to the same screen are partners: index i of the
// bar with i + 100, for i from 1 to 5.
constexpr int16_t kPartnerOffset = 100;

std::optional<int16_t> PartnerOf(int16_t index) {
    if (index >= 1 && index <= 5)
        return static_cast<int16_t>(index + kPartnerOffset);
    if (index >= 101 && index <= 105)
        return static_cast<int16_t>(index - kPartnerOffset);
    return std::nullopt;
}

// The large buttons in the order the page loads them, with the code of their pictures.
struct LargeButton {
    int16_t index;
    std::string_view code;
};
constexpr LargeButton kLargeButtons[] = {{102, "PA"}, {103, "SU"}, {104, "OP"}, {105, "LE"}};

// The content screens, unloaded in this order whenever the main menu becomes active. The web
// notice, the end screen and the start-up form are not among them.
constexpr std::string_view kUnloadOnActivate[] = {"frmAttract", "frmGlossary", "frmLessMenu",
                                                  "frmLesson",  "frmOptions",  "frmPatMenu",
                                                  "frmPattern", "frmSupplies", "frmTips"};

constexpr app::DesignText kPatternsDesign = app::PictureButtonDesign("Patterns", 130);
constexpr app::DesignText kSuppliesDesign = app::PictureButtonDesign("Supplies", 120);
constexpr app::DesignText kOptionsDesign = app::PictureButtonDesign("Options", 110);
constexpr app::DesignText kLessonMenuDesign = app::PictureButtonDesign("Lesson Menu", 100);
// Never given a picture.
constexpr app::DesignText kUnusedButtonDesign = app::PictureButtonDesign("", 0);
// The overlay stays above the large buttons.
constexpr std::string_view kOverlayDesign =
    "MaxFrames = I2 1\nTransparentColor = I4 13921734\nAutoSize = Bool True\nZLevel = I4 500";

constexpr std::array<forms::ControlDeclaration, 7> kOwnControls = {{
    {app::kBackdropKind, "kbaBackdrop", kNotInArray, DesignPixels(0, 0, 640, 480), ""},
    {app::kImageKind, "kimLessonBasketOverlay", kNotInArray, DesignPixels(222, 193, 20, 20), kOverlayDesign},
    {app::kImageKind, app::kButtonArray, 102, DesignPixels(429, 192, 20, 20), kPatternsDesign.View()},
    {app::kImageKind, app::kButtonArray, 103, DesignPixels(283, 192, 20, 20), kSuppliesDesign.View()},
    {app::kImageKind, app::kButtonArray, 104, DesignPixels(115, 193, 20, 20), kOptionsDesign.View()},
    {app::kImageKind, app::kButtonArray, 105, DesignPixels(145, 94, 20, 20), kLessonMenuDesign.View()},
    {app::kImageKind, app::kButtonArray, 101, DesignPixels(296, 80, 20, 20), kUnusedButtonDesign.View()},
}};
constexpr auto kControls = app::JoinControls(kOwnControls, app::NavigationBarControls());
constexpr forms::FormDesign kDesign{"Main Menu", 9600, 7200, false, 0x8000000F, kControls};

constexpr forms::EventRoute kRoutes[] = {
    forms::On<&frmMainMenu::kimButton_Click>(app::kButtonArray, "Click"),
    forms::On<&frmMainMenu::kimButton_MouseEnter>(app::kButtonArray, "MouseEnter"),
    forms::On<&frmMainMenu::kimButton_MouseLeave>(app::kButtonArray, "MouseLeave"),
};

} // namespace

frmMainMenu::frmMainMenu(forms::Application& application, app::ProgramState& state)
    : Form(application), m_state(state) {}

const forms::FormDesign& frmMainMenu::Design() const {
    return kDesign;
}

std::span<const forms::EventRoute> frmMainMenu::EventRoutes() const {
    return kRoutes;
}

void frmMainMenu::Form_Load() {
    m_state.FormLoading = true;
    app::FixDeviceDependentStuff(*this, *m_state.Messages);
    app::SizeToBackdrop(*this);
    app::CentreOnScreen(*this);
    BuildPage();
    // Shown by the caller's Show once the load returns.
    m_state.FormLoading = false;
}

void frmMainMenu::BuildPage() {
    app::Procedure procedure(m_state);
    if (!app::LibrariesBound(procedure))
        return;
    forms::Control& backdrop = Item("kbaBackdrop");
    procedure.Check(app::PutUpdates(backdrop, false));
    app::LibraryControl& general = *m_state.LibGeneral;
    general.SetGroupName(procedure, kGroup);
    app::LoadLibraryPicture(procedure, general, "BACK", backdrop);
    if (m_state.ErrorHappened)
        return;
    app::LoadLibraryPicture(procedure, general, "OVER", Item("kimLessonBasketOverlay"));
    if (m_state.ErrorHappened)
        return;
    for (const LargeButton& button : kLargeButtons) {
        const std::string code(button.code);
        app::LoadButtonFrames(m_state, Item(app::kButtonArray, button.index), general, code + "UP",
                              code + "OV", code + "DO");
        if (m_state.ErrorHappened)
            return;
    }
    app::LoadNavigationBar(m_state, *this, {1});
    if (m_state.ErrorHappened)
        return;
    procedure.Check(app::CallMethod(backdrop, "UpdateScreen"));
}

void frmMainMenu::Form_Activate() {
    for (std::string_view form : kUnloadOnActivate)
        App().Forms(form).Unload();
    app::ShowDefaultPointer(*this);
}

void frmMainMenu::SetPairFrame(int16_t Index, int16_t frame, app::Procedure* procedure) {
    auto put = [&](int16_t index) {
        base::Result<void> result = app::PutCurrentFrame(Item(app::kButtonArray, index), frame);
        if (procedure)
            procedure->Check(result);
    };
    put(Index);
    if (std::optional<int16_t> partner = PartnerOf(Index))
        put(*partner);
}

void frmMainMenu::kimButton_MouseEnter(int16_t Index) {
    SetPairFrame(Index, app::kFrameOver, nullptr);
}

void frmMainMenu::kimButton_MouseLeave(int16_t Index) {
    SetPairFrame(Index, app::kFrameUp, nullptr);
}

void frmMainMenu::kimButton_Click(int16_t Index) {
    std::optional<app::ButtonClick> click = app::ButtonClick::Begin(m_state, app::DuringFormLoading::Refuse);
    if (!click)
        return;
    app::Procedure procedure(m_state);
    SetPairFrame(Index, app::kFrameDown, &procedure);
    const int16_t screen = Index > kPartnerOffset ? static_cast<int16_t>(Index - kPartnerOffset) : Index;
    if (Index == 0)
        app::ShowInstead(procedure, *this, app::NavigationTarget(0), app::Hourglass::No);
    else if (screen >= 2 && screen <= 5)
        app::ShowInstead(procedure, *this, app::NavigationTarget(screen));
    else
        m_state.Messages->Show(app::kNotYetAvailableMessage);
    SetPairFrame(Index, app::kFrameOver, &procedure);
}

} // namespace screens
