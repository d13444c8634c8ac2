// The runtime's stock pages on controls of the built library: the colour page on a backdrop's
// BackColor, the font page on a label's Font; each puts only what the user changed.
#include "tests/controls/property_pages/graphics_page_fixture.h"

#include "platform/com/control/colour_choices.h"
#include "platform/com/hosting.h"
#include "platform/com/stock_classes.h"
#include "platform/user/input.h"

namespace graphics_pages_test {
namespace {

using ::testing::ElementsAre;

// Item ids in the dialog of the stock colour page.
enum ColourPageItem : int { kColourProperties = 201, kColourSet = 202, kColourList = 203 };
enum FontPageItem : int { kFontProperties = 301, kSizeList = 303, kBold = 304 };

class StockPagesTest : public GraphicsPageTest {
protected:
    // Does what OpenPage does, but takes the page from the runtime's stock classes instead of the
    // library. It stores the object in the fixture's page, so that TearDown closes it, and opens
    // it on the recorder so that its puts are seen. The result is 0 when there is no page.
    user::HWND OpenStock(const com::Clsid& clsid) {
        auto made = com::CreateStockObject(clsid);
        EXPECT_TRUE(made);
        if (!made)
            return 0;
        page = made->As<com::IPropertyPage2>();
        return page ? Open(*page, recorder->Unknown()) : 0;
    }
    static void SelectProperty(user::HWND dialog, int list, const char* name) {
        // A start index of -1 makes the search cover the whole list; a name that is not found
        // gives a negative row.
        auto row =
            user::SendDlgItemMessage(dialog, list, user::LB_FINDSTRINGEXACT, static_cast<user::WPARAM>(-1),
                                     reinterpret_cast<user::LPARAM>(name));
        ASSERT_GE(row, 0) << name;
        user::SendDlgItemMessage(dialog, list, user::LB_SETCURSEL, static_cast<user::WPARAM>(row), 0);
        // LB_SETCURSEL sends no LBN_SELCHANGE by itself, so the dialog is told by hand; without
        // this the page would not learn that another property was chosen.
        user::SendMessage(dialog, user::WM_COMMAND, user::MAKEWPARAM(list, user::LBN_SELCHANGE),
                          static_cast<user::LPARAM>(user::GetDlgItem(dialog, list)));
    }
};

TEST_F(StockPagesTest, TheColourPageKeepsASystemBackColorAndPutsOnlyThePickedColour) {
    AddControl("KavroBackdrop", com::kIidKavroBackdrop);
    const com::NamedColour& first = com::SystemColours()[0];
    const com::NamedColour& second = com::SystemColours()[1];
    // The cast keeps the bits of the unsigned colour; the last check casts back before it
    // compares.
    Set("BackColor", com::Variant::FromI4(static_cast<int32_t>(first.oleColour)));
    user::HWND dialog = OpenStock(com::kStockColorPageClsid);
    ASSERT_TRUE(dialog);
    SelectProperty(dialog, kColourProperties, "BackColor");
    EXPECT_EQ(Selection(dialog, kColourSet), 1); // the system colours
    // Row 0 is the first system colour, so the list has to keep the order of SystemColours().
    EXPECT_EQ(user::SendDlgItemMessage(dialog, kColourList, user::LB_GETCURSEL, 0, 0), 0);
    // Choosing which property to show is not a change of that property.
    EXPECT_EQ(page->IsPageDirty(), base::S_FALSE);

    user::SetFocus(user::GetDlgItem(dialog, kColourList));
    // Moves from row 0 to row 1, the colour held in second.
    Stroke(user::VK_DOWN);
    EXPECT_EQ(page->IsPageDirty(), base::S_OK);
    ASSERT_EQ(page->Apply(), base::S_OK);
    EXPECT_THAT(PutNames(), ElementsAre("BackColor"));
    // The system colour's own code has to arrive, not the RGB value it stands for at the moment.
    EXPECT_EQ(static_cast<uint32_t>(GetI4("BackColor")), second.oleColour);
}

TEST_F(StockPagesTest, TheFontPageChangesTheLabelsFontSizeAndStyleAndPutsOnlyTheFont) {
    AddControl("KavroLabel", com::kIidKavroLabel);
    auto font = com::QueryAs<com::IDispatch>(Get("Font").AsObject());
    ASSERT_TRUE(font);
    // These puts go to the font object directly and not through the recorder, so they do not
    // appear in PutNames. They fix the start: size 10 and not bold.
    ASSERT_TRUE(com::PutProperty(*font, "Size", com::Variant::FromI4(10)));
    ASSERT_TRUE(com::PutProperty(*font, "Bold", com::Variant::FromBool(false)));
    // Kept to show later that changing size and style leaves the typeface alone.
    std::string face = com::GetProperty(*font, "Name").Value().ToString().Value();
    user::HWND dialog = OpenStock(com::kStockFontPageClsid);
    ASSERT_TRUE(dialog);
    SelectProperty(dialog, kFontProperties, "Font");
    user::SetFocus(user::GetDlgItem(dialog, kSizeList));
    Stroke(user::VK_DOWN); // 10 to 11
    Click(dialog, kBold);
    ASSERT_EQ(page->Apply(), base::S_OK);
    // Two attributes changed, but the label gets a single put of the whole font.
    EXPECT_THAT(PutNames(), ElementsAre("Font"));
    // Fetched anew, so the checks hold whether the page altered the old font object or put another
    // one.
    auto applied = com::QueryAs<com::IDispatch>(Get("Font").AsObject());
    ASSERT_TRUE(applied);
    EXPECT_EQ(com::GetProperty(*applied, "Size").Value().ToI4().Value(), 11);
    EXPECT_TRUE(com::GetProperty(*applied, "Bold").Value().AsBool());
    EXPECT_EQ(com::GetProperty(*applied, "Name").Value().ToString().Value(), face);
}

} // namespace
} // namespace graphics_pages_test
