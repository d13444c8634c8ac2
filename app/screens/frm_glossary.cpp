#include "app/screens/frm_glossary.h"

#include "app/fix_device_dependent_stuff.h"
#include "app/navigation_bar.h"
#include "app/picture_button_design.h"
#include "app/screen_procedures.h"
#include "app/screens/control_steps.h"
#include "app/screens/lesson_start.h"
#include "app/screens/loading_place.h"
#include "app/screens/outside_scroll_bar.h"
#include "app/screens/reference_designs.h"
#include "app/screens/text_bundles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

namespace {

using forms::DesignPixels;
using forms::kNotInArray;

constexpr std::string_view kGroup = "GLOS";
constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr const char* kSymbolsHeading = "-- Symbols --";

enum Button : int16_t { kQuit = 0 };

// The letter tabs in the strip's picture: A to O on the upper row, P to Z on the lower, each 33
// pixels square and 34 apart from 65; the Symbols tab at the end of the lower row. Hot spot 0 is
// left as the image control makes it.
constexpr int16_t kHotSpotCount = 28;
constexpr int16_t kUpperRowTabs = 15;
constexpr int16_t kLetterTabs = 26;
constexpr int32_t kTabStart = 31;
constexpr int32_t kTabPitch = 34;
constexpr int32_t kTabSize = 33;
constexpr int32_t kUpperRowTop = 2;
constexpr int32_t kLowerRowTop = 36;
struct HotSpot {
    int32_t left, top, width, height;
};
constexpr HotSpot kSymbolsTab{439, 36, 135, 33};

// The symbols picture: frame 0, a link of type 1 with user id 60, 20 characters before the end
// of the glossary's text.
constexpr int16_t kSymbolsLinkType = 1;
constexpr int32_t kSymbolsUserID = 60;
constexpr int32_t kSymbolsBeforeTheEnd = 20;
// The index's references are links of type 1 with user id 100, drawn like plain text.
constexpr int16_t kReferenceLinkType = 1;
constexpr int32_t kReferenceUserID = 100;

constexpr std::string_view kTextDesign =
    "Scrollbar = Bool False\nWordSearchOnly = Bool False\nShowFrames = Bool True\nShrinkFrames = Bool True"
    "\nBackStyle = I4 1\nBackColor = I4 -2147483633\nTransparentColor = I4 16711935\nLeftMargin = I2 360"
    "\nTopMargin = I2 360\nBottomMargin = I2 360\nRightMargin = I2 0\nImageInset = I2 360"
    "\nLinkBevelWidth = I2 36\nAutoShadeLinkBevels = Bool True\nZLevel = I4 0";
// The tabs' hot spots are in the picture's pixels, so the strip takes its picture's size.
constexpr std::string_view kTabsDesign =
    "MaxFrames = I2 1\nAutoSize = Bool True\nClickStyle = I4 2\nTransparentColor = I4 13921734";
// Above the text, showing its own background.
constexpr std::string_view kLoadingDesign =
    "MaxFrames = I2 1\nZLevel = I4 99\nBackStyle = I4 2\nAutoSize = Bool True";

constexpr std::array<forms::ControlDeclaration, 6> kOwnControls = {{
    {kBackdropKind, "kbaBackdrop", kNotInArray, DesignPixels(0, 0, 640, 480), ""},
    {kImageKind, "kimHead", kNotInArray, DesignPixels(0, 0, 49, 17), kHeadingDesign.View()},
    {kImageKind, "kimTabs", kNotInArray, DesignPixels(0, 53, 401, 57), kTabsDesign},
    {kTextKind, "ktxText", kNotInArray, DesignPixels(4, 141, 567, 257), kTextDesign},
    {kScrollKind, "kscScroller", kNotInArray, DesignPixels(576, 141, 25, 257), kOutsideScrollDesign},
    {kImageKind, "kimLoading", kNotInArray, DesignPixels(544, 40, 49, 17), kLoadingDesign},
}};
constexpr auto kControls = JoinTables(kOwnControls, NavigationBarControls());
constexpr forms::FormDesign kDesign{"Glossary", 9600, 7200, false, 0x8000000F, kControls};

constexpr std::array<forms::EventRoute, 6> kOwnRoutes = {{
    forms::On<&frmGlossary::kimButton_Click>(kButtonArray, "Click"),
    forms::On<&frmGlossary::kimTabs_RegionClick>("kimTabs", "RegionClick"),
    forms::On<&frmGlossary::kscScroller_ThumbChange>("kscScroller", "ThumbChange"),
    forms::On<&frmGlossary::ktxText_MouseDown>("ktxText", "MouseDown"),
    forms::On<&frmGlossary::ktxText_LineClick>("ktxText", "LineClick"),
    forms::On<&frmGlossary::ktxText_LinkClick>("ktxText", "LinkClick"),
}};
constexpr auto kRoutes = JoinTables(kOwnRoutes, kPointerRoutes);

PlaceRect PlaceOf(const forms::Control& control) {
    return PlaceRect{control.Left(), control.Top(), control.Width(), control.Height()};
}

// Pixels of the text control in the form's units, rounded halves to even; the value kept when it
// does not fit in 16 bits.
int16_t FormUnits(double pixels, double twipsPerPixel, int16_t kept) {
    base::Result<com::Variant> units =
        com::Variant::FromR8(pixels * twipsPerPixel).ConvertTo(com::VariantType::I2);
    return units ? units->AsI2() : kept;
}

} // namespace

frmGlossary::frmGlossary(forms::Application& application, ProgramState& state)
    : PictureButtonForm(application), m_state(state) {}

const forms::FormDesign& frmGlossary::Design() const {
    return kDesign;
}

std::span<const forms::EventRoute> frmGlossary::EventRoutes() const {
    return kRoutes;
}

void frmGlossary::Form_Load() {
    FixDeviceDependentStuff(*this, *m_state.Messages);
    SizeToBackdrop(*this);
    CentreOnScreen(*this);
    SetTextFont(Item("ktxText"), kReferenceTextFont);
    BuildPage();
    BuildTabIndex();
    forms::Control& text = Item("ktxText");
    (void)text.Put("LinkType", com::Variant::FromI2(kReferenceLinkType));
    (void)text.Put("LinkDisplayType", com::Variant::FromI2(0));
    (void)CallMethod(Item("kbaBackdrop"), "UpdateScreen");
    (void)Show();
    ShowDefaultPointer(*this);
}

void frmGlossary::Form_Activate() {
    (void)Item("kimLoading").SetVisible(false);
}

void frmGlossary::BuildPage() {
    Procedure procedure(m_state);
    if (!LibrariesBound(procedure))
        return;
    forms::Control& backdrop = Item("kbaBackdrop");
    procedure.Check(PutUpdates(backdrop, false));
    forms::Control& loading = Item("kimLoading");
    procedure.Check(loading.SetVisible(false));
    LibraryControl& general = *m_state.LibGeneral;
    general.SetGroupName(procedure, kGroup);
    LoadLibraryPicture(procedure, *m_state.LibMCom, "BACK", backdrop);
    if (m_state.ErrorHappened)
        return;
    forms::Control& tabs = Item("kimTabs");
    LoadLibraryPicture(procedure, general, "TABS", tabs);
    if (m_state.ErrorHappened)
        return;
    procedure.Check(tabs.SetVisible(true));

    forms::Control& text = Item("ktxText");
    std::string_view heading;
    if (m_state.GlossaryMode == kGlossaryMode) {
        LoadLibraryBundle(procedure, general, "GLOS", text);
        PutInteger(procedure, text, "MaxFrames", 1);
        PutBoolean(procedure, text, "ShowFrames", true);
        PutInteger(procedure, text, "CurrentFrame", 0);
        LoadLibraryPicture(procedure, general, "SYMB", text);
        if (m_state.ErrorHappened)
            return;
        // Twenty characters before the end of the text; a shorter text has it at its start, and
        // without a text there is nowhere to put it.
        const std::optional<int32_t> frame = GetLong(procedure, text, "CurrentFrame");
        const std::optional<int32_t> characters = GetLong(procedure, text, "NumChars");
        if (frame && characters && *characters > 0)
            CallStep(procedure, text, "InsertFrame",
                     {com::Variant::FromI2(static_cast<int16_t>(*frame)),
                      com::Variant::FromI2(kSymbolsLinkType), com::Variant::FromI4(kSymbolsUserID),
                      com::Variant::FromI4(std::max(*characters - kSymbolsBeforeTheEnd, 0))});
        // Loaded again, the text is laid out with the picture, whose reference stays in force.
        LoadLibraryBundle(procedure, general, "GLOS", text);
        heading = "GLHE";
    } else if (m_state.GlossaryMode == kIndexMode) {
        LoadLibraryBundle(procedure, general, "INDX", text);
        LoadLibraryPicture(procedure, general, "LOAD", loading);
        heading = "INHE";
    } else {
        m_state.Messages->Show(kOptionTypeNotHandledMessage);
        return;
    }
    LoadLibraryPicture(procedure, general, heading, Item("kimHead"));
    if (m_state.ErrorHappened)
        return;
    // This screen's own scroll art, from its group.
    BuildOutsideScrollBar(procedure, general, Item("kscScroller"), text);
    if (m_state.ErrorHappened)
        return;
    // No navigation button stands for this screen.
    LoadNavigationBar(m_state, *this, {kQuit});
    if (m_state.ErrorHappened)
        return;
    procedure.Check(CallMethod(backdrop, "UpdateScreen"));
}

void frmGlossary::BuildTabIndex() {
    forms::Control& tabs = Item("kimTabs");
    (void)tabs.Put("NumHotSpots", com::Variant::FromI2(kHotSpotCount));
    auto setHotSpot = [&](int16_t spot, const HotSpot& place) {
        const std::pair<const char*, int32_t> fields[] = {{"HotSpotLeft", place.left},
                                                          {"HotSpotTop", place.top},
                                                          {"HotSpotWidth", place.width},
                                                          {"HotSpotHeight", place.height}};
        for (const auto& [name, value] : fields) {
            std::array<com::Variant, 2> arguments = {com::Variant::FromI2(spot), com::Variant::FromI4(value)};
            (void)tabs.Put(name, arguments);
        }
    };
    std::vector<std::string>& headings = m_state.TabHeadings;
    headings.assign(static_cast<size_t>(kTabCount), std::string());
    for (int16_t tab = 1; tab <= kLetterTabs; ++tab) {
        const bool upperRow = tab <= kUpperRowTabs;
        const int32_t column = upperRow ? tab : tab - kUpperRowTabs;
        headings[static_cast<size_t>(tab - 1)] =
            m_state.TabHeadPrefix + kLetters[static_cast<size_t>(tab - 1)] + m_state.TabHeadSuffix;
        setHotSpot(tab, HotSpot{kTabStart + kTabPitch * column, upperRow ? kUpperRowTop : kLowerRowTop,
                                kTabSize, kTabSize});
    }
    headings[static_cast<size_t>(kTabCount - 1)] = kSymbolsHeading;
    setHotSpot(kTabCount, kSymbolsTab);
}

void frmGlossary::kimTabs_RegionClick(int16_t RegionIndex) {
    if (RegionIndex < 1 || RegionIndex > kTabCount ||
        static_cast<size_t>(RegionIndex) > m_state.TabHeadings.size())
        return;
    FindTab(m_state.TabHeadings[static_cast<size_t>(RegionIndex - 1)]);
}

void frmGlossary::FindTab(const std::string& TabText) {
    forms::Control& text = Item("ktxText");
    std::string_view wanted = TabText;
    while (!wanted.empty() && wanted.front() == ' ')
        wanted.remove_prefix(1);
    while (!wanted.empty() && wanted.back() == ' ')
        wanted.remove_suffix(1);
    // The search runs over the whole text, so a heading must not occur earlier than its section.
    const std::optional<int32_t> characters = LongValue(text, "NumChars");
    std::array<com::Variant, 4> arguments = {
        com::Variant::FromI4(0), com::Variant::FromI4(characters.value_or(0) - 1),
        com::Variant::FromBool(true), com::Variant::FromString(std::string(wanted))};
    base::Result<com::Variant> found = text.Call("FindText", arguments);
    base::Result<com::Variant> index = found ? found->ConvertTo(com::VariantType::I4) : found;
    if (!index || index->AsI4() == -1) {
        m_state.Messages->Show("Tab not found for '" + TabText + "'");
        return;
    }
    // The heading's line becomes the top line, and the thumb follows the jump.
    (void)text.Put("TopIndex", com::Variant::FromI4(index->AsI4()));
    if (const std::optional<int32_t> top = LongValue(text, "TopLine"))
        (void)Item("kscScroller").Put("ThumbPosition", com::Variant::FromI4(*top));
}

void frmGlossary::kscScroller_ThumbChange(int32_t Value, int32_t Increment) {
    (void)Increment;
    FollowThumb(Item("kscScroller"), Item("ktxText"), Value);
}

void frmGlossary::ktxText_MouseDown(int16_t Button, int16_t Shift, double x, double y) {
    (void)Button;
    (void)Shift;
    // Every click starts here, so what its link report said no longer counts.
    m_clickFollowedByLink = false;
    const forms::Screen& screen = App().Screen();
    m_mouseDownX = FormUnits(x, screen.TwipsPerPixelX(), m_mouseDownX);
    m_mouseDownY = FormUnits(y, screen.TwipsPerPixelY(), m_mouseDownY);
}

void frmGlossary::ktxText_LineClick(int32_t LineNumber) {
    if (!InIndexMode())
        return;
    if (std::exchange(m_clickFollowedByLink, false))
        return;
    forms::Control& text = Item("ktxText");
    (void)text.Put("CurrentLine", com::Variant::FromI4(LineNumber));
    const std::optional<int32_t> start = LongValue(text, "LineStartIndex");
    const std::optional<int32_t> end = LongValue(text, "LineEndIndex");
    if (!start || !end)
        return;
    std::array<com::Variant, 4> arguments = {com::Variant::FromI2(kReferenceLinkType),
                                             com::Variant::FromI4(kReferenceUserID),
                                             com::Variant::FromI4(*start), com::Variant::FromI4(*end)};
    // Whether it found one is read from FoundStart.
    (void)text.Call("FindUserID", arguments);
    const std::optional<int32_t> foundStart = LongValue(text, "FoundStart");
    const std::optional<int32_t> foundEnd = LongValue(text, "FoundEnd");
    if (!foundStart || *foundStart == -1 || !foundEnd)
        return;
    std::array<com::Variant, 2> range = {com::Variant::FromI4(*foundStart), com::Variant::FromI4(*foundEnd)};
    base::Result<com::Variant> link = text.Call("GetText", range);
    if (link && link->Type() == com::VariantType::String)
        Follow(link->AsString());
}

void frmGlossary::ktxText_LinkClick(int32_t UserID, int16_t LinkType, int32_t StartIndex, int32_t EndIndex) {
    (void)UserID;
    (void)LinkType;
    if (!InIndexMode())
        return;
    // Followed whatever the link's type and user id.
    std::array<com::Variant, 2> range = {com::Variant::FromI4(StartIndex), com::Variant::FromI4(EndIndex)};
    base::Result<com::Variant> link = Item("ktxText").Call("GetText", range);
    m_clickFollowedByLink = true;
    if (link && link->Type() == com::VariantType::String)
        Follow(link->AsString());
}

void frmGlossary::Follow(const std::string& Text) {
    const RelatedLink link = FollowRelatedLink(Text);
    std::string_view target;
    switch (link.kind) {
    case RelatedLink::Kind::NotAReference:
        return;
    case RelatedLink::Kind::NotAvailable:
        m_state.Messages->Show(kRelatedLessonNotAvailableMessage);
        return;
    case RelatedLink::Kind::PatternMenu:
        target = "frmPatMenu";
        break;
    case RelatedLink::Kind::Supplies:
        target = "frmSupplies";
        break;
    case RelatedLink::Kind::Options:
        target = "frmOptions";
        break;
    case RelatedLink::Kind::Lesson:
        ShowHourglass(*this);
        ShowLoading();
        m_state.StartLessonRequest = link.lesson;
        m_state.StartRCRequest = link.step;
        StartRelatedLesson();
        return;
    }
    ShowHourglass(*this);
    ShowLoading();
    Procedure procedure(m_state);
    ShowInstead(procedure, *this, target, Hourglass::No);
    // A screen that could not be shown leaves the glossary as it was.
    if (m_state.ErrorHappened)
        (void)Item("kimLoading").SetVisible(false);
}

void frmGlossary::StartRelatedLesson() {
    Procedure procedure(m_state);
    if (StartLesson(procedure, App(), m_state.StartLessonRequest)) {
        Hide();
        return;
    }
    // A lesson that cannot start leaves the glossary idle as it was, and no request waits for a
    // lesson started later from elsewhere.
    m_state.StartLessonRequest = 0;
    m_state.StartRCRequest = 0;
    (void)Item("kimLoading").SetVisible(false);
    ShowDefaultPointer(*this);
}

void frmGlossary::ShowLoading() {
    forms::Control& loading = Item("kimLoading");
    const LoadingPlace place =
        ShowLoadingPlace(PlaceOf(Item("ktxText")), PlaceOf(loading), m_mouseDownX, m_mouseDownY);
    (void)loading.Move(place.left, place.top);
    (void)loading.SetVisible(true);
}

void frmGlossary::kimButton_Click(int16_t Index) {
    // No navigation button stands for this screen; only Quit is inactive.
    HandleClick(m_state, Index, [&](Procedure& procedure) { return Navigate(procedure, Index, {kQuit}); });
}

} // namespace app
