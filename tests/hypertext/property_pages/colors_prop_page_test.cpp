// The text control's colours page: colours kept as the control answered them, the LinkType track
// bar, the colour chooser from a double click and from its button with automatic shading, Apply in
// the page's order leaving LinkType as it was, EditProperty and F1.
#include "tests/hypertext/property_pages/text_page_fixture.h"

#include "controls/drawing/shade_colour.h"
#include "platform/user/controls/colour_chooser.h"
#include "platform/user/input.h"
#include "platform/user/window.h"

namespace text_pages_test {
namespace {

enum ColorsItem : int { kColourList = 225, kChooseColour = 227, kLinkTypeBar = 229, kLinkTypeLabel = 232 };

// The high bit marks a system colour and the low byte is its index, so the value is not an RGB
// colour. The tests compare it unresolved.
constexpr uint32_t kButtonFace = 0x8000000F;
constexpr uint32_t kWindowText = 0x80000008;

// Set, Get and the helpers built on them talk to the control directly, while the page talks to it
// through the recorder. What a test sets or reads itself therefore never appears among the
// recorded puts.
class ColorsPropPageTest : public TextPageTest {
protected:
    user::HWND OpenColours() { return OpenPage(KavroColorsPropPageEntry()); }

    // The link colours belong to whichever LinkType is current, so the type is put first. It stays
    // current afterwards: a test that needs another type has to set it again before it opens the
    // page.
    void SetLinkColours(int16_t type, uint32_t fill, uint32_t light, uint32_t shadow) {
        Set(kTextLinkType, com::Variant::FromI2(type));
        Set(kTextLinkFillColor, com::Variant::FromI4(static_cast<int32_t>(fill)));
        Set(kTextLinkLightColor, com::Variant::FromI4(static_cast<int32_t>(light)));
        Set(kTextLinkShadowColor, com::Variant::FromI4(static_cast<int32_t>(shadow)));
    }
    // Reading a type's colour also makes that type current, so check the control's LinkType before
    // calling this.
    uint32_t LinkColour(int16_t type, com::DispId dispid) {
        Set(kTextLinkType, com::Variant::FromI2(type));
        return static_cast<uint32_t>(GetI4(dispid));
    }
    // The list keeps each colour as its item data, so a system colour can be compared in the form
    // in which the control answered it.
    static uint32_t ItemColour(user::HWND dialog, int index) {
        return static_cast<uint32_t>(user::SendDlgItemMessage(dialog, kColourList, user::LB_GETITEMDATA,
                                                              static_cast<user::WPARAM>(index), 0));
    }
    // Gives the middle of the item's height, 10 pixels in from the left: with items 13 high, item
    // 4 gives y = 4 * 13 + 6 = 58. It counts from the top of the list, so it holds only while the
    // list is not scrolled.
    static user::POINT ListItemOnScreen(user::HWND dialog, int index) {
        user::HWND list = user::GetDlgItem(dialog, kColourList);
        auto height = user::SendMessage(list, user::LB_GETITEMHEIGHT, 0, 0);
        user::POINT point{10, static_cast<int32_t>(index * height + height / 2)};
        user::ClientToScreen(list, &point);
        return point;
    }
    // The chooser's steps: red, green and blue typed, then OK.
    void ChooseInChooser(int red, int green, int blue) {
        // Call ChooseInChooser before the click that opens the chooser. The steps are queued with
        // Idle and look for the shown box only when they run, by which time the opening click is
        // inside the chooser.
        auto typeInto = [this](int field, int value) {
            Idle([field] { InjectClickOn(ShownBox(), field); });
            Idle([value] {
                std::string strokes;
                for (char digit : std::to_string(value))
                    strokes += std::string(1, digit) + " ";
                // C-a selects what the field holds, so the digits replace it. 200 is sent as "C-a
                // 2 0 0 ".
                user::testing::InjectStrokes("C-a " + strokes);
            });
        };
        typeInto(user::kChooserRed, red);
        typeInto(user::kChooserGreen, green);
        typeInto(user::kChooserBlue, blue);
        Idle([] { InjectClickOn(ShownBox(), user::IDOK); });
    }
};

TEST_F(ColorsPropPageTest, SystemColoursStayAsTheControlAnsweredThemAndApplyRunsInThePagesOrder) {
    Set(kTextBackColor, com::Variant::FromI4(static_cast<int32_t>(kButtonFace)));
    Set(kTextTextColor, com::Variant::FromI4(static_cast<int32_t>(kWindowText)));
    Set(kTextAutoShadeLinkBevels, com::Variant::FromBool(false));
    SetLinkColours(7, 0x80000005, 0x00102030, 0x80000010);
    // SetLinkColours left type 7 current. Type 3 is the one that Apply has to bring back after it
    // has walked through all the types.
    Set(kTextLinkType, com::Variant::FromI2(3));
    user::HWND dialog = OpenColours();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(GetI4(kTextLinkType), 3);
    EXPECT_EQ(ItemColour(dialog, 0), kButtonFace);
    EXPECT_EQ(ItemColour(dialog, 1), kWindowText);
    EXPECT_EQ(user::GetDlgItemText(dialog, kLinkTypeLabel), "Current LinkType = 3");

    // A change elsewhere makes the page dirty; what nobody touched is written back as it came.
    user::SendDlgItemMessage(dialog, kColourList, user::LB_SETCURSEL, 2, 0);
    // Item 2 is the shadow colour. The answers are queued here and used by the click on the next
    // line.
    ChooseInChooser(10, 20, 30);
    Click(dialog, kChooseColour);
    EXPECT_EQ(page->IsPageDirty(), base::S_OK);
    // Leaves only the puts of the coming Apply to compare.
    recorder->puts.clear();
    ASSERT_EQ(page->Apply(), base::S_OK);

    std::vector<com::DispId> expected = {kTextBackColor, kTextTextColor, kTextTransparentColor,
                                         kTextShadowColor};
    // The four plain colours are followed by four puts for each of 256 link types, the type always
    // before its colours, and one last LinkType that restores the original: 4 + 256 * 4 + 1 = 1029
    // puts.
    for (int type = 0; type < 256; ++type)
        expected.insert(expected.end(),
                        {kTextLinkType, kTextLinkLightColor, kTextLinkShadowColor, kTextLinkFillColor});
    expected.push_back(kTextLinkType);
    EXPECT_EQ(recorder->PutOrder(), expected);
    EXPECT_EQ(static_cast<uint32_t>(GetI4(kTextBackColor)), kButtonFace);
    EXPECT_EQ(static_cast<uint32_t>(GetI4(kTextTextColor)), kWindowText);
    // Red is the low byte: 10, 20 and 30 are 0x0A, 0x14 and 0x1E, which together make 0x1E140A.
    EXPECT_EQ(GetI4(kTextShadowColor), 0x1E140A);
    EXPECT_EQ(GetI4(kTextLinkType), 3);
    // These calls change LinkType, so they come after the check that it is still 3. Type 7 was
    // rewritten by Apply, and its system colours must come back unresolved.
    EXPECT_EQ(LinkColour(7, kTextLinkFillColor), 0x80000005u);
    EXPECT_EQ(LinkColour(7, kTextLinkLightColor), 0x00102030u);
    EXPECT_EQ(LinkColour(7, kTextLinkShadowColor), 0x80000010u);
}

TEST_F(ColorsPropPageTest, TheTrackBarPicksTheLinkTypeWhoseColoursTheListShows) {
    SetLinkColours(1, 0x111111, 0x222222, 0x333333);
    SetLinkColours(2, 0x444444, 0x555555, 0x666666);
    Set(kTextLinkType, com::Variant::FromI2(1));
    user::HWND dialog = OpenColours();
    ASSERT_TRUE(dialog);
    // Items 4, 5 and 6 are the fill, light and shadow of the link type that the bar stands on.
    EXPECT_EQ(ItemColour(dialog, 4), 0x111111u);
    // The stroke goes to the focused window, so the bar needs the focus for the arrow to move it
    // from 1 to 2.
    user::SetFocus(user::GetDlgItem(dialog, kLinkTypeBar));
    Stroke(user::VK_RIGHT);
    EXPECT_EQ(user::GetDlgItemText(dialog, kLinkTypeLabel), "Current LinkType = 2");
    EXPECT_EQ(ItemColour(dialog, 4), 0x444444u);
    EXPECT_EQ(ItemColour(dialog, 5), 0x555555u);
    EXPECT_EQ(ItemColour(dialog, 6), 0x666666u);
    EXPECT_EQ(page->IsPageDirty(), base::S_FALSE); // looking is not a change
    // The page had to read the colours of type 2, yet the control's own LinkType must still be 1.
    EXPECT_EQ(GetI4(kTextLinkType), 1);
}

TEST_F(ColorsPropPageTest, AFillChosenByDoubleClickWithAutomaticShadingShadesItsBevelAndOnlyTheFillIsPut) {
    Set(kTextAutoShadeLinkBevels, com::Variant::FromBool(true));
    Set(kTextLinkType, com::Variant::FromI2(5));
    user::HWND dialog = OpenColours();
    ASSERT_TRUE(dialog);
    // Queued before the double click, which opens the chooser.
    ChooseInChooser(200, 100, 50);
    user::POINT fillItem = ListItemOnScreen(dialog, 4);
    // Two clicks on the same point make the double click.
    user::InjectClick(user::MouseButton::Left, fillItem);
    user::InjectClick(user::MouseButton::Left, fillItem);
    Pump();
    constexpr base::ColorRef kChosen = 0x3264C8; // blue 50, green 100, red 200
    EXPECT_EQ(ItemColour(dialog, 4), kChosen);
    // The list shows the derived bevel at once, before anything is applied.
    EXPECT_EQ(ItemColour(dialog, 5), controls::ShadeColor(kChosen, 40));
    EXPECT_EQ(ItemColour(dialog, 6), controls::ShadeColor(kChosen, -60));
    recorder->puts.clear();
    ASSERT_EQ(page->Apply(), base::S_OK);
    std::vector<com::DispId> order = recorder->PutOrder();
    // The light colour changed in the list but is not put. The fill is put once for every type,
    // 256 times.
    EXPECT_EQ(std::count(order.begin(), order.end(), kTextLinkLightColor), 0);
    EXPECT_EQ(std::count(order.begin(), order.end(), kTextLinkFillColor), 256);
    EXPECT_EQ(LinkColour(5, kTextLinkFillColor), kChosen);
    // As Apply put no light colour, this value has to come from the control's own shading of the
    // fill.
    EXPECT_EQ(LinkColour(5, kTextLinkLightColor), controls::ShadeColor(kChosen, 40));
    EXPECT_EQ(LinkColour(5, kTextLinkShadowColor), controls::ShadeColor(kChosen, -60));
}

TEST_F(ColorsPropPageTest, ACancelledChooserChangesNothing) {
    user::HWND dialog = OpenColours();
    ASSERT_TRUE(dialog);
    uint32_t before = ItemColour(dialog, 0);
    // The cancelling click is queued first, because the click on the button opens the chooser.
    Idle([] { InjectClickOn(ShownBox(), user::IDCANCEL); });
    Click(dialog, kChooseColour);
    EXPECT_EQ(ItemColour(dialog, 0), before);
    EXPECT_EQ(page->IsPageDirty(), base::S_FALSE);
}

TEST_F(ColorsPropPageTest, EditPropertySelectsItsItemAndF1OpensThatItemsTopic) {
    pagetest::HelpRecorder help;
    user::HWND dialog = OpenColours();
    ASSERT_TRUE(dialog);
    // Each row gives a property, the list item it must select and the help topic F1 must then
    // open. kTextZLevel has no item in this list and is expected to land on item 0 with that
    // item's topic.
    struct Row {
        com::DispId dispid;
        int item;
        uintptr_t topic;
    } const rows[] = {{kTextLinkFillColor, 4, 13},    {kTextShadowColor, 2, 21},
                      {kTextLinkLightColor, 5, 27},   {kTextLinkShadowColor, 6, 28},
                      {kTextTransparentColor, 3, 63}, {kTextTextColor, 1, 59},
                      {kTextBackColor, 0, 1},         {kTextZLevel, 0, 1}};
    std::string file = TextPagesHelpPath(PagesModule());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dispid);
        ASSERT_EQ(page->EditProperty(row.dispid), base::S_OK);
        EXPECT_EQ(user::SendDlgItemMessage(dialog, kColourList, user::LB_GETCURSEL, 0, 0), row.item);
        // Emptied for each row, so that the match below also proves F1 asked for help exactly
        // once.
        help.calls.clear();
        EXPECT_EQ(page->TranslateAccelerator(Message(user::GetFocus(), user::WM_KEYDOWN, user::VK_F1)),
                  base::S_OK);
        EXPECT_THAT(help.calls,
                    ::testing::ElementsAre(pagetest::HelpCall{file, user::HELP_CONTEXT, row.topic}));
    }
}

TEST_F(ColorsPropPageTest, AnObjectWithoutTheTextInterfaceLeavesThePageEmpty) {
    // The page is made by hand because OpenPage would connect it to the recorder of the text
    // interface. Keeping it in the fixture's member lets TearDown release it.
    auto made = KavroColorsPropPageEntry().create(PagesModule());
    ASSERT_TRUE(made);
    page = made->As<com::IPropertyPage2>();
    auto other = com::MakeObject<pagetest::RecordingDispatch>(control, com::kIidKavroLabel);
    user::HWND dialog = Open(*page, other->Unknown());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(user::SendDlgItemMessage(dialog, kColourList, user::LB_GETCOUNT, 0, 0), 0);
    EXPECT_FALSE(user::IsWindowEnabled(user::GetDlgItem(dialog, kChooseColour)));
    // With nothing to write to, Apply still succeeds, and it must make no put.
    EXPECT_EQ(page->Apply(), base::S_OK);
    EXPECT_TRUE(other->puts.empty());
}

} // namespace
} // namespace text_pages_test
