#include "app/screens/frm_pattern.h"

#include "app/field_reads.h"
#include "app/fix_device_dependent_stuff.h"
#include "app/navigation_bar.h"
#include "app/picture_button_design.h"
#include "app/readers.h"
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

enum Button : int16_t {
    kQuit = 0,
    kSupplies = 3,
    kPrint = 6,
};

// The pictures of a page are links of type 1 with user id 60.
constexpr int16_t kPictureLinkType = 1;
constexpr int32_t kPictureUserID = 60;
constexpr int32_t kSupplyID = 1;
constexpr int16_t kNoOwnButton = -1;

// The text on the system's button face, bold, with its pictures set apart and shrunk to the
// text's width, the control's own scroll bar off (the outside one replaces it).
constexpr std::string_view kTextDesign =
    "Scrollbar = Bool False\nShowFrames = Bool True\nShrinkFrames = Bool True\nBackStyle = I4 1"
    "\nBackColor = I4 -2147483633\nTransparentColor = I4 13921734\nTextColor = I4 0\nLeftMargin = I2 0"
    "\nRightMargin = I2 0\nTopMargin = I2 0\nBottomMargin = I2 0\nImageInset = I2 360\nLinkBevelWidth = I2 36"
    "\nAutoShadeLinkBevels = Bool True\nZLevel = I4 0";
constexpr DesignText kPrintDesign = PictureButtonDesign("", 0);

constexpr std::array<forms::ControlDeclaration, 5> kSuppliesControls = {{
    {kBackdropKind, "kbaBackdrop", kNotInArray, DesignPixels(0, 0, 640, 480), ""},
    {kImageKind, "kimHead", kNotInArray, DesignPixels(0, 0, 57, 49), kHeadingDesign.View()},
    {kTextKind, "ktxText", kNotInArray, DesignPixels(47, 57, 473, 340), kTextDesign},
    {kScrollKind, "kscScroller", kNotInArray, DesignPixels(577, 57, 25, 213), kOutsideScrollDesign},
    {kImageKind, kButtonArray, kPrint, DesignPixels(563, 321, 20, 20), kPrintDesign.View()},
}};
constexpr std::array<forms::ControlDeclaration, 4> kPatternControls = {{
    {kBackdropKind, "kbaBackdrop", kNotInArray, DesignPixels(0, 0, 640, 480), ""},
    {kTextKind, "ktxText", kNotInArray, DesignPixels(55, 42, 465, 356), kTextDesign},
    {kScrollKind, "kscScroller", kNotInArray, DesignPixels(577, 57, 25, 237), kOutsideScrollDesign},
    {kImageKind, kButtonArray, kPrint, DesignPixels(563, 321, 20, 20), kPrintDesign.View()},
}};
constexpr auto kSuppliesTable = JoinTables(kSuppliesControls, NavigationBarControls());
constexpr auto kPatternTable = JoinTables(kPatternControls, NavigationBarControls());

// A pressed button shows its pressed frame only from the click on.
constexpr std::array<forms::EventRoute, 3> kOwnRoutes = {{
    forms::On<&frmPattern::kimButton_Click>(kButtonArray, "Click"),
    forms::On<&frmPattern::kscScroller_ThumbChange>("kscScroller", "ThumbChange"),
    forms::On<&frmPattern::ktxText_LineClick>("ktxText", "LineClick"),
}};
constexpr auto kRoutes = JoinTables(kOwnRoutes, kPointerRoutes);

} // namespace

struct PageDifferences {
    forms::FormDesign design;
    // The group of the page's art and text ("SUPP"), or its prefix before the pattern's number.
    std::string_view group;
    bool numberedGroup;
    bool heading;
    // Its own navigation button, shown inactive (none on the pattern page).
    int16_t ownButton;
    RecordsetVariable ProgramState::*rows;
    void (*readRows)(ProgramState& state, int32_t id);
};

namespace {

const PageDifferences kSuppliesPage{{"Supplies", 9600, 7200, false, 0x8000000F, kSuppliesTable},
                                    "SUPP",
                                    false,
                                    true,
                                    kSupplies,
                                    &ProgramState::rsSupplies,
                                    &pages::ReadSupplies};
const PageDifferences kPatternPage{{"Pattern", 9600, 7200, false, 0x8000000F, kPatternTable},
                                   "P",
                                   true,
                                   false,
                                   kNoOwnButton,
                                   &ProgramState::rsPatterns,
                                   &pages::ReadPatterns};

} // namespace

frmPattern::frmPattern(forms::Application& application, ProgramState& state, PageKind kind)
    : PictureButtonForm(application), m_state(state),
      m_page(kind == PageKind::Supplies ? kSuppliesPage : kPatternPage) {}

const forms::FormDesign& frmPattern::Design() const {
    return m_page.design;
}

std::span<const forms::EventRoute> frmPattern::EventRoutes() const {
    return kRoutes;
}

std::string frmPattern::Group() const {
    return m_page.numberedGroup ? NumberedCode(m_page.group, m_state.CurrentPatternID)
                                : std::string(m_page.group);
}

void frmPattern::Form_Load() {
    FixDeviceDependentStuff(*this, *m_state.Messages);
    SizeToBackdrop(*this);
    CentreOnScreen(*this);
    SetTextFont(Item("ktxText"), kReferenceTextFont);
}

void frmPattern::Form_Activate() {
    BuildPage();
    (void)CallMethod(Item("kbaBackdrop"), "UpdateScreen");
    (void)Show();
    ShowDefaultPointer(*this);
}

void frmPattern::BuildPage() {
    Procedure procedure(m_state);
    if (!LibrariesBound(procedure))
        return;
    forms::Control& backdrop = Item("kbaBackdrop");
    procedure.Check(PutUpdates(backdrop, false));
    LibraryControl& general = *m_state.LibGeneral;
    general.SetGroupName(procedure, Group());
    LoadLibraryPicture(procedure, *m_state.LibMCom, "BACK", backdrop);
    if (m_state.ErrorHappened)
        return;
    if (m_page.heading) {
        forms::Control& head = Item("kimHead");
        LoadLibraryPicture(procedure, general, "HEAD", head);
        procedure.Check(PutCurrentFrame(head, kFrameUp));
        if (m_state.ErrorHappened)
            return;
    }
    const int32_t id = m_page.numberedGroup ? m_state.CurrentPatternID : kSupplyID;
    m_page.readRows(m_state, id);
    if (m_state.ErrorHappened)
        return;
    RecordsetVariable& rows = m_state.*m_page.rows;
    // The first row names the page's text.
    if (procedure.Check(rows->MoveFirst()))
        if (const std::optional<int32_t> textID = FieldI4(procedure, rows, "AssetID"))
            ReadTextRTF(m_state, *textID);
    if (m_state.ErrorHappened)
        return;
    forms::Control& text = Item("ktxText");
    InsertPictures(procedure, rows, text);
    if (m_state.ErrorHappened)
        return;
    // The references inserted first stay in force for the text loaded after them. A missing text
    // leaves the pictures without it, and the scroll bar and buttons are built all the same, as
    // on the pattern menu: without them the page would have no way back.
    if (const std::optional<std::string> name =
            FieldString(procedure, m_state.rsTextRTFs, "KavroLibObjectName"))
        LoadLibraryBundle(procedure, general, *name, text);
    m_state.ErrorHappened = false;
    BuildOutsideScrollBar(procedure, *m_state.LibMCom, Item("kscScroller"), text);
    if (m_state.ErrorHappened)
        return;
    LoadButtons();
    if (m_state.ErrorHappened)
        return;
    procedure.Check(CallMethod(backdrop, "UpdateScreen"));
}

void frmPattern::InsertPictures(Procedure& procedure, RecordsetVariable& rows, forms::Control& text) {
    // A rebuild of the loaded page inserts the same references again; the old ones go first, so
    // that two pictures at one character are not doubled.
    CallStep(procedure, text, "DeleteFrames", {com::Variant::FromBool(true)});
    PutInteger(procedure, text, "MaxFrames", 0);
    PutBoolean(procedure, text, "ShowFrames", true);
    if (!procedure.Check(rows->MoveNext()))
        return;
    while (!rows->Eof()) {
        // The text control keeps the pictures of the lower frames when MaxFrames grows by one.
        const std::optional<int32_t> frames = GetLong(procedure, text, "MaxFrames");
        const int16_t frame = static_cast<int16_t>(frames.value_or(0));
        PutInteger(procedure, text, "MaxFrames", static_cast<int16_t>(frame + 1));
        PutInteger(procedure, text, "CurrentFrame", frame);
        if (const std::optional<int32_t> graphic = FieldI4(procedure, rows, "AssetID"))
            ReadGraphic(m_state, *graphic);
        if (m_state.ErrorHappened)
            return;
        if (const std::optional<std::string> name =
                FieldString(procedure, m_state.rsGraphics, "KavroLibObjectName"))
            LoadLibraryPicture(procedure, *m_state.LibGeneral, *name, text);
        if (m_state.ErrorHappened)
            return;
        const std::optional<int32_t> current = GetLong(procedure, text, "CurrentFrame");
        const std::optional<int32_t> at = FieldI4(procedure, rows, "FrameInsertIndex");
        if (current && at)
            CallStep(procedure, text, "InsertFrame",
                     {com::Variant::FromI2(static_cast<int16_t>(*current)),
                      com::Variant::FromI2(kPictureLinkType), com::Variant::FromI4(kPictureUserID),
                      com::Variant::FromI4(*at)});
        if (!procedure.Check(rows->MoveNext()))
            return;
    }
}

void frmPattern::LoadButtons() {
    if (m_page.ownButton == kNoOwnButton)
        LoadNavigationBar(m_state, *this, {kQuit});
    else
        LoadNavigationBar(m_state, *this, {kQuit, m_page.ownButton});
    if (m_state.ErrorHappened)
        return;
    LoadButtonFrames(m_state, Item(kButtonArray, kPrint), *m_state.LibMCom, "PRTU", "PRTO", "PRTD");
}

void frmPattern::kscScroller_ThumbChange(int32_t Value, int32_t Increment) {
    (void)Increment;
    FollowThumb(Item("kscScroller"), Item("ktxText"), Value);
}

void frmPattern::ktxText_LineClick(int32_t LineNumber) {
    // Lets an author read off the character index of a line for a row's FrameInsertIndex.
    if (!m_state.settings.LessonDebug)
        return;
    forms::Control& text = Item("ktxText");
    (void)text.Put("CurrentLine", com::Variant::FromI4(LineNumber));
    const std::optional<int32_t> start = LongValue(text, "LineStartIndex");
    m_state.Messages->Show(kLineStartIndexMessage + (start ? std::to_string(*start) : std::string()));
}

void frmPattern::kimButton_Click(int16_t Index) {
    HandleClick(m_state, Index, [&](Procedure& procedure) { return ClickAction(procedure, Index); });
}

bool frmPattern::ClickAction(Procedure& procedure, int16_t Index) {
    if (Index == kPrint) {
        // The whole text to the default printer; the button is gone until the page is built again.
        CallStep(procedure, Item("ktxText"), "PrintDoc");
        procedure.Check(Item(kButtonArray, kPrint).SetVisible(false));
        return true;
    }
    if (m_page.ownButton == kNoOwnButton)
        return Navigate(procedure, Index, {kQuit});
    return Navigate(procedure, Index, {kQuit, m_page.ownButton});
}

} // namespace app
