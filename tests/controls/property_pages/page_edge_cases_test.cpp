// The graphics pages' own cases on controls of the built library: the WipeSpeed check, numbers that
// do not fit, lists by position, radio pairs for other values, the multi-line caption, and the
// label's page in the property frame (Cancel writes nothing, OK writes the change).
#include "tests/controls/property_pages/graphics_page_fixture.h"

#include "platform/com/hosting.h"
#include "platform/user/input.h"

namespace graphics_pages_test {
namespace {

constexpr int kWipeSpeedItem = 248;
constexpr int kHiLiteWidthItem = 236;
constexpr int kZLevelItem = 234;
constexpr int kThumbnailList = 259;
constexpr int kHAlignList = 253;
// The two ids of this pair are not consecutive, so the second cannot be had by adding one to the
// first.
constexpr int kBackStyleFirst = 211;
constexpr int kBackStyleSecond = 213;
constexpr int kCaptionItem = 255;

// CB_GETLBTEXT is given no buffer length, so an entry has to fit in 127 characters and its
// terminator. The buffer starts zeroed: if the message writes nothing, as for an index of -1, the
// result is an empty string.
std::string ListText(user::HWND dialog, int id, int index) {
    char text[128] = {};
    user::SendDlgItemMessage(dialog, id, user::CB_GETLBTEXT, static_cast<user::WPARAM>(index),
                             reinterpret_cast<user::LPARAM>(text));
    return text;
}

TEST_F(GraphicsPageTest, AWipeSpeedOutside0To100IsRefusedWithItsMessageAndNothingIsWritten) {
    AddControl("KavroBackdrop", com::kIidKavroBackdrop);
    // 40 lies inside the range and differs from all the typed values, so a refused value that
    // slipped through would show in the later read.
    Set("WipeSpeed", com::Variant::FromI2(40));
    user::HWND dialog = OpenPage(com::kClsidKavroBackdropProps);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(user::GetDlgItemText(dialog, kWipeSpeedItem), "40");
    // 65536 would pass as 0 if it were cut to 16 bits first.
    for (const char* typed : {"150", "-1", "65536"}) {
        SCOPED_TRACE(typed);
        user::SetDlgItemText(dialog, kWipeSpeedItem, typed); // the edit tells its change
        Pump();
        // Cleared in each round, so that the check for no puts speaks about the Apply of this
        // round alone.
        recorder->puts.clear();
        std::string text;
        std::string title;
        bool onTop = false;
        // Handed over before Apply, because Apply does not return while its message box is open;
        // the callback reads the box and closes it from inside that wait.
        Idle([&] {
            user::HWND box = ShownBox();
            // An assertion in the lambda leaves the lambda alone, not the test. The strings then
            // stay empty and the comparisons below fail as well.
            ASSERT_TRUE(box);
            text = user::GetDlgItemText(box, user::kMessageBoxTextId);
            title = user::GetWindowText(box);
            onTop =
                (user::GetWindowLongPtr(box, user::GWL_EXSTYLE) & user::WS_EX_TOPMOST) != 0; // system-modal
            // Comes last in the callback, since the texts and the style can be read just while the
            // box exists.
            InjectClickOn(box, user::IDOK);
        });
        // A refusal is S_FALSE, not a failure code, and the page stays dirty so that the user can
        // correct the number and apply again.
        EXPECT_EQ(page->Apply(), base::S_FALSE);
        EXPECT_EQ(text, "The WipeSpeed must be between 0 and 100");
        EXPECT_EQ(title, "Property Value Error");
        EXPECT_TRUE(onTop);
        EXPECT_TRUE(recorder->puts.empty());
        EXPECT_EQ(GetI4("WipeSpeed"), 40);
        EXPECT_EQ(page->IsPageDirty(), base::S_OK);
    }
    // The keys are parted by spaces, so this types 100, the upper bound, which is still accepted.
    // It has to replace the 65536 left by the last round, not add to it.
    Type(dialog, kWipeSpeedItem, "1 0 0");
    EXPECT_EQ(page->Apply(), base::S_OK);
    EXPECT_EQ(GetI4("WipeSpeed"), 100);
}

TEST_F(GraphicsPageTest, ASixteenBitNumberThatDoesNotFitIsRefusedNeverWrappedAndTextReadsZero) {
    AddControl("KavroImage", com::kIidKavroImage);
    Set("HiLiteWidth", com::Variant::FromI2(3));
    Set("ZLevel", com::Variant::FromI2(7));
    user::HWND dialog = OpenPage(com::kClsidKavroImageProps);
    ASSERT_TRUE(dialog);
    // Types 40000, which is above 32767, the largest signed 16-bit number; cut to 16 bits it would
    // become 40000 - 65536 = -25536.
    Type(dialog, kHiLiteWidthItem, "4 0 0 0 0");
    // Text without a number is not refused: it reads as 0, which replaces the 7 set above.
    Type(dialog, kZLevelItem, "a b c");
    // The helper expects the given result from Apply and returns the text and title of the box
    // that Apply showed.
    auto [text, title] = ApplyThroughBox(base::S_FALSE);
    EXPECT_NE(text.find("HiLiteWidth"), std::string::npos) << text;
    // This box carries the page's own title, unlike the WipeSpeed box with its separate one.
    EXPECT_EQ(title, "General");
    EXPECT_EQ(GetI4("HiLiteWidth"), 3); // not -25536
    EXPECT_EQ(GetI4("ZLevel"), 0);      // the other fields are written
    // One field is still unwritten, so the page must not report itself as applied.
    EXPECT_EQ(page->IsPageDirty(), base::S_OK);
}

TEST_F(GraphicsPageTest, TheThumbnailListHoldsFourEntriesSelectedByTheValueAndAppliesThePosition) {
    AddControl("KavroImage", com::kIidKavroImage);
    Set("Thumbnail", com::Variant::FromI4(2));
    user::HWND dialog = OpenPage(com::kClsidKavroImageProps);
    ASSERT_TRUE(dialog);
    ASSERT_EQ(user::SendDlgItemMessage(dialog, kThumbnailList, user::CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(ListText(dialog, kThumbnailList, 0), "THUMBNONE (0) -- full-size");
    // The comparison is exact, and this entry has two spaces after the fraction where the next two
    // have one.
    EXPECT_EQ(ListText(dialog, kThumbnailList, 1), "THUMB4 (1) -- 1/4  original size");
    EXPECT_EQ(ListText(dialog, kThumbnailList, 2), "THUMB16 (2) -- 1/16 original size");
    EXPECT_EQ(ListText(dialog, kThumbnailList, 3), "THUMB64 (3) -- 1/64 original size");
    EXPECT_EQ(Selection(dialog, kThumbnailList), 2);
    user::SetFocus(user::GetDlgItem(dialog, kThumbnailList));
    // Moves the selection from position 2 to 3. Position and value are the same number here, so
    // Apply writes 3.
    Stroke(user::VK_DOWN);
    EXPECT_EQ(page->IsPageDirty(), base::S_OK);
    ASSERT_EQ(page->Apply(), base::S_OK);
    EXPECT_EQ(GetI4("Thumbnail"), 3);
}

TEST_F(GraphicsPageTest, TheLabelsListsShowByPositionAndARadioPairShowsItsSecondButtonForOtherValues) {
    AddControl("KavroLabel", com::kIidKavroLabel);
    Set("HAlign", com::Variant::FromI2(2));
    // The pair stands for the values 1 and 2, so 0 belongs to neither button.
    Set("BackStyle", com::Variant::FromI2(0));
    user::HWND dialog = OpenPage(com::kClsidKavroLabelProps);
    ASSERT_TRUE(dialog);
    // Looked up through the current selection, so this checks the selected position and the order
    // of the strings together.
    EXPECT_EQ(ListText(dialog, kHAlignList, static_cast<int>(Selection(dialog, kHAlignList))), "Center");
    EXPECT_FALSE(Checked(dialog, kBackStyleFirst));
    EXPECT_TRUE(Checked(dialog, kBackStyleSecond));
    user::SetFocus(user::GetDlgItem(dialog, kHAlignList));
    // One step up from position 2 gives position 1, the value that Apply then writes.
    Stroke(user::VK_UP);
    EXPECT_EQ(ListText(dialog, kHAlignList, static_cast<int>(Selection(dialog, kHAlignList))),
              "Right Justify");
    ASSERT_EQ(page->Apply(), base::S_OK);
    EXPECT_EQ(GetI4("HAlign"), 1);
    // Nobody touched the radio pair, but Apply writes all fields: the 0 was shown as the second
    // button and is written back as that button's value, 2.
    EXPECT_EQ(GetI4("BackStyle"), 2);
}

TEST_F(GraphicsPageTest, TheButtonsCaptionFillsTheMultiLineEditAndEnterTypesALineBreak) {
    AddControl("KavroButton", com::kIidKavroButton);
    Set("Caption", com::Variant::FromString("Two\r\nlines"));
    // A negative number has to keep its sign both when the edit is filled and when Apply reads it
    // back unchanged.
    Set("ZLevel", com::Variant::FromI2(-5));
    user::HWND dialog = OpenPage(com::kClsidKavroButtonProps);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(user::GetDlgItemText(dialog, kCaptionItem), "Two\r\nlines");
    EXPECT_EQ(user::GetDlgItemText(dialog, kZLevelItem), "-5");
    // The S- prefix is Shift, so this types Hi, a line break and Too over the old caption. Enter
    // has to reach the multi-line edit instead of pressing a default button.
    Type(dialog, kCaptionItem, "S-h i Enter S-t o o");
    ASSERT_EQ(page->Apply(), base::S_OK);
    EXPECT_EQ(Get("Caption").ToString().Value(), "Hi\r\nToo");
    EXPECT_EQ(GetI4("ZLevel"), -5);
}

TEST_F(GraphicsPageTest, TheScrollPagesRadioPairsFollowTheirStyles) {
    AddControl("KavroScroll", com::kIidKavroScroll);
    Set("RulerStyle", com::Variant::FromI2(1));
    Set("ThumbStyle", com::Variant::FromI2(2));
    Set("StretchMode", com::Variant::FromI2(0));
    user::HWND dialog = OpenPage(com::kClsidKavroScrollProps);
    ASSERT_TRUE(dialog);
    // The pairs are 235 and 237 for RulerStyle, 228 and 230 for ThumbStyle, 218 and 224 for
    // StretchMode. The first button stands for 1 and the second for any other value.
    EXPECT_TRUE(Checked(dialog, 235));
    EXPECT_FALSE(Checked(dialog, 237));
    EXPECT_FALSE(Checked(dialog, 228));
    EXPECT_TRUE(Checked(dialog, 230));
    EXPECT_FALSE(Checked(dialog, 218)); // StretchMode 0: "Standard"
    EXPECT_TRUE(Checked(dialog, 224));
    // Moves RulerStyle from 1 to 2 and StretchMode from 0 to 1; ThumbStyle is left alone, to show
    // that its 2 comes back unchanged.
    Click(dialog, 237);
    Click(dialog, 218);
    ASSERT_EQ(page->Apply(), base::S_OK);
    EXPECT_EQ(GetI4("RulerStyle"), 2);
    EXPECT_EQ(GetI4("ThumbStyle"), 2);
    EXPECT_EQ(GetI4("StretchMode"), 1);
}

// The label's properties verb opens the frame with the pages of its list, its own from the
// library the label came from.
using LabelFrameTest = GraphicsPageTest;

TEST_F(LabelFrameTest, CancelWritesNothingAndOkWritesTheChangeOfTheLibrarysPage) {
    AddControl("KavroLabel", com::kIidKavroLabel);
    Set("ZLevel", com::Variant::FromI2(2));
    std::vector<std::string> tabs;
    // In spite of its name this step types nothing: it notes the tab texts and clicks the third
    // tab, index 2. Typing is a separate step because it looks up the page shown at that moment,
    // which is the wanted one after the tab click has been handled.
    auto typeZLevel = [&tabs](user::HWND frame) {
        tabs = pagetest::TabTexts(frame);
        pagetest::InjectTabClick(frame, 2);
    };
    auto type = [](user::HWND frame) { InjectTyping(pagetest::ShownPage(frame), kZLevelItem, "9"); };
    const com::Rect rect{300, 300, 360, 340};
    // Cancelling is no error for the caller: the frame returns S_OK here just as it does for OK.
    EXPECT_EQ(RunFrame(hosted->Object(), rect,
                       {typeZLevel, type, [](user::HWND frame) { InjectClickOn(frame, user::IDCANCEL); }}),
              base::S_OK);
    EXPECT_EQ(tabs, (std::vector<std::string>{"Color", "Font", "General"}));
    EXPECT_EQ(GetI4("ZLevel"), 2);
    // Runs the same steps again from the untouched value 2, so the closing button is the one
    // difference between the two results.
    EXPECT_EQ(RunFrame(hosted->Object(), rect,
                       {typeZLevel, type, [](user::HWND frame) { InjectClickOn(frame, user::IDOK); }}),
              base::S_OK);
    EXPECT_EQ(GetI4("ZLevel"), 9);
    EXPECT_TRUE(user::testing::ShownDialogs().empty());
}

} // namespace
} // namespace graphics_pages_test
