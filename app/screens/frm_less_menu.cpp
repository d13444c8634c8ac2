#include "app/screens/frm_less_menu.h"

#include "app/button_click.h"
#include "app/fix_device_dependent_stuff.h"
#include "app/navigation_bar.h"
#include "app/picture_button_design.h"
#include "app/screen_procedures.h"
#include "app/screens/lesson_start.h"
#include "app/screens/reference_designs.h"

#include <algorithm>
#include <array>
#include <string>

namespace app {

namespace {

using forms::DesignPixels;
using forms::kNotInArray;

constexpr std::string_view kGroup = "LM";
constexpr std::string_view kLessonCommonGroup = "LCOM";

enum Button : int16_t {
    kQuit = 0,
    kMainMenu = 1,
    kPatterns = 2,
    kSupplies = 3,
    kOptions = 4,
    kLessonMenu = 5,
    kNext = 6,
    kPrevious = 7,
    kFirstLessonButton = 101,
    kLastLessonButton = 106,
};

// One lesson button of a page: the stem of its pictures (stem + "U", "O", "D") and the lesson
// id its Tag carries. A cell without a stem is a hidden button.
struct LessonCell {
    std::string_view stem;
    std::string_view tag;
};
// Hidden buttons show this picture in all three frames and carry an id no lesson has.
constexpr std::string_view kHiddenPicture = "L13U";
constexpr std::string_view kHiddenTag = "9999";
constexpr LessonCell kHidden{"", kHiddenTag};

struct MenuPage {
    std::array<LessonCell, 6> lessons; // buttons 101 to 106, top to bottom
    bool nextShown;
    bool previousShown;
};

// The first button of page 1 starts the tutorial lesson 99; no button starts lesson 1 or 13.
constexpr std::array<MenuPage, 3> kPages = {{
    {{{{"L01", "99"}, {"L02", "2"}, {"L03", "3"}, {"L04", "4"}, {"L05", "5"}, {"L06", "6"}}}, true, false},
    {{{{"L07", "7"}, {"L08", "8"}, {"L09", "9"}, {"L10", "10"}, {"L11", "11"}, {"L12", "12"}}}, true, true},
    {{{{"L13", "14"}, {"L14", "15"}, kHidden, kHidden, kHidden, kHidden}}, false, true},
}};

// Every content screen but the menu itself, unloaded in this order whenever the menu becomes
// active.
constexpr std::string_view kUnloadOnActivate[] = {"frmLesson",  "frmTips",    "frmOptions", "frmGlossary",
                                                  "frmPatMenu", "frmPattern", "frmSupplies"};

constexpr int16_t kTutorialLessonID = 99;
constexpr int16_t kFirstOfTheLessons = 1;
constexpr int16_t kLastOfTheFirstLessons = 12;
constexpr int16_t kStartableAfterThem[] = {14, 15};

// Lesson buttons carry no tool tip.
constexpr DesignText kLessonButtonDesign = PictureButtonDesign("", 100);
constexpr DesignText kNextDesign = PictureButtonDesign("Next Lessons", 100);
constexpr DesignText kPreviousDesign = PictureButtonDesign("Previous Lessons", 100);

constexpr forms::ControlDeclaration LessonButton(int16_t index, int32_t top) {
    return {kImageKind, kButtonArray, index, DesignPixels(85, top, 113, 33), kLessonButtonDesign.View()};
}

constexpr std::array<forms::ControlDeclaration, 10> kOwnControls = {{
    {kBackdropKind, "kbaBackdrop", kNotInArray, DesignPixels(0, 0, 640, 480), ""},
    {kImageKind, "kimHead", kNotInArray, DesignPixels(0, 0, 57, 49), kHeadingDesign.View()},
    LessonButton(101, 46),
    LessonButton(102, 97),
    LessonButton(103, 148),
    LessonButton(104, 199),
    LessonButton(105, 250),
    LessonButton(106, 301),
    {kImageKind, kButtonArray, kNext, DesignPixels(502, 354, 20, 20), kNextDesign.View()},
    {kImageKind, kButtonArray, kPrevious, DesignPixels(86, 354, 20, 20), kPreviousDesign.View()},
}};
constexpr auto kControls = JoinTables(kOwnControls, NavigationBarControls());
constexpr forms::FormDesign kDesign{"Lesson Menu", 9600, 7200, false, 0x8000000F, kControls};

constexpr std::array<forms::EventRoute, 1> kOwnRoutes = {{
    forms::On<&frmLessMenu::kimButton_Click>(kButtonArray, "Click"),
}};
constexpr auto kRoutes = JoinTables(JoinTables(kOwnRoutes, kPointerRoutes), kPressRoute);

ButtonLoad Shown(std::string_view tag = "") {
    return ButtonLoad{.Tag = tag, .Visible = true, .Enabled = true};
}
ButtonLoad Hidden(std::string_view tag = "") {
    return ButtonLoad{.Tag = tag, .Visible = false, .Enabled = false};
}

} // namespace

std::optional<int16_t> LessonIDOfTag(std::string_view tag) {
    base::Result<com::Variant> id =
        com::Variant::FromString(std::string(tag)).ConvertTo(com::VariantType::I2);
    if (!id)
        return std::nullopt;
    return id->AsI2();
}

bool IsStartableLesson(int16_t id) {
    // No lesson has an id of 0 or below: a Tag such as "0" or "-3" starts nothing.
    return id == kTutorialLessonID || (id >= kFirstOfTheLessons && id <= kLastOfTheFirstLessons) ||
           std::find(std::begin(kStartableAfterThem), std::end(kStartableAfterThem), id) !=
               std::end(kStartableAfterThem);
}

frmLessMenu::frmLessMenu(forms::Application& application, ProgramState& state)
    : PictureButtonForm(application), m_state(state) {}

const forms::FormDesign& frmLessMenu::Design() const {
    return kDesign;
}

std::span<const forms::EventRoute> frmLessMenu::EventRoutes() const {
    return kRoutes;
}

void frmLessMenu::Form_Load() {
    m_state.FormLoading = true;
    FixDeviceDependentStuff(*this, *m_state.Messages);
    SizeToBackdrop(*this);
    CentreOnScreen(*this);
    m_state.LessonMenuBuilt = false;
    // Page 1 is built before the menu shows.
    ShowFirstPage();
    (void)Show();
    // The group of the lesson and tips art, used once a lesson runs.
    Procedure procedure(m_state);
    if (LibrariesBound(procedure))
        m_state.LibLCom->SetGroupName(procedure, kLessonCommonGroup);
    m_state.FormLoading = false;
}

void frmLessMenu::Form_Activate() {
    for (std::string_view form : kUnloadOnActivate)
        App().Forms(form).Unload();
    (void)CallMethod(Item("kbaBackdrop"), "UpdateScreen");
    ShowDefaultPointer(*this);
}

void frmLessMenu::ShowFirstPage() {
    // Clears ErrorHappened.
    Procedure procedure(m_state);
    m_state.LessonMenuPage = kFirstLessonMenuPage;
    BuildPage(m_state.LessonMenuPage);
}

void frmLessMenu::BuildPage(int16_t Page) {
    Procedure procedure(m_state);
    if (!LibrariesBound(procedure))
        return;
    forms::Control& backdrop = Item("kbaBackdrop");
    procedure.Check(PutUpdates(backdrop, false));
    if (!m_state.LessonMenuBuilt) {
        LoadFixedArt(procedure);
        if (m_state.ErrorHappened)
            return;
    }
    LoadPageButtons(Page);
    if (m_state.ErrorHappened)
        return;
    m_state.LessonMenuBuilt = true;
    procedure.Check(CallMethod(backdrop, "UpdateScreen"));
    ShowDefaultPointer(*this);
}

void frmLessMenu::LoadFixedArt(Procedure& procedure) {
    // Every other screen sets its own group on LibGeneral, so the menu selects its group again.
    m_state.LibGeneral->SetGroupName(procedure, kGroup);
    LoadLibraryPicture(procedure, *m_state.LibMCom, "BACK", Item("kbaBackdrop"));
    if (m_state.ErrorHappened)
        return;
    forms::Control& head = Item("kimHead");
    LoadLibraryPicture(procedure, *m_state.LibGeneral, "HEAD", head);
    procedure.Check(PutCurrentFrame(head, kFrameUp));
    if (m_state.ErrorHappened)
        return;
    // The menu's own button and Quit are shown inactive.
    LoadNavigationBar(m_state, *this, {kQuit, kLessonMenu});
}

void frmLessMenu::LoadPageButtons(int16_t Page) {
    if (Page < kFirstLessonMenuPage || Page > kLastLessonMenuPage)
        return;
    const MenuPage& page = kPages[static_cast<size_t>(Page - kFirstLessonMenuPage)];
    LibraryControl& general = *m_state.LibGeneral;
    for (size_t cell = 0; cell < page.lessons.size(); ++cell) {
        const LessonCell& lesson = page.lessons[cell];
        forms::Control& button = Item(kButtonArray, static_cast<int16_t>(kFirstLessonButton + cell));
        if (lesson.stem.empty())
            LoadButtonFrames(m_state, button, general, kHiddenPicture, kHiddenPicture, kHiddenPicture,
                             Hidden(lesson.tag));
        else
            LoadButtonCode(m_state, button, general, lesson.stem, Shown(lesson.tag));
        if (m_state.ErrorHappened)
            return;
    }
    LoadButtonCode(m_state, Item(kButtonArray, kNext), general, "NE", page.nextShown ? Shown() : Hidden());
    if (m_state.ErrorHappened)
        return;
    LoadButtonCode(m_state, Item(kButtonArray, kPrevious), general, "PR",
                   page.previousShown ? Shown() : Hidden());
}

void frmLessMenu::kimButton_Click(int16_t Index) {
    // The menu leaves its buttons up, not on the pointer-over frame.
    HandleClick(
        m_state, Index, [&](Procedure& procedure) { return ClickAction(procedure, Index); },
        ClickRules{.formLoading = DuringFormLoading::Refuse, .frameAfter = kFrameUp});
}

bool frmLessMenu::ClickAction(Procedure& procedure, int16_t Index) {
    switch (Index) {
    case kMainMenu:
    case kOptions:
        // The main menu's activation unloads this menu (after this handler ends); the options
        // screen comes back to it.
        ShowOver(procedure, NavigationTarget(Index));
        return true;
    case kPatterns:
    case kSupplies:
        m_state.LessonMenuBuilt = false;
        ShowInstead(procedure, *this, NavigationTarget(Index));
        return true;
    case kNext:
        TurnPage(+1);
        return true;
    case kPrevious:
        TurnPage(-1);
        return true;
    default:
        return Index >= kFirstLessonButton && Index <= kLastLessonButton &&
               StartLessonOf(procedure, Item(kButtonArray, Index));
    }
}

void frmLessMenu::ShowOver(Procedure& procedure, std::string_view target) {
    ShowHourglass(*this);
    m_state.LessonMenuBuilt = false;
    if (!procedure.Check(App().Forms(target).Show()))
        ShowDefaultPointer(*this);
}

void frmLessMenu::TurnPage(int16_t step) {
    ShowHourglass(*this);
    // A build that stopped early leaves the previous page's Next or Previous on the screen; the
    // page never leaves 1 to 3 through them.
    m_state.LessonMenuPage = static_cast<int16_t>(
        std::clamp<int>(m_state.LessonMenuPage + step, kFirstLessonMenuPage, kLastLessonMenuPage));
    BuildPage(m_state.LessonMenuPage);
    // A page that could not be built is not presented; the menu is idle again all the same.
    if (m_state.ErrorHappened)
        ShowDefaultPointer(*this);
}

bool frmLessMenu::StartLessonOf(Procedure& procedure, const forms::Control& button) {
    const std::optional<int16_t> id = LessonIDOfTag(button.Tag());
    if (!id || !IsStartableLesson(*id))
        return false;
    ShowHourglass(*this);
    m_state.LessonMenuBuilt = false;
    // The menu is neither hidden nor unloaded: the lesson form covers it, and the lesson's menu
    // button shows it again.
    if (!StartLesson(procedure, App(), *id))
        ShowDefaultPointer(*this);
    return true;
}

} // namespace app
