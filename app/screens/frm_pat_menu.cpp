#include "app/screens/frm_pat_menu.h"

#include "app/fix_device_dependent_stuff.h"
#include "app/navigation_bar.h"
#include "app/picture_button_design.h"
#include "app/screen_procedures.h"
#include "app/screens/control_steps.h"
#include "app/screens/numbered_codes.h"
#include "app/screens/outside_scroll_bar.h"
#include "app/screens/reference_designs.h"
#include "app/screens/text_bundles.h"

#include <array>
#include <optional>
#include <string_view>

namespace app {

namespace {

using forms::DesignPixels;
using forms::kNotInArray;

constexpr std::string_view kGroup = "PAME";

enum Button : int16_t {
    kQuit = 0,
    kMainMenu = 1,
    kPatterns = 2,
    kSupplies = 3,
    kOptions = 4,
    kLessonMenu = 5,
};

// Thumbnails are plain frames (link type 0) whose user id is their pattern's number.
constexpr int16_t kThumbnailLinkType = 0;
// The links of the text are drawn as the text around them.
constexpr int16_t kTextLinkType = 1;

// The text: white, black ink, a narrow left margin, thumbnails shrunk to the text's width and
// set tight, the control's own scroll bar off (the outside one replaces it).
constexpr std::string_view kTextDesign =
    "Scrollbar = Bool False\nShowFrames = Bool True\nShrinkFrames = Bool True\nBackStyle = I4 1"
    "\nBackColor = I4 16777215\nTransparentColor = I4 16711935\nTextColor = I4 0\nLeftMargin = I2 150"
    "\nRightMargin = I2 0\nTopMargin = I2 0\nBottomMargin = I2 0\nImageInset = I2 0\nLinkBevelWidth = I2 0"
    "\nAutoShadeLinkBevels = Bool False\nStretchBackdrop = Bool True\nZLevel = I4 100\nInteractiveMode = I4 "
    "0";
constexpr TextFont kTextFont{"MS Sans Serif", 8.25, false};
// The box over the text's top left corner takes no clicks and shows its own background.
constexpr DesignText kPatternBoxDesign = [] {
    DesignText design = PictureDesign(110);
    design.Append("\nEnabled = Bool False\nBackStyle = I4 2");
    return design;
}();

constexpr std::array<forms::ControlDeclaration, 5> kOwnControls = {{
    {kBackdropKind, "kbaBackdrop", kNotInArray, DesignPixels(0, 0, 640, 480), ""},
    {kImageKind, "kimHead", kNotInArray, DesignPixels(0, 0, 57, 49), kHeadingDesign.View()},
    {kImageKind, "kimPattBox", kNotInArray, DesignPixels(33, 52, 57, 49), kPatternBoxDesign.View()},
    {kTextKind, "ktxText", kNotInArray, DesignPixels(36, 55, 520, 330), kTextDesign},
    {kScrollKind, "kscScroller", kNotInArray, DesignPixels(577, 57, 25, 257), kOutsideScrollDesign},
}};
constexpr auto kControls = JoinTables(kOwnControls, NavigationBarControls());
constexpr forms::FormDesign kDesign{"Patterns", 9600, 7200, false, 0x8000000F, kControls};

constexpr std::array<forms::EventRoute, 3> kOwnRoutes = {{
    forms::On<&frmPatMenu::kimButton_Click>(kButtonArray, "Click"),
    forms::On<&frmPatMenu::kscScroller_ThumbChange>("kscScroller", "ThumbChange"),
    forms::On<&frmPatMenu::ktxText_FrameClick>("ktxText", "FrameClick"),
}};
constexpr auto kRoutes = JoinTables(JoinTables(kOwnRoutes, kPointerRoutes), kPressRoute);

} // namespace

frmPatMenu::frmPatMenu(forms::Application& application, ProgramState& state)
    : PictureButtonForm(application), m_state(state) {}

const forms::FormDesign& frmPatMenu::Design() const {
    return kDesign;
}

std::span<const forms::EventRoute> frmPatMenu::EventRoutes() const {
    return kRoutes;
}

void frmPatMenu::Form_Load() {
    FixDeviceDependentStuff(*this, *m_state.Messages);
    SizeToBackdrop(*this);
    CentreOnScreen(*this);
    SetTextFont(Item("ktxText"), kTextFont);
    (void)Show();
    BuildPage();
}

void frmPatMenu::Form_Activate() {
    App().Forms("frmGlossary").Unload();
    App().Forms("frmPattern").Unload();
    ShowDefaultPointer(*this);
}

void frmPatMenu::BuildPage() {
    Procedure procedure(m_state);
    if (!LibrariesBound(procedure))
        return;
    forms::Control& backdrop = Item("kbaBackdrop");
    procedure.Check(PutUpdates(backdrop, false));
    LibraryControl& general = *m_state.LibGeneral;
    general.SetGroupName(procedure, kGroup);
    LoadLibraryPicture(procedure, *m_state.LibMCom, "BACK", backdrop);
    if (m_state.ErrorHappened)
        return;
    LoadLibraryPicture(procedure, general, "HEAD", Item("kimHead"));
    if (m_state.ErrorHappened)
        return;
    LoadLibraryPicture(procedure, general, "PBOX", Item("kimPattBox"));
    if (m_state.ErrorHappened)
        return;
    forms::Control& text = Item("ktxText");
    LoadThumbnails(procedure, text);
    if (m_state.ErrorHappened)
        return;
    // The frame references stay in force for the text loaded after them. A missing text leaves
    // the thumbnails, and the scroll bar and buttons are built all the same.
    LoadLibraryBundle(procedure, general, "PMTX", text);
    m_state.ErrorHappened = false;
    // The thumbnails still answer clicks while the text is disabled.
    procedure.Check(text.SetEnabled(false));
    BuildOutsideScrollBar(procedure, *m_state.LibMCom, Item("kscScroller"), text);
    if (m_state.ErrorHappened)
        return;
    LoadNavigationBar(m_state, *this, {kQuit, kPatterns});
    if (m_state.ErrorHappened)
        return;
    DrawLinksAsText(procedure, text, kTextLinkType);
    procedure.Check(CallMethod(backdrop, "UpdateScreen"));
}

void frmPatMenu::LoadThumbnails(Procedure& procedure, forms::Control& text) {
    PutInteger(procedure, text, "MaxFrames", kPatternCount);
    PutBoolean(procedure, text, "ShowFrames", true);
    // A newer reference goes ahead of those at its index, so inserting from the last pattern to
    // the first leaves them in the order 1 to 17.
    for (int16_t pattern = kPatternCount; pattern >= 1; --pattern) {
        PutInteger(procedure, text, "CurrentFrame", static_cast<int16_t>(pattern - 1));
        LoadLibraryPicture(procedure, *m_state.LibGeneral, NumberedCode("PA", pattern), text);
        if (m_state.ErrorHappened)
            return;
        if (const std::optional<int32_t> frame = GetLong(procedure, text, "CurrentFrame"))
            CallStep(procedure, text, "InsertFrame",
                     {com::Variant::FromI2(static_cast<int16_t>(*frame)),
                      com::Variant::FromI2(kThumbnailLinkType), com::Variant::FromI4(pattern),
                      com::Variant::FromI4(kThumbnailTextIndex)});
    }
}

void frmPatMenu::kscScroller_ThumbChange(int32_t Value, int32_t Increment) {
    (void)Increment;
    (void)Item("ktxText").Put("TopLine", com::Variant::FromI4(Value));
}

void frmPatMenu::ktxText_FrameClick(int32_t UserID) {
    Procedure procedure(m_state);
    ShowHourglass(*this);
    m_state.CurrentPatternID = UserID;
    // The pattern page's activation puts the pointer back.
    ShowInstead(procedure, *this, "frmPattern", Hourglass::No);
}

void frmPatMenu::kimButton_Click(int16_t Index) {
    // Quit and this screen's own button are inactive.
    HandleClick(m_state, Index, [&](Procedure& procedure) {
        return Navigate(procedure, Index, {kQuit, kPatterns});
    });
}

} // namespace app
