// The text control's general page: its items by the DISPID rule, filling, the style checks and the
// InteractiveMode radios, Apply in the table's order, numbers that do not fit, EditProperty and F1.
#include "tests/hypertext/property_pages/text_page_fixture.h"

#include "platform/com/control/page_base.h"
#include "platform/user/controls/message_box.h"
#include "platform/user/input.h"

namespace text_pages_test {
namespace {

using ::testing::ElementsAreArray;

// InteractiveMode has two radios: the item at its DISPID plus 200 stands for 0 and this one for 1.
constexpr int kMarkingItem = 300;
// The one property whose item does not follow the rule of DISPID plus 200.
constexpr int kUseBundleOptionsItem = 238;

// The page's properties in the order of its table, which is also the order Apply writes them in.
constexpr com::DispId kTableOrder[] = {
    kTextInteractiveMode,     kTextFramesBackStyle,  kTextBackStyle,
    kTextScrollbar,           kTextShrinkFrames,     kTextStretchBackdrop,
    kTextShadowText,          kTextUseShadowColor,   kTextUseAltColorTable,
    kTextAutoShadeLinkBevels, kTextShowFrames,       kTextShowHiddenText,
    kTextHonorLeadingSpaces,  kTextWordSearchOnly,   kTextUseBundleOptions,
    kTextShadowDepth,         kTextLinkBevelWidth,   kTextLeftMargin,
    kTextRightMargin,         kTextTopMargin,        kTextBottomMargin,
    kTextPrintLeftMargin,     kTextPrintRightMargin, kTextPrintTopMargin,
    kTextPrintBottomMargin,   kTextMaxFrames,        kTextImageInset,
    kTextFontScale,           kTextZLevel,
};

class TextPropPageTest : public TextPageTest {
protected:
    user::HWND OpenGeneral() { return OpenPage(KavroTextPropPageEntry()); }
};

TEST_F(TextPropPageTest, EachItemIsItsDispIdPlus200SaveMarkingAndUseBundleOptionsAndKeepsItForHelp) {
    user::HWND dialog = OpenGeneral();
    ASSERT_TRUE(dialog);
    for (com::DispId dispid : kTableOrder) {
        SCOPED_TRACE(dispid);
        // For example, ShadowDepth has DISPID 22 and its item is 222.
        int id = dispid == kTextUseBundleOptions ? kUseBundleOptionsItem : dispid + 200;
        user::HWND item = user::GetDlgItem(dialog, id);
        ASSERT_TRUE(item);
        // The item carries its DISPID as help context, which matters most where the id cannot be
        // turned back into one.
        EXPECT_EQ(com::ItemHelpContext(item), static_cast<uint32_t>(dispid));
    }
    EXPECT_FALSE(user::GetDlgItem(dialog, kTextUseBundleOptions + 200));
    // The second radio has an id outside the rule, so only its help context ties it to
    // InteractiveMode.
    EXPECT_EQ(com::ItemHelpContext(user::GetDlgItem(dialog, kMarkingItem)),
              static_cast<uint32_t>(kTextInteractiveMode));
    com::PageInfo info;
    ASSERT_EQ(page->GetPageInfo(&info), base::S_OK);
    EXPECT_EQ(info.title, "General");
    EXPECT_EQ(info.docString, "KavroText Properties");
}

TEST_F(TextPropPageTest, FillsFromTheControlAndUncheckingTransparentTextAppliesBackStyle2InTableOrder) {
    // A style check is ticked for 1 and clear for 2. One property starts with each value, so both
    // readings are tested.
    Set(kTextBackStyle, com::Variant::FromI2(1));
    Set(kTextFramesBackStyle, com::Variant::FromI2(2));
    Set(kTextInteractiveMode, com::Variant::FromI2(1));
    Set(kTextShadowDepth, com::Variant::FromI2(-3));
    Set(kTextScrollbar, com::Variant::FromBool(true));
    user::HWND dialog = OpenGeneral();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(Checked(dialog, kTextBackStyle + 200));
    EXPECT_FALSE(Checked(dialog, kTextFramesBackStyle + 200));
    EXPECT_FALSE(Checked(dialog, kTextInteractiveMode + 200));
    EXPECT_TRUE(Checked(dialog, kMarkingItem));
    EXPECT_TRUE(Checked(dialog, kTextScrollbar + 200));
    EXPECT_EQ(user::GetDlgItemText(dialog, kTextShadowDepth + 200), "-3");
    EXPECT_EQ(page->IsPageDirty(), base::S_FALSE);

    // Clearing the tick must write 2, the other style, and not 0.
    Click(dialog, kTextBackStyle + 200);
    EXPECT_EQ(page->IsPageDirty(), base::S_OK);
    recorder->puts.clear();
    ASSERT_EQ(page->Apply(), base::S_OK);
    // One changed box makes Apply write all 29 properties of the table. The values checked below
    // show that the untouched ones go back as they were read.
    EXPECT_THAT(recorder->PutOrder(), ElementsAreArray(kTableOrder));
    EXPECT_EQ(GetI4(kTextBackStyle), 2);
    EXPECT_EQ(GetI4(kTextFramesBackStyle), 2);
    EXPECT_EQ(GetI4(kTextInteractiveMode), 1);
    EXPECT_EQ(GetI4(kTextShadowDepth), -3);
    EXPECT_EQ(page->IsPageDirty(), base::S_FALSE);
}

TEST_F(TextPropPageTest, InteractiveMode2ChecksNeitherRadioAndStaysUnlessTheUserPicksOne) {
    // Neither radio stands for 2, so the page has no choice to write back.
    Set(kTextInteractiveMode, com::Variant::FromI2(2));
    user::HWND dialog = OpenGeneral();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(Checked(dialog, kTextInteractiveMode + 200));
    EXPECT_FALSE(Checked(dialog, kMarkingItem));
    // An unrelated change makes the page dirty, so that Apply has something to write while the
    // radios are untouched.
    Click(dialog, kTextShowFrames + 200);
    ASSERT_EQ(page->Apply(), base::S_OK);
    // Empty means that no put of InteractiveMode was recorded. Writing the state of the radios
    // here would have lost the 2.
    EXPECT_EQ(recorder->LastPut(kTextInteractiveMode).Type(), com::VariantType::Empty);
    EXPECT_EQ(GetI4(kTextInteractiveMode), 2);

    Click(dialog, kTextInteractiveMode + 200);
    ASSERT_EQ(page->Apply(), base::S_OK);
    EXPECT_EQ(GetI4(kTextInteractiveMode), 0);
}

TEST_F(TextPropPageTest, ANumberBeyondItsPropertyIsRefusedNeverWrappedAndTextReadsZero) {
    Set(kTextShadowDepth, com::Variant::FromI2(4));
    Set(kTextLinkBevelWidth, com::Variant::FromI2(2));
    user::HWND dialog = OpenGeneral();
    ASSERT_TRUE(dialog);
    // 40000 is above 32767, the largest 16-bit value. Wrapped, it would become 40000 - 65536 =
    // -25536.
    Type(dialog, kTextShadowDepth + 200, "4 0 0 0 0");
    Type(dialog, kTextLinkBevelWidth + 200, "x");
    std::string told;
    // Queued before Apply, which does not return until its message box is closed. The step keeps
    // the box's text and then presses OK.
    Idle([&told] {
        user::HWND box = ShownBox();
        ASSERT_TRUE(box);
        told = user::GetDlgItemText(box, user::kMessageBoxTextId);
        InjectClickOn(box, user::IDOK);
    });
    EXPECT_EQ(page->Apply(), base::S_FALSE);
    // The message has to name the property whose number was refused.
    EXPECT_NE(told.find("ShadowDepth"), std::string::npos) << told;
    EXPECT_EQ(GetI4(kTextShadowDepth), 4); // not -25536
    // LinkBevelWidth comes after ShadowDepth in the table, so its 0 shows that Apply goes on past
    // a refused number.
    EXPECT_EQ(GetI4(kTextLinkBevelWidth), 0);
    // The refused number is still unsaved, so the page stays dirty.
    EXPECT_EQ(page->IsPageDirty(), base::S_OK);
}

TEST_F(TextPropPageTest, EditPropertyFocusesThePropertysItemAndF1OpensItsDispIdTopic) {
    pagetest::HelpRecorder help;
    user::HWND dialog = OpenGeneral();
    ASSERT_TRUE(dialog);
    // Three rows follow the rule of DISPID plus 200; UseBundleOptions is there as the exception.
    struct Row {
        com::DispId dispid;
        int item;
    } const rows[] = {{kTextShadowDepth, 222},
                      {kTextUseBundleOptions, kUseBundleOptionsItem},
                      {kTextPrintBottomMargin, 251},
                      {kTextBackStyle, 202}};
    std::string file = TextPagesHelpPath(PagesModule());
    // Only the end of the path is checked, as the folder depends on where the module lies.
    ASSERT_TRUE(file.ends_with("/kavrotxt.hlp")) << file;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dispid);
        ASSERT_EQ(page->EditProperty(row.dispid), base::S_OK);
        EXPECT_EQ(user::GetFocus(), user::GetDlgItem(dialog, row.item));
        help.calls.clear();
        EXPECT_EQ(page->TranslateAccelerator(Message(user::GetFocus(), user::WM_KEYDOWN, user::VK_F1)),
                  base::S_OK);
        // The topic is the property's DISPID, not the item's id less 200. For UseBundleOptions,
        // whose item is 238, the two differ.
        EXPECT_THAT(help.calls, ::testing::ElementsAre(pagetest::HelpCall{
                                    file, user::HELP_CONTEXT, static_cast<uintptr_t>(row.dispid)}));
    }
}

} // namespace
} // namespace text_pages_test
